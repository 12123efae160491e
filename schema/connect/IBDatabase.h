#pragma once

// Raises fb::Error (the Firebird layer's type); the connection binding turns
// it into the library's own.

#include <functional>
#include <string>

#include "platform/fb/FbAttachment.h"
#include "schema/connect/FreeNotifier.h"

namespace dbc {

// The database component that an application supplies to a Firebird
// connection: a database name, the parameter list (user_name, password,
// sql_role_name, lc_ctype), the SQL dialect, and the attachment itself.
// The updater's own database component is this class as well.
//
// A bare local path (no host) is opened through the server on 127.0.0.1:
// the embedded engine cannot open a database that the server has open.
class TIBDatabase {
  public:
    TIBDatabase() = default;
    virtual ~TIBDatabase() { FreeNotifier.Notify(); }
    TIBDatabase(const TIBDatabase&) = delete;
    TIBDatabase& operator=(const TIBDatabase&) = delete;

    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const std::string& name) { databaseName_ = name; }
    fb::DatabaseParams& Params() { return attachment_.Params(); }
    const fb::DatabaseParams& Params() const { return attachment_.Params(); }
    int SQLDialect() const { return attachment_.SqlDialect(); }
    void SetSQLDialect(int dialect) { attachment_.SetSqlDialect(dialect); }

    void Connect();
    // Commits every active transaction and detaches.
    void Disconnect() { attachment_.Disconnect(); }
    bool Connected() const { return attachment_.Connected(); }
    // Creates the database from the parameters (user and password go to the
    // server as parameters, never inside a statement) and stays attached.
    void CreateDatabase(int pageSize, const std::string& defaultCharSet);

    fb::Attachment& Handle() { return attachment_; }

    // Fired after each successful attach.
    std::function<void()> AfterConnect;
    // Objects that keep a pointer to this component register here.
    TFreeNotifier FreeNotifier;

  private:
    std::string databaseName_;
    fb::Attachment attachment_;
};

// The name under which a database is attached: a bare local path goes
// through the server on 127.0.0.1; anything else stays as given.
std::string ServerDatabaseName(const std::string& name);

}  // namespace dbc
