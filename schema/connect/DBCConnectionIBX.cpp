#include "schema/connect/DBCConnectionIBX.h"

#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "schema/connect/DBCIBXQuery.h"
#include "schema/connect/FbGuard.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

namespace {

fb::TransactionOptions ConcurrencyNoWait() {
    fb::TransactionOptions options;
    options.isolation = fb::TransactionOptions::Isolation::Concurrency;
    options.wait = false;
    return options;
}

// A database without a default character set reports NONE (Firebird 3) or
// nothing (older servers); both mean what a connection without lc_ctype
// already talks, so neither asks for a second attempt.
bool SameCharSet(const std::string& database, const std::string& option) {
    auto plain = [](const std::string& s) { return s.empty() ? std::string("NONE") : s; };
    return plain(database) == plain(option);
}

}  // namespace

TIBSQLServerVersionType ServerVersionFromODS(int major, int minor,
                                             TIBSQLServerVersionType current) {
    using V = TIBSQLServerVersionType;
    if (major >= 12)
        return V::st_Firebird_30;
    if (major == 11)
        return minor >= 2 ? V::st_Firebird_25 : minor == 1 ? V::st_Firebird_21 : V::st_Firebird_20;
    if (major == 10)
        return minor >= 1 ? V::st_FireBird_15 : V::st_FireBird_1x;
    return current;
}

TDBCConnectionIBX::TDBCConnectionIBX() {
    SetDatabaseType(TDatabaseType::dbInterBase);
    SetConnectionType(1);
}

TDBCConnectionIBX::~TDBCConnectionIBX() {
    if (FDatabase)
        FDatabase->FreeNotifier.RemoveFreeNotification(this);
    FreeNotifier.Notify();
}

void TDBCConnectionIBX::SetDatabase(TIBDatabase* value) {
    if (value == FDatabase)
        return;
    CommitIfActive();
    if (FDatabase)
        FDatabase->FreeNotifier.RemoveFreeNotification(this);
    FTransaction.reset();
    FDatabase = value;
    if (!FDatabase)
        return;
    FDatabase->FreeNotifier.FreeNotification(this, [this] {
        FTransaction.reset();
        FDatabase = nullptr;
    });
    FTransaction = std::make_unique<fb::Transaction>(FDatabase->Handle(), ConcurrencyNoWait());
}

bool TDBCConnectionIBX::GetConnected() {
    return FDatabase && FDatabase->Connected();
}

void TDBCConnectionIBX::DoBeforeConnect() {
    TDBCCustomConnection::DoBeforeConnect();
    if (!FDatabase)
        return;
    auto param = [this](const char* name) { return FDatabase->Params().Get(name).value_or(""); };
    ConnectionOptions.DatabaseName = FDatabase->DatabaseName();
    ConnectionOptions.UserName = param("user_name");
    ConnectionOptions.Password = param("password");
    ConnectionOptions.RoleName = param("sql_role_name");
    IBServerOptions.SQLDialect = static_cast<TIBSQLDialectType>(FDatabase->SQLDialect());
    IBServerOptions.SetDBCharSet(param("lc_ctype"));
}

void TDBCConnectionIBX::SetConnected(bool value) {
    if (!FDatabase) {
        if (value)
            DoError(ClassName() + "(" + Name + "): Database not assigned.");
        return;
    }
    if (!value) {
        if (!FDatabase->Connected())
            return;
        DoBeforeDisconnect();
        CommitIfActive();
        detail::FbGuard([&] { FDatabase->Disconnect(); });
        DoAfterDisconnect();
        return;
    }
    if (FDatabase->Connected())
        return;
    DoBeforeConnect();
    // The second attempt runs with the database's own values, so it matches;
    // should it not, the connection stays closed rather than loop.
    for (int attempt = 1;; ++attempt) {
        try {
            FDatabase->Connect();
            FTransaction->Start();
        } catch (const fb::Error& e) {
            DoError(e.what());
        }
        if (!FDatabase->Connected())
            return;
        ReadDatabaseInfo();
        const std::string charSet = ReadDatabaseCharSet();
        const int dialect = IBServerOptions.DatabaseOptions().DBSQLDialect;
        if (SameCharSet(charSet, IBServerOptions.DBCharSet()) &&
            dialect == IBServerOptions.SQLDialect) {
            if (!charSet.empty())
                IBServerOptions.SetDBCharSet(charSet);
            DoAfterConnect();
            return;
        }
        if (attempt == 2) {
            const std::string expected = IBServerOptions.DBCharSet();
            const int expectedDialect = IBServerOptions.SQLDialect;
            detail::FbGuard([&] {
                if (FTransaction->Active())
                    FTransaction->Rollback();
                FDatabase->Disconnect();
            });
            DoError(
                "Character set and dialect of the database differ after reconnecting: "
                "database " +
                charSet + ", dialect " + std::to_string(dialect) + "; connection " + expected +
                ", dialect " + std::to_string(expectedDialect) + ".");
            return;
        }
        IBServerOptions.SetDBCharSet(charSet);
        IBServerOptions.SQLDialect = static_cast<TIBSQLDialectType>(dialect);
        detail::FbGuard([&] {
            if (FTransaction->Active())
                FTransaction->Rollback();
            FDatabase->Disconnect();
        });
        FDatabase->SetSQLDialect(dialect);
        if (IBServerOptions.DBCharSet().empty())
            FDatabase->Params().Remove("lc_ctype");
        else
            FDatabase->Params().Set("lc_ctype", IBServerOptions.DBCharSet());
    }
}

