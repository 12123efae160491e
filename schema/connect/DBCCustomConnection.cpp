/*
 * Gives the connection behaviour that the bindings share: firing events, running session
 * statements after connecting, reporting errors, describing the server and copying settings. A
 * binding calls the Do methods around its own connect and disconnect, and DoAfterConnect then
 * works through the virtual GetConnected and CreateQuery, so it must run once the connection is
 * open. Errors reported here go through DoError to the connection's handler or the library's hook.
 * ServerInfo and FullDatabaseName take their form from the database type and the option objects.
 */
#include "schema/connect/DBCCustomConnection.h"

#include <cmath>
#include <exception>

#include "platform/text/AsciiCase.h"
#include "schema/connect/OtherServerInfo.h"
#include "schema/model/ErrorHook.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

void TDBCCustomConnection::DoBeforeConnect() {
    if (OnBeforeConnect)
        OnBeforeConnect(this);
}

void TDBCCustomConnection::DoBeforeDisconnect() {
    if (OnBeforeDisconnect)
        OnBeforeDisconnect(this);
}

// Session settings of the servers that need them, then the event.
void TDBCCustomConnection::DoAfterConnect() {
    if (FDatabaseType == TDatabaseType::dbMySQL && GetConnected() &&
        (!MySQLServerOptions.CharSet.empty() || !MySQLServerOptions.Names.empty())) {
        // CreateQuery may return null, as it does in the base, so both the query and its text are
        // tested before use.
        if (std::unique_ptr<TDBCQuery> q = CreateQuery();
            q && q->SQL() && !MySQLServerOptions.CharSet.empty()) {
            const std::string sql = "SET CHARACTER SET " + MySQLServerOptions.CharSet;
            if (OnLogNextLine)
                OnLogNextLine(this, sql);
            q->SQL()->SetText(sql);
            // A failure here is not caught: it leaves the method before OnAfterConnect fires,
            // unlike the Oracle statement below.
            q->ExecSQL();
        }
    }
    if (FDatabaseType == TDatabaseType::dbOracle && GetConnected() &&
        !ConnectionOptions.DatabaseName.empty() &&
        ConnectionOptions.DatabaseName != ConnectionOptions.HostName) {
        // Upper-cased so that "system" and "System" are recognised too; for other users the
        // session keeps its own schema.
        const std::string user = text::UpperAscii(ConnectionOptions.UserName);
        if (user == "SYSTEM" || user == "SYS") {
            if (std::unique_ptr<TDBCQuery> q = CreateQuery(); q && q->SQL()) {
                q->SQL()->SetText("ALTER SESSION SET CURRENT_SCHEMA = " +
                                  ConnectionOptions.DatabaseName);
                try {
                    q->ExecSQL();
                } catch (const std::exception& e) {
                    // Reported together with the statement and not raised, so the connection stays
                    // usable and OnAfterConnect still fires.
                    DoError(q->SQL()->Text() + CRLF + e.what());
                }
            }
        }
    }
    if (OnAfterConnect)
        OnAfterConnect(this);
}

void TDBCCustomConnection::DoAfterDisconnect() {
    if (OnAfterDisconnect)
        OnAfterDisconnect(this);
}

bool TDBCCustomConnection::CreateDatabase() {
    DoError("CREATE DATABASE not implemented (" + ClassName() + ").");
    return false;
}

// The connection's own handler wins over the global hook; with neither set the message is dropped.
void TDBCCustomConnection::DoError(const std::string& text) {
    if (OnErrorMessage)
        OnErrorMessage(this, text);
    else if (ErrorHook)
        ErrorHook(text);
}

