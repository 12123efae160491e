/*
 * Opens and closes the connection for a Firebird run, and fills the connection options from the
 * text of a CONNECT statement. Connect and Disconnect do nothing without a connection, and a
 * standard exception raised while opening or closing goes to DoError instead of the caller. The
 * statement reader only fills ConnectionOptions; Connect later copies those into the connection.
 */
#include "schema/execute/IBSQLExec.h"

#include <exception>

#include "platform/text/AsciiCase.h"
#include "schema/execute/PasswordClause.h"

namespace dbc {

void TIBSQLExec::Connect() {
    TDBCCustomConnection* connection = DBCConnection();
    if (!connection)
        return;
    try {
        // An open connection is closed before the options are replaced, so that they take effect
        // when it is opened again.
        if (connection->GetConnected())
            connection->SetConnected(false);
        connection->ConnectionOptions.Assign(ConnectionOptions);
        connection->IBServerOptions.Assign(IBServerOptions);
        connection->SetConnected(true);
        DoLog("Connect: \"" + ConnectionOptions.DatabaseName + "\"");
    } catch (const std::exception& e) {
        DoError(e.what());
    }
}

void TIBSQLExec::Disconnect() {
    TDBCCustomConnection* connection = DBCConnection();
    if (!connection)
        return;
    try {
        if (!connection->GetConnected())
            return;
        // The name comes from the connection's own options, because the executor's may have been
        // refilled since it connected.
        DoLog("Disconnect: \"" + connection->ConnectionOptions.DatabaseName + "\"");
        connection->SetConnected(false);
    } catch (const std::exception& e) {
        DoError(e.what());
    }
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The parts of a statement that are neither blanks nor comments, each with
// where it starts.
std::vector<std::pair<std::size_t, std::string>> SignificantParts(const std::string& text) {
    std::vector<std::pair<std::size_t, std::string>> parts;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = SQLPartEnd(text, i);
        const std::string part = text.substr(i, end - i);
        if (!IsBlank(text[i]) && part.rfind("--", 0) != 0 && part.rfind("/*", 0) != 0)
            parts.emplace_back(i, part);
        i = end;
    }
    return parts;
}

}  // namespace

void TIBSQLExec::ParseConnectStatement(const std::string& text) {
    ConnectionOptions.DatabaseName.clear();
    ConnectionOptions.UserName.clear();
    ConnectionOptions.Password.clear();
    ConnectionOptions.RoleName.clear();
    const auto parts = SignificantParts(text);
    std::size_t k = 0;
    while (k < parts.size() && !text::EqualsNoCase(parts[k].second, "CONNECT"))
        ++k;
    // Steps past CONNECT. If the keyword is missing or nothing follows it, k is now at or past the
    // end and all four fields stay empty.
    if (++k >= parts.size())
        return;
    const auto& [at, first] = parts[k];
    if (first[0] == '\'' || first[0] == '"') {
        ConnectionOptions.DatabaseName = SQLPartValue(first);
        ++k;
    } else {
        // A bare path runs to the next blank or the terminator.
        std::size_t end = at;
        while (end < text.size() && !IsBlank(text[end]) && text[end] != ';')
            ++end;
        ConnectionOptions.DatabaseName = text.substr(at, end - at);
        // A bare path spans several parts, as C:\a.fdb does (C, :, \, a and so on), so every part
        // that starts inside it is skipped.
        while (k < parts.size() && parts[k].first < end)
            ++k;
    }
    // A keyword counts only when a part follows it. Taking the value moves k onto it, so in USER
    // role PASSWORD 'x' the user name "role" is not read as the ROLE keyword.
    for (; k + 1 < parts.size(); ++k) {
        const std::string& word = parts[k].second;
        std::string* target = text::EqualsNoCase(word, "USER")       ? &ConnectionOptions.UserName
                              : text::EqualsNoCase(word, "PASSWORD") ? &ConnectionOptions.Password
                              : text::EqualsNoCase(word, "ROLE")     ? &ConnectionOptions.RoleName
                                                                     : nullptr;
        if (target)
            *target = SQLPartValue(parts[++k].second);
    }
}

}  // namespace dbc
