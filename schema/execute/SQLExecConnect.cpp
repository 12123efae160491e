// The statements of a run that change the connection: CONNECT, RECONNECT
// and CREATE DATABASE.
#include <exception>

#include "schema/execute/SQLExec.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

namespace {

// Takes the connection's error texts while it connects, so that the
// executor reports them itself (and counts them); the handler the
// connection had is back afterwards.
class TConnectErrorCapture {
  public:
    // The handler is moved out before the new one is set. The lambda holds this, so the object
    // must stay where it was built, which is why copying is deleted.
    explicit TConnectErrorCapture(TDBCCustomConnection& connection)
        : connection_(connection), saved_(std::move(connection.OnErrorMessage)) {
        connection_.OnErrorMessage = [this](TObject*, const std::string& text) {
            if (!Text.empty())
                Text += CRLF;
            Text += text;
        };
    }
    // Runs on an exception from SetConnected as well, so the connection never keeps a handler that
    // points to a dead object.
    ~TConnectErrorCapture() { connection_.OnErrorMessage = std::move(saved_); }
    TConnectErrorCapture(const TConnectErrorCapture&) = delete;
    TConnectErrorCapture& operator=(const TConnectErrorCapture&) = delete;

    std::string Text;

  private:
    TDBCCustomConnection& connection_;
    TErrorMessageEvent saved_;
};

}  // namespace

// Copies the executor's options to the connection, then connects. Without withEngineOptions the
// connection's MSSQL and MySQL options stay as they are. An exception from SetConnected is left to
// the caller.
bool TSQLExec::ConnectWithOptions(bool withEngineOptions) {
    TDBCCustomConnection* connection = DBCConnection();
    if (!connection)
        return false;
    connection->ConnectionOptions.Assign(ConnectionOptions);
    connection->IBServerOptions.Assign(IBServerOptions);
    if (withEngineOptions) {
        connection->MSSQLServerOptions.Assign(MSSQLServerOptions);
        connection->MySQLServerOptions.Assign(MySQLServerOptions);
    }
    std::string reason;
    {
        // The inner block gives the connection its own handler back before DoError is called
        // below; the collected text is copied out first because it dies with capture.
        TConnectErrorCapture capture(*connection);
        connection->SetConnected(true);
        reason = capture.Text;
    }
    // The connection's state decides, not the collected text: messages that came with a successful
    // connect are dropped.
    if (connection->GetConnected())
        return true;
    // A run must not go on against no database (or the one it had before).
    DoError(reason.empty() ? "Cannot connect to \"" + ConnectionOptions.DatabaseName + "\"."
                           : reason);
    return false;
}

// An open connection is closed before the statement is parsed and the options are assigned, so the
// new settings apply to a fresh connect.
bool TSQLExec::ExecConnect() {
    TDBCCustomConnection* connection = DBCConnection();
    if (!connection || !CurrentStatement)
        return false;
    try {
        if (connection->GetConnected())
            connection->SetConnected(false);
        if (CurrentStatement->StatType == TStatType::stConnect)
            ParseConnectStatement(StatementText(*CurrentStatement));
        if (!ConnectWithOptions(true)) {
            // ExecuteScript ends its loop on this flag even when BreakOnError is off, so later
            // statements do not run without their database.
            FConnectionLost = true;
            return false;
        }
        DoLog("Connect: \"" + ConnectionOptions.DatabaseName + "\"");
        if (DatabaseType == TDatabaseType::dbInterBase) {
            std::string line = "Dialect: " + std::to_string(IBServerOptions.SQLDialect) + ".";
            if (!IBServerOptions.DBCharSet().empty())
                line += " DBCharSet: " + IBServerOptions.DBCharSet() + ".";
            DoLog(line);
        }
        return true;
    } catch (const std::exception& e) {
        DoError(e.what());
        // An exception counts as a lost connection only if the connection is really down
        // afterwards.
        FConnectionLost = !connection->GetConnected();
        return false;
    }
}

bool TSQLExec::ExecReconnect() {
    TDBCCustomConnection* connection = DBCConnection();
    if (!connection)
        return false;
    try {
        DoLog("ReConnect...");
        connection->SetConnected(false);
        if (!ConnectWithOptions(true)) {
            FConnectionLost = true;
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        DoError(e.what());
        FConnectionLost = !connection->GetConnected();
        return false;
    }
}

// Answers true even when CreateDatabase answers false; ExecuteScript learns of that failure
// through DoError and FConnectionLost.
bool TSQLExec::ExecCreateDatabase() {
    TDBCCustomConnection* connection = DBCConnection();
    if (!connection)
        return false;
    try {
        connection->SetConnected(false);
        connection->ConnectionOptions.Assign(ConnectionOptions);
        connection->IBServerOptions.Assign(IBServerOptions);
        if (connection->CreateDatabase()) {
            // Attached anew, so that the connection reads the new
            // database's facts.
            connection->SetConnected(false);
            // False, because only the general and InterBase options were assigned for the creation
            // above.
            if (!ConnectWithOptions(false))
                FConnectionLost = true;
        } else {
            DoError("Cann't create database.");
            // The statements after it were written for the new database.
            FConnectionLost = true;
        }
        return true;
    } catch (const std::exception& e) {
        DoError(e.what());
        // Set whatever state the connection is in, unlike in the two methods above, since the new
        // database cannot be counted on.
        FConnectionLost = true;
        return false;
    }
}

}  // namespace dbc