void TDBCConnectionIBX::ReadDatabaseInfo() {
    const fb::DatabaseInfo info = detail::FbGuard([&] { return FDatabase->Handle().Info(); });
    TIBDatabaseOptions& d = IBServerOptions.DatabaseOptions();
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
    IBServerOptions.SQLServerVersion =
        ServerVersionFromODS(info.odsMajor, info.odsMinor, IBServerOptions.SQLServerVersion);
}

std::string TDBCConnectionIBX::ReadDatabaseCharSet() {
    return detail::FbGuard([&] {
        fb::Statement q(FDatabase->Handle(), *FTransaction);
        q.Prepare("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE");
        q.Open();
        std::string charSet;
        if (q.Fetch())
            charSet = TrimText(q.FieldByName("RDB$CHARACTER_SET_NAME").AsString());
        q.Close();
        return charSet;
    });
}

std::unique_ptr<TDBCQuery> TDBCConnectionIBX::CreateQuery() {
    return std::make_unique<TDBCIBXQuery>(this, FDatabase, FTransaction.get());
}

void TDBCConnectionIBX::StartTransaction() {
    if (!FTransaction)
        throw EDatabaseError(ClassName() + "(" + Name + "): Database not assigned.");
    detail::FbGuard([&] { FTransaction->Start(); });
}

void TDBCConnectionIBX::Commit() {
    if (!FTransaction)
        throw EDatabaseError(ClassName() + "(" + Name + "): Database not assigned.");
    detail::FbGuard([&] { FTransaction->Commit(); });
}

void TDBCConnectionIBX::Rollback() {
    if (!FTransaction)
        throw EDatabaseError(ClassName() + "(" + Name + "): Database not assigned.");
    detail::FbGuard([&] { FTransaction->Rollback(); });
}

bool TDBCConnectionIBX::InTransaction() {
    return FTransaction && FTransaction->Active();
}

void TDBCConnectionIBX::CommitIfActive() {
    if (FTransaction && FTransaction->Active())
        detail::FbGuard([&] { FTransaction->Commit(); });
}

// User and password reach the server as attachment parameters, so no quote
// in them can change what the creation does.
bool TDBCConnectionIBX::CreateDatabase() {
    if (!FDatabase) {
        DoError(ClassName() + "(" + Name + "): Database not assigned.");
        return false;
    }
    try {
        if (FDatabase->Connected())
            FDatabase->Disconnect();
        FDatabase->SetDatabaseName(ConnectionOptions.DatabaseName);
        FDatabase->SetSQLDialect(IBServerOptions.SQLDialect);
        FDatabase->Params().Clear();
        if (!ConnectionOptions.UserName.empty())
            FDatabase->Params().Set("user_name", ConnectionOptions.UserName);
        if (!ConnectionOptions.Password.empty())
            FDatabase->Params().Set("password", ConnectionOptions.Password);
        FDatabase->CreateDatabase(IBServerOptions.DatabaseOptions().PageSize,
                                  IBServerOptions.DBCharSet());
        return true;
    } catch (const fb::Error& e) {
        DoError(e.what());
        return false;
    }
}

void TDBCConnectionIBX::ReconnectWithCharset(const std::string& charSet) {
    if (!FDatabase)
        throw EDatabaseError(ClassName() + "(" + Name + "): Database not assigned.");
    detail::FbGuard([&] {
        if (FDatabase->Connected())
            FDatabase->Disconnect();
        if (!charSet.empty()) {
            fb::DatabaseParams& p = FDatabase->Params();
            p.Clear();
            if (!ConnectionOptions.UserName.empty())
                p.Set("user_name", ConnectionOptions.UserName);
            if (!ConnectionOptions.Password.empty())
                p.Set("password", ConnectionOptions.Password);
            if (!ConnectionOptions.RoleName.empty())
                p.Set("sql_role_name", ConnectionOptions.RoleName);
            p.Set("lc_ctype", charSet);
        }
        FDatabase->Connect();
        // The next query needs a transaction of its own.
        FTransaction->Start();
    });
}

}  // namespace dbc
