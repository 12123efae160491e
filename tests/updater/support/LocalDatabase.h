#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Local Firebird databases on the test server, addressed by their path on
// this computer (opened through 127.0.0.1), or on another server by a whole
// address ("127.0.0.1/port:/path").

// Creates a database and runs each statement in it, committing each.
void CreateFirebirdDatabase(const std::string& path,
                            const std::vector<std::string>& statements = {});

// Statements that make a table BULK of about `megabytes` MB of rows that
// neither the database nor a backup can pack: a backup of it takes a while.
std::vector<std::string> BulkTable(int megabytes);

// Creates a database whose table VERSAO has one column named `version` (in
// double quotes, so any text), or no such table when there is no version.
void CreateVersionedDatabase(const std::string& path, const std::optional<std::string>& version);

// Runs one statement on `path` and commits it.
void Execute(const std::string& path, const std::string& sql);

// The column names of a table, in position order; empty when there is none.
std::vector<std::string> TableColumns(const std::string& path, const std::string& table);

// One value of the first row of a query, as text.
std::string QueryValue(const std::string& path, const std::string& sql);

}  // namespace testsupport
