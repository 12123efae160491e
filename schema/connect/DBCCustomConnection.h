#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "schema/connect/DBCCapabilities.h"
#include "schema/connect/DBCQuery.h"
#include "schema/connect/FreeNotifier.h"
#include "schema/model/ASAOptions.h"
#include "schema/model/ASEOptions.h"
#include "schema/model/ConnectionOptions.h"
#include "schema/model/Events.h"
#include "schema/model/IBServerOptions.h"
#include "schema/model/MSSQLOptions.h"
#include "schema/model/MySQLOptions.h"
#include "schema/model/OtherServerOptions.h"
#include "schema/model/Persistent.h"

namespace dbc {

using TNotifyEvent = std::function<void(TObject* Sender)>;

// The only way the schema library reaches a database: the settings of every
// server kind, connect and disconnect with their events, queries and
// transactions. Bindings override what their server supports; the base
// answers as a connection that never connects.
class TDBCCustomConnection : public TPersistent {
  public:
    TDBCCustomConnection() = default;
    ~TDBCCustomConnection() override { FreeNotifier.Notify(); }
    std::string ClassName() const override { return "TDBCCustomConnection"; }

    std::string Name;  // the component name, for error texts

    TDatabaseType DatabaseType() const { return FDatabaseType; }
    std::uint8_t ConnectionType() const { return FConnectionType; }

    TConnectionOptions ConnectionOptions;
    TIBEngineOptions IBServerOptions;
    TMSSQLServerOptions MSSQLServerOptions;
    TMySQLServerOptions MySQLServerOptions;
    TASAServerOptions ASAServerOptions;
    TASEServerOptions ASEServerOptions;
    TOracleServerOptions OracleServerOptions;
    TPGSQLServerOptions PGSQLServerOptions;
    TDB2ServerOptions DB2ServerOptions;

    TNotifyEvent OnBeforeConnect;
    TNotifyEvent OnAfterConnect;
    TNotifyEvent OnBeforeDisconnect;
    TNotifyEvent OnAfterDisconnect;
    TErrorMessageEvent OnErrorMessage;
    TLogNextLineEvent OnLogNextLine;  // session statements the connection runs itself

    // Objects that keep a pointer to this connection register here.
    TFreeNotifier FreeNotifier;

    // Virtual operations, in slot order.
    virtual void SetDatabaseType(TDatabaseType value) { FDatabaseType = value; }
    virtual void SetConnectionType(std::uint8_t value) { FConnectionType = value; }
    // What the binding can do; none in the base.
    virtual TDBCCapabilities Capabilities() const { return {}; }
    // What the connected server accepts; none while not connected.
    virtual TDBCServerCapabilities ServerCapabilities() { return {}; }
    virtual bool GetConnected() { return false; }
    virtual void SetConnected(bool /*value*/) {}
    virtual void DoBeforeConnect();
    virtual void DoBeforeDisconnect();
    virtual void DoAfterConnect();
    virtual void DoAfterDisconnect();
    // The caller owns the query; none in the base.
    virtual std::unique_ptr<TDBCQuery> CreateQuery() { return nullptr; }
    virtual void StartTransaction() {}
    virtual void Commit() {}
    virtual void Rollback() {}
    virtual bool InTransaction() { return false; }
    virtual bool CreateDatabase();
    virtual void ReconnectWithCharset(const std::string& /*charSet*/) {}
    // Reading only: transactions started from now on are read-only (an
    // extraction reads everything in one read-only snapshot).
    virtual void SetReadOnly(bool value) { FReadOnly = value; }
    bool ReadOnly() const { return FReadOnly; }
    // To OnErrorMessage; without a handler to the library's error hook,
    // never a window.
    virtual void DoError(const std::string& text);
    virtual std::string ServerInfo();

    // Copies both type bytes and the nine option objects.
    void Assign(const TPersistent& Source) override;
    void AssignTo(TPersistent& Dest) const override;

    // The database name with host, port or protocol prefix, for InterBase.
    std::string FullDatabaseName() const;

  private:
    static void Copy(const TDBCCustomConnection& from, TDBCCustomConnection& to);

    TDatabaseType FDatabaseType = TDatabaseType::dbAbstract;
    std::uint8_t FConnectionType = 0;
    bool FReadOnly = false;
};

}  // namespace dbc