std::string TDBCCustomConnection::ServerInfo() {
    if (!GetConnected())
        return {};
    if (FDatabaseType != TDatabaseType::dbInterBase)
        return OtherServerInfo(*this);
    // The InterBase/Firebird binding fills the record when it connects.
    const TIBDatabaseOptions& db = IBServerOptions.DatabaseOptions();
    // An empty version text means the record was not filled, so there is nothing to describe.
    if (db.ServerVersionText.empty())
        return {};
    std::string text = db.ServerVersionText;
    if (!db.ImplementationText.empty())
        text += " (" + db.ImplementationText + ")";
    text += CRLF;
    if (!ConnectionOptions.ClientLibrary.empty())
        text += "Client library: " + ConnectionOptions.ClientLibrary + CRLF;
    text += "Database name : " + ConnectionOptions.DatabaseName + CRLF;
    if (!IBServerOptions.DBCharSet().empty())
        text += "Character set : " + IBServerOptions.DBCharSet() + CRLF;
    text += "ODS version   : " + std::to_string(db.ODSMajorVersion) + "." +
            std::to_string(db.ODSMinorVersion) + CRLF;
    text += "SQL Dialect   : " + std::to_string(db.DBSQLDialect) + CRLF;
    text += "Sweep interval: " + std::to_string(db.SweepInterval) + CRLF;
    text += "Page size     : " + std::to_string(db.PageSize) + CRLF;
    text += std::string("Read-only     : ") + (db.ReadOnly ? "True" : "False") + CRLF;
    text += std::string("Forced writes : ") + (db.ForcedWrites ? "On" : "Off") + CRLF;
    // Computed in floating point so that a large cache cannot overflow an integer product: 2048
    // buffers of 8192 bytes give 16384 Kb.
    const long long kb = std::llround(static_cast<double>(db.NumBuffers) * db.PageSize / 1024.0);
    text += "Buffers       : " + std::to_string(db.NumBuffers) + " pages (" + std::to_string(kb) +
            " Kb)" + CRLF;
    return text;
}

// The setters are virtual, so an override in the target sees the new types. The name, the event
// handlers, the read-only flag and the open or closed state of the target stay as they are.
void TDBCCustomConnection::Copy(const TDBCCustomConnection& from, TDBCCustomConnection& to) {
    to.SetConnectionType(from.FConnectionType);
    to.SetDatabaseType(from.FDatabaseType);
    to.ConnectionOptions.Assign(from.ConnectionOptions);
    to.IBServerOptions.Assign(from.IBServerOptions);
    to.MSSQLServerOptions.Assign(from.MSSQLServerOptions);
    to.MySQLServerOptions.Assign(from.MySQLServerOptions);
    to.ASAServerOptions.Assign(from.ASAServerOptions);
    to.ASEServerOptions.Assign(from.ASEServerOptions);
    to.OracleServerOptions.Assign(from.OracleServerOptions);
    to.PGSQLServerOptions.Assign(from.PGSQLServerOptions);
    to.DB2ServerOptions.Assign(from.DB2ServerOptions);
}

void TDBCCustomConnection::Assign(const TPersistent& Source) {
    // A source of another class goes to TPersistent, and assigning a connection to itself does
    // nothing.
    if (auto* from = dynamic_cast<const TDBCCustomConnection*>(&Source)) {
        if (from != this)
            Copy(*from, *this);
        return;
    }
    TPersistent::Assign(Source);
}

void TDBCCustomConnection::AssignTo(TPersistent& Dest) const {
    if (auto* to = dynamic_cast<TDBCCustomConnection*>(&Dest)) {
        if (to != this)
            Copy(*this, *to);
        return;
    }
    TPersistent::AssignTo(Dest);
}

std::string TDBCCustomConnection::FullDatabaseName() const {
    const TConnectionOptions& o = ConnectionOptions;
    // Without a host the database is local and its name goes out unchanged.
    if (FDatabaseType != TDatabaseType::dbInterBase || o.HostName.empty())
        return o.DatabaseName;
    // For host srv and database /data/a.fdb, SPX gives srv@/data/a.fdb; the default case gives
    // srv/3050:/data/a.fdb with port 3050 and srv:/data/a.fdb with port 0. The port is not used
    // for SPX and named pipes.
    switch (o.Protocol) {
        case TDBCProtocol::ptSPX:
            return o.HostName + "@" + o.DatabaseName;
        case TDBCProtocol::ptNamedPipe:
            return "\\\\" + o.HostName + "\\" + o.DatabaseName;
        default:
            if (o.Port != 0)
                return o.HostName + "/" + std::to_string(o.Port) + ":" + o.DatabaseName;
            return o.HostName + ":" + o.DatabaseName;
    }
}

}  // namespace dbc
