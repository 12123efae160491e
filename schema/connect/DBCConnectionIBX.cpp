/*
 * Opens, closes and runs transactions on a Firebird database through a component the application
 * assigns. SetDatabase has to come first, as it builds the transaction that queries and the Start,
 * Commit and Rollback calls share. Connecting copies the component's parameters into the options,
 * attaches, reads the database's facts and, on a mismatch, puts the database's character set and
 * dialect into options and component before one more try. CreateDatabase works the other way and
 * fills the component from the options.
 */
#include "schema/connect/DBCConnectionIBX.h"

#include "platform/fb/FbTransaction.h"
#include "schema/connect/DBCIBXQuery.h"
#include "schema/connect/FbGuard.h"
#include "schema/connect/IBXFacts.h"

namespace dbc {

TIBSQLServerVersionType ServerVersionFromODS(int major, int minor,
                                             TIBSQLServerVersionType current) {
    using V = TIBSQLServerVersionType;
    // Tested from newest to oldest, so a minor number above the known ones falls to the newest
    // version of its major: 11.3 gives st_Firebird_25 and 10.4 gives st_FireBird_15, while 9.1
    // returns current.
    if (major >= 12)
        return V::st_Firebird_30;
    if (major == 11)
        return minor >= 2 ? V::st_Firebird_25 : minor == 1 ? V::st_Firebird_21 : V::st_Firebird_20;
    if (major == 10)
        return minor >= 1 ? V::st_FireBird_15 : V::st_FireBird_1x;
    return current;
}

TDBCConnectionIBX::TDBCConnectionIBX() {
    // This type makes the base's ServerInfo format the record read at connect and FullDatabaseName
    // add the host prefix.
    SetDatabaseType(TDatabaseType::dbInterBase);
    SetConnectionType(1);
}

TDBCConnectionIBX::~TDBCConnectionIBX() {
    // The component's callback captures this object, so it has to be withdrawn before the object
    // goes.
    if (FDatabase)
        FDatabase->FreeNotifier.RemoveFreeNotification(this);
    // Listeners hear of it here while the overrides and the transaction still exist; the base
    // destructor runs only after both are gone.
    FreeNotifier.Notify();
}

void TDBCConnectionIBX::SetDatabase(TIBDatabase* value) {
    if (value == FDatabase)
        return;
    // Work on the old database is committed before anything changes; if the commit raises, the old
    // component stays assigned.
    CommitIfActive();
    if (FDatabase)
        FDatabase->FreeNotifier.RemoveFreeNotification(this);
    FTransaction.reset();
    FDatabase = value;
    if (!FDatabase)
        return;
    // Runs when the application destroys the component first. The transaction was built on the
    // component's handle, so both are dropped together and later calls see no database.
    FDatabase->FreeNotifier.FreeNotification(this, [this] {
        FTransaction.reset();
        FDatabase = nullptr;
    });
    FTransaction = std::make_unique<fb::Transaction>(FDatabase->Handle(), TransactionOptions());
}

fb::TransactionOptions TDBCConnectionIBX::TransactionOptions() const {
    fb::TransactionOptions options = detail::ConcurrencyNoWait();
    options.readOnly = ReadOnly();
    return options;
}

void TDBCConnectionIBX::SetReadOnly(bool value) {
    // The base has to store the flag first, because TransactionOptions reads it back through
    // ReadOnly.
    TDBCCustomConnection::SetReadOnly(value);
    if (FTransaction)
        FTransaction->SetOptions(TransactionOptions());
}

TDBCCapabilities TDBCConnectionIBX::Capabilities() const {
    using C = TDBCCapability;
    return {C::dcQueries,        C::dcParams,
            C::dcTransactions,   C::dcReadOnlyTransactions,
            C::dcCreateDatabase, C::dcReconnectWithCharset,
            C::dcServerInfo,     C::dcRowsAffected,
            C::dcBlobText,       C::dcDatabaseInfo,
            C::dcAdoptsCharset,  C::dcSQLDialects};
}

TDBCServerCapabilities TDBCConnectionIBX::ServerCapabilities() {
    // The version stays in the options after a disconnect, so without this test a closed
    // connection would still report what the last server accepted.
    if (!GetConnected())
        return {};
    return IBServerCapabilities(IBServerOptions.SQLServerVersion);
}

bool TDBCConnectionIBX::GetConnected() {
    return FDatabase && FDatabase->Connected();
}

void TDBCConnectionIBX::DoBeforeConnect() {
    // The event fires before the parameters are read, so what a handler changes on the component
    // still reaches the options.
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

// Closing commits an active transaction between the two disconnect events. Opening makes at most
// two attempts: with lc_ctype NONE and dialect 1 against a UTF8 database of dialect 3, the first
// attempt finds the difference and stores UTF8 and 3, and the second connects with them.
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
    // Stands outside the loop: the event fires once, and the values adopted for the second attempt
    // are not overwritten from the component.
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
        std::string charSet;
        try {
            detail::ReadDatabaseInfo(*FDatabase, IBServerOptions);
            charSet = detail::ReadDatabaseCharSet(*FDatabase, *FTransaction);
        } catch (const EDatabaseError&) {
            // Not half open: without its facts the connection is no use.
            CloseQuietly();
            throw;
        }
        // This is the dialect just read from the database, not the one requested, which is
        // IBServerOptions.SQLDialect.
        const int dialect = IBServerOptions.DatabaseOptions().DBSQLDialect;
        if (detail::MatchesDatabase(charSet, dialect, IBServerOptions)) {
            if (!charSet.empty())
                IBServerOptions.SetDBCharSet(charSet);
            // Reached only after a match, so handlers of OnAfterConnect see the final character
            // set and dialect.
            DoAfterConnect();
            return;
        }
        // On this pass the expected values are the ones the first pass read from the database.
        if (attempt == 2) {
            const std::string expected = IBServerOptions.DBCharSet();
            const int expectedDialect = IBServerOptions.SQLDialect;
            CloseQuietly();
            DoError(
                "Character set and dialect of the database differ after reconnecting: "
                "database " +
                charSet + ", dialect " + std::to_string(dialect) + "; connection " + expected +
                ", dialect " + std::to_string(expectedDialect) + ".");
            return;
        }
        IBServerOptions.SetDBCharSet(charSet);
        IBServerOptions.SQLDialect = static_cast<TIBSQLDialectType>(dialect);
        // OnAfterConnect has not fired yet, so the transaction holds just the reads above and a
        // rollback loses no work.
        detail::FbGuard([&] {
            if (FTransaction->Active())
                FTransaction->Rollback();
            FDatabase->Disconnect();
        });
        FDatabase->SetSQLDialect(dialect);
        // An empty character set removes the parameter instead of sending an empty one.
        if (IBServerOptions.DBCharSet().empty())
            FDatabase->Params().Remove("lc_ctype");
        else
            FDatabase->Params().Set("lc_ctype", IBServerOptions.DBCharSet());
    }
}

// The query keeps plain pointers to the component and the transaction, so it must not be run after
// SetDatabase has replaced them. Without a database both are null and the query raises when it
// first prepares.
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

// Needs a database and its transaction assigned. Client errors are swallowed so that the caller
// can go on to report or rethrow the first failure.
void TDBCConnectionIBX::CloseQuietly() noexcept {
    try {
        if (FTransaction->Active())
            FTransaction->Rollback();
        FDatabase->Disconnect();
    } catch (const fb::Error&) {
    }
}

// A failed commit raises, which stops the caller before it disconnects or lets go of the database.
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
        // Clearing also drops an old role and lc_ctype; the character set of the new database
        // travels as an argument of the create call.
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
    detail::ReconnectWithCharset(*FDatabase, *FTransaction, ConnectionOptions, charSet);
}

}  // namespace dbc
