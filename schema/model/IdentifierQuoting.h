#pragma once

#include <string>

#include "schema/model/ServerVersions.h"

namespace dbc {

// True when the name must stand in double quotes in dialect 3 DDL: its first
// character is not A-Z, a later one is not A-Z, 0-9, "_" or "$", or it is a
// keyword or reserved word of the version. False for an empty name.
bool IBNameNeedsQuotes(const std::string& Name, TIBSQLServerVersionType Version);

// The name as InterBase/Firebird DDL writes it. Dialect 3: in double quotes
// (inner double quotes doubled) when IBNameNeedsQuotes says so, else as it
// is. Dialects 1 and 2 have no quoted names: the name is written as it is,
// and a name holding a double quote cannot be written at all; then the
// result is false, Result is the name unchanged and ErrorText (when given)
// says why, for the caller's error path.
bool IBQuoteIdentifier(const std::string& Name, TIBSQLServerVersionType Version,
                       TIBSQLDialectType Dialect, std::string& Result,
                       std::string* ErrorText = nullptr);

}  // namespace dbc
