/*
 * Holds the parts of the executor that tie it to its connection and add comment, reconnect and
 * commit statements to the list. The connection is not owned: the executor registers with its
 * notifier and drops the pointer when told that it is going away.
 */
#include "schema/execute/SQLExec.h"

#include "schema/model/QuoteIdentifier.h"

namespace dbc {

// The registered callback captures this executor, so it must be withdrawn before the executor is
// gone.
TSQLExec::~TSQLExec() {
    if (FDBCConnection)
        FDBCConnection->FreeNotifier.RemoveFreeNotification(this);
}

// Setting the same connection again returns early and keeps the one registration. Otherwise the
// old connection is left first, so that its destruction cannot clear the pointer to the new one.
void TSQLExec::SetDBCConnection(TDBCCustomConnection* value) {
    if (value == FDBCConnection)
        return;
    if (FDBCConnection)
        FDBCConnection->FreeNotifier.RemoveFreeNotification(this);
    FDBCConnection = value;
    if (FDBCConnection)
        FDBCConnection->FreeNotifier.FreeNotification(this, [this] { FDBCConnection = nullptr; });
}

void TSQLExec::GetParamValue(TDBCParam* param) {
    if (!param)
        return;
    param->Clear();
    if (OnGetParamValue)
        OnGetParamValue(this, param);
}

TStatement* TSQLExec::AddComment(const std::string& text) {
    return AddStatement(text, TStatType::stComment, "/*  */", TDbObject::dboUnknown,
                        TDbOperation::odbComment);
}

// Adds RECONNECT or a full CONNECT statement, depending on the compare options. Other server types
// get nothing, and neither does an empty CONNECT text.
void TSQLExec::AddReconnect() {
    if (DatabaseType != TDatabaseType::dbInterBase)
        return;
    if (IBServerOptions.IBCompareOptions().UseRECONNECT) {
        AddStatement("RECONNECT", TStatType::stReconnect, {}, TDbObject::dboUnknown,
                     TDbOperation::odbUnknown);
        return;
    }
    const std::string connect = IBServerOptions.ConnectStatement(ConnectionOptions);
    if (!connect.empty())
        AddStatement(connect, TStatType::stConnect, {}, TDbObject::dboUnknown,
                     TDbOperation::odbUnknown);
}

void TSQLExec::AddCommit() {
    if (DatabaseType == TDatabaseType::dbSybaseASA)
        AddStatement("Commit Work\r\ngo", TStatType::st_Commit, "Commit Work",
                     TDbObject::dboUnknown, TDbOperation::odbCommit);
    else
        AddStatement("COMMIT WORK;", TStatType::st_Commit, "COMMIT WORK", TDbObject::dboUnknown,
                     TDbOperation::odbCommit);
}

// Also loses the connection settings; TIBSQLExec::LoadFromStrings calls the base Clear directly to
// keep them.
void TSQLExec::Clear() {
    ConnectionOptions.Reset();
    IBServerOptions.Reset();
    MSSQLServerOptions.Reset();
    MySQLServerOptions.Reset();
    ASAServerOptions.Reset();
    ASEServerOptions.Reset();
    OracleServerOptions.Reset();
    PGSQLServerOptions.Reset();
    DB2ServerOptions.Reset();
    TCustomSQLExec::Clear();
}

std::unique_ptr<TCustomSQLParser> TSQLExec::CreateParser() {
    return std::make_unique<TCustomSQLParser>();
}

std::string TSQLExec::QuoteName(const std::string& name) const {
    return QuoteIdentifier(name, DatabaseType, IBServerOptions.SQLServerVersion, 3);
}

}  // namespace dbc
