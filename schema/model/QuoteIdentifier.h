#pragma once

#include <string>

#include "schema/model/DbEnums.h"
#include "schema/model/ServerVersions.h"

namespace dbc {

// The one place where identifiers are quoted, by server type. InterBase/
// Firebird in dialect 3 quotes a name that needs it; dialects 1 and 2 and the
// types without a rule of their own write the name unchanged; ASA, MySQL,
// Oracle, MSSQL, PostgreSQL, DB2, Paradox and dBASE follow their own rules.
// A name that cannot be written at all (a double quote in dialect 1 or 2, a
// NUL byte, a double quote for Oracle) comes back unchanged with the reason
// in `errorText`, for the caller's error path.
std::string QuoteIdentifier(const std::string& name, TDatabaseType databaseType,
                            TIBSQLServerVersionType serverVersion, int dialect,
                            std::string* errorText = nullptr);

}  // namespace dbc
