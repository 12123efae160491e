/*
 * Keeps the server settings and turns them into the opening statements of a script: SET NAMES, SET
 * SQL DIALECT and CONNECT. A statement that does not apply comes back as an empty string, and no
 * text carries a terminator, so the caller adds it.
 */
#include "schema/model/IBServerOptions.h"

#include "platform/text/AsciiCase.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

void TIBServerOptions::Reset() {
    SQLDialect = 3;
    FDBCharSet.clear();
    FDatabaseOptions.Reset();
    FIBCompareOptions.Reset();
}

// Upper case matters to SetNamesStatement, which compares with "NONE" exactly.
void TIBServerOptions::SetDBCharSet(const std::string& value) {
    FDBCharSet = text::UpperAscii(value);
}

bool TIBServerOptions::SupportsInt64() const {
    // A known ODS version above 9 decides alone; when it is 0, as before a connect, the configured
    // server version answers.
    if (FDatabaseOptions.ODSMajorVersion > 9)
        return true;
    return AtLeast(SQLServerVersion, TIBSQLServerVersionType::st_InterBase_6x);
}

std::string TIBServerOptions::SetNamesStatement() const {
    if (FDBCharSet.empty() || FDBCharSet == "NONE")
        return {};
    return "SET NAMES " + FDBCharSet;
}

std::string TIBServerOptions::DialectStatement() const {
    return SQLDialect == 3 ? "SET SQL DIALECT 3" : std::string();
}

// Without a database name there is no statement; the other clauses are left out one by one when
// their value is empty.
std::string TIBServerOptions::ConnectStatement(const TConnectionOptions& connection) const {
    if (connection.DatabaseName.empty())
        return {};
    std::string text = "CONNECT " + SingleQuoted(connection.DatabaseName);
    if (!connection.UserName.empty())
        text += " USER " + SingleQuoted(connection.UserName);
    if (!connection.Password.empty())
        text += " PASSWORD " + SingleQuoted(connection.Password);
    if (!connection.RoleName.empty())
        text += " ROLE " + SingleQuoted(connection.RoleName);
    return text;
}

void TIBServerOptions::Copy(const TIBServerOptions& from, TIBServerOptions& to) {
    to.SQLServerVersion = from.SQLServerVersion;
    to.SQLDialect = from.SQLDialect;
    to.FDBCharSet = from.FDBCharSet;
    // Nested options go through Assign, so the destination keeps its own UseRECONNECT.
    to.FIBCompareOptions.Assign(from.FIBCompareOptions);
    to.FDatabaseOptions.Assign(from.FDatabaseOptions);
}

void TIBServerOptions::AssignDatabaseFacts(const TIBServerOptions& connected) {
    FDatabaseOptions.Assign(connected.FDatabaseOptions);
    FDBCharSet = connected.FDBCharSet;
    SQLDialect = connected.SQLDialect;
    SQLServerVersion = connected.SQLServerVersion;
}

}  // namespace dbc
