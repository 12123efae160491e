/*
 * Runs a Firebird attachment that owns its database component and transaction but takes its
 * settings from a connection object. SetConnected loads those settings, attaches, reads the
 * database's facts and compares them; on a difference it stores the database's values in the
 * connection's options and tries once more. The options are thus both input and output, and the
 * connection sees the adopted values afterwards. Client errors pass through FbGuard and reach
 * callers as exceptions.
 */
#include "schema/connect/DBCIBXDatabase.h"

#include "platform/fb/FbServerInfo.h"
#include "platform/fb/FbTransaction.h"
#include "schema/connect/DBCCustomConnection.h"
#include "schema/connect/FbGuard.h"
#include "schema/connect/IBXFacts.h"

namespace dbc {

// The transaction is built on FDatabase's handle, so FDatabase has to stay declared before
// FTransaction; that order also destroys the transaction first.
TDBCIBXDatabase::TDBCIBXDatabase(TDBCCustomConnection* connection)
    : TDBCDatabase(connection),
      FTransaction(
          std::make_unique<fb::Transaction>(FDatabase.Handle(), detail::ConcurrencyNoWait())) {}

// Defined here because the header only declares fb::Transaction, and unique_ptr needs the full
// type to delete it.
TDBCIBXDatabase::~TDBCIBXDatabase() = default;

TDBCCustomConnection& TDBCIBXDatabase::Options() const {
    if (!Connection)
        throw EDatabaseError(ClassName() + ": Connection not assigned.");
    return *Connection;
}

void TDBCIBXDatabase::SetConnected(bool value) {
    // Closing comes before Options is asked for, so it works even when no connection is assigned.
    if (!value) {
        if (FDatabase.Connected())
            detail::FbGuard([&] {
                if (FTransaction->Active())
                    FTransaction->Commit();
                FDatabase.Disconnect();
            });
        return;
    }
    if (FDatabase.Connected())
        return;
    TDBCCustomConnection& c = Options();
    TIBServerOptions& ib = c.IBServerOptions;
    // As the connection: the second attempt runs with the database's own
    // values; should it still differ, give up rather than loop.
    for (int attempt = 1;; ++attempt) {
        fb::DatabaseParams& p = FDatabase.Params();
        // The parameters are rebuilt on each pass, which is how a character set adopted at the end
        // of the first pass reaches the second. Clearing keeps a value that is now empty from
        // surviving an earlier connect.
        p.Clear();
        const std::pair<const char*, std::string> params[] = {
            {"user_name", c.ConnectionOptions.UserName},
            {"password", c.ConnectionOptions.Password},
            {"sql_role_name", c.ConnectionOptions.RoleName},
            {"lc_ctype", ib.DBCharSet()}};
        for (const auto& [name, v] : params)
            if (!v.empty())
                p.Set(name, v);
        FDatabase.SetDatabaseName(c.FullDatabaseName());
        FDatabase.SetSQLDialect(ib.SQLDialect);
        detail::FbGuard([&] {
            FDatabase.Connect();
            FTransaction->Start();
        });
        std::string charSet;
        try {
            detail::ReadDatabaseInfo(FDatabase, ib);
            charSet = detail::ReadDatabaseCharSet(FDatabase, *FTransaction);
        } catch (const EDatabaseError&) {
            // The inner catch keeps a failing disconnect from hiding the read error, which the
            // throw below passes on.
            try {
                FDatabase.Disconnect();  // not half open: without its facts it is no use
            } catch (const fb::Error&) {
            }
            throw;
        }
        const int dialect = ib.DatabaseOptions().DBSQLDialect;
        if (detail::MatchesDatabase(charSet, dialect, ib)) {
            if (!charSet.empty())
                ib.SetDBCharSet(charSet);
            ib.DatabaseOptions().ImplementationText = ReadServerImplementation();
            return;
        }
        // Closed before the attempt is counted, so a second mismatch also leaves the database
        // disconnected when it raises.
        const std::string expected = ib.DBCharSet();
        const int expectedDialect = ib.SQLDialect;
        detail::FbGuard([&] {
            if (FTransaction->Active())
                FTransaction->Rollback();
            FDatabase.Disconnect();
        });
        if (attempt == 2)
            throw EDatabaseError(
                "Character set and dialect of the database differ after reconnecting: database " +
                charSet + ", dialect " + std::to_string(dialect) + "; connection " + expected +
                ", dialect " + std::to_string(expectedDialect) + ".");
        ib.SetDBCharSet(charSet);
        ib.SQLDialect = static_cast<TIBSQLDialectType>(dialect);
    }
}

// Through the server's service manager: host, "/" port over TCP with a
// port set; the local one without a host.
std::string TDBCIBXDatabase::ReadServerImplementation() {
    const TConnectionOptions& o = Options().ConnectionOptions;
    std::string server = o.HostName;
    // Host srv with port 3050 over TCP gives srv/3050; with port 0 or another protocol it stays
    // srv.
    if (!server.empty() && o.Port != 0 && o.Protocol == TDBCProtocol::ptTCP)
        server += "/" + std::to_string(o.Port);
    std::string text;
    detail::FbGuard([&] { text = fb::ServerImplementation(server, o.UserName, o.Password); });
    return text;
}

void TDBCIBXDatabase::StartTransaction() {
    detail::FbGuard([&] { FTransaction->Start(); });
}

void TDBCIBXDatabase::Commit() {
    detail::FbGuard([&] { FTransaction->Commit(); });
}

void TDBCIBXDatabase::Rollback() {
    detail::FbGuard([&] { FTransaction->Rollback(); });
}

bool TDBCIBXDatabase::InTransaction() {
    // The transaction exists for the whole life of the object, so no null test is needed.
    return FTransaction->Active();
}

void TDBCIBXDatabase::ReconnectWithCharset(const std::string& charSet) {
    // Raises when no connection is assigned, since user and password come from its options.
    detail::ReconnectWithCharset(FDatabase, *FTransaction, Options().ConnectionOptions, charSet);
}

}  // namespace dbc
