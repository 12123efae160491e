/*
 * Reads what connecting needs to know from an attached Firebird database, compares it with the
 * configured options, and attaches again under another character set. Calls into the Firebird
 * layer run inside FbGuard, so its errors leave here as EDatabaseError.
 */
#include "schema/connect/IBXFacts.h"

#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "schema/connect/DBCConnectionIBX.h"
#include "schema/connect/FbGuard.h"
#include "schema/connect/IBDatabase.h"
#include "schema/model/TextHelpers.h"

namespace dbc::detail {

fb::TransactionOptions ConcurrencyNoWait() {
    fb::TransactionOptions options;
    options.isolation = fb::TransactionOptions::Isolation::Concurrency;
    options.wait = false;
    return options;
}

void ReadDatabaseInfo(TIBDatabase& database, TIBServerOptions& options) {
    // Fetched whole before any option is written, so a failed read leaves the options as they
    // were.
    const fb::DatabaseInfo info = FbGuard([&] { return database.Handle().Info(); });
    TIBDatabaseOptions& d = options.DatabaseOptions();
    d.ServerVersionText = info.firebirdVersion.empty() ? info.version : info.firebirdVersion;
    d.ODSMajorVersion = info.odsMajor;
    d.ODSMinorVersion = info.odsMinor;
    d.PageSize = info.pageSize;
    d.ForcedWrites = info.forcedWrites ? 1 : 0;
    d.SweepInterval = info.sweepInterval;
    d.ReadOnly = info.readOnly ? 1 : 0;
    d.NumBuffers = info.buffers;
    d.DBSQLDialect = info.sqlDialect;
    // Every later rule reads the version: take it from the database, not
    // from whatever the options said before.
    options.SQLServerVersion =
        ServerVersionFromODS(info.odsMajor, info.odsMinor, options.SQLServerVersion);
}

std::string ReadDatabaseCharSet(TIBDatabase& database, fb::Transaction& transaction) {
    return FbGuard([&] {
        fb::Statement q(database.Handle(), transaction);
        q.Prepare("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE");
        q.Open();
        std::string charSet;
        // RDB$DATABASE holds a single row, so one fetch is enough; without a row the result stays
        // empty.
        if (q.Fetch())
            charSet = TrimText(q.FieldByName("RDB$CHARACTER_SET_NAME").AsString());
        q.Close();
        return charSet;
    });
}

bool MatchesDatabase(const std::string& charSet, int dialect, const TIBServerOptions& options) {
    // Only the empty name is mapped, and the comparison is exact: "" equals "NONE", but "utf8"
    // differs from "UTF8".
    auto plain = [](const std::string& s) { return s.empty() ? std::string("NONE") : s; };
    return plain(charSet) == plain(options.DBCharSet()) && dialect == options.SQLDialect;
}

void ReconnectWithCharset(TIBDatabase& database, fb::Transaction& transaction,
                          const TConnectionOptions& login, const std::string& charSet) {
    FbGuard([&] {
        if (database.Connected())
            database.Disconnect();
        // An empty character set keeps the present parameters. Otherwise the list is rebuilt from
        // nothing, so entries other than these four are lost, and empty login parts are left out.
        if (!charSet.empty()) {
            fb::DatabaseParams& p = database.Params();
            p.Clear();
            if (!login.UserName.empty())
                p.Set("user_name", login.UserName);
            if (!login.Password.empty())
                p.Set("password", login.Password);
            if (!login.RoleName.empty())
                p.Set("sql_role_name", login.RoleName);
            p.Set("lc_ctype", charSet);
        }
        // AfterConnect fires inside this call, so its handler runs before the transaction is
        // started.
        database.Connect();
        transaction.Start();
    });
}

}  // namespace dbc::detail
