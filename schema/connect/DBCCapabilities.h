#pragma once

#include <cstdint>

#include "schema/model/EnumSet.h"
#include "schema/model/ServerVersions.h"

namespace dbc {

// What a binding itself can do, whatever it is connected to.
enum class TDBCCapability : std::uint8_t {
    dcQueries,               // CreateQuery gives a working query
    dcParams,                // named parameters in query texts
    dcTransactions,          // StartTransaction, Commit, Rollback
    dcReadOnlyTransactions,  // SetReadOnly makes transactions read-only
    dcCreateDatabase,
    dcReconnectWithCharset,
    dcServerInfo,          // ServerInfo describes the connected database
    dcRowsAffected,        // a query counts the rows its ExecSQL changed
    dcBlobText,            // text blobs read and written as strings
    dcDatabaseInfo,        // the database-information record is read at connect
    dcAdoptsCharset,       // the database's own character set is taken at connect
    dcSQLDialects,         // InterBase SQL dialects 1 to 3
    dcSessionStatements,   // session settings run after connecting
    dcSchemas,             // objects live in named schemas
    dcIdentifierCase,      // identifiers compared without case
    dcMultipleStatements,  // one ExecSQL runs several statements
};
template <>
struct TEnumCount<TDBCCapability> {
    static constexpr std::size_t Value = 16;
};
using TDBCCapabilities = TEnumSet<TDBCCapability>;

// What the connected server accepts, by its version.
enum class TDBCServerCapability : std::uint8_t {
    scDialect3,  // BIGINT, quoted identifiers, exact numerics
    scRecreate,
    scCreateOrAlter,
    scExecuteBlock,
    scCommentOn,
    scSequences,
    scGlobalTemporaryTables,
    scDatabaseTriggers,
    scTypeOfColumn,
    scAutonomousTransactions,
    scBoolean,
    scIdentity,
    scPackages,
    scStoredFunctions,
    scDdlTriggers,
    scWindowFunctions,
};
template <>
struct TEnumCount<TDBCServerCapability> {
    static constexpr std::size_t Value = 16;
};
using TDBCServerCapabilities = TEnumSet<TDBCServerCapability>;

// The statements an InterBase/Firebird server of `version` accepts.
TDBCServerCapabilities IBServerCapabilities(TIBSQLServerVersionType version);

}  // namespace dbc
