#pragma once

#include <QObject>
#include <string>

#include "platform/fb/FbAttachment.h"

namespace updater {

// A Firebird database component (IBDatabase1): a database name that is
// replaced before each use, user SYSDBA with the administrator password,
// dialect 3. Its default transaction stays open until Disconnect commits it.
//
// A bare local path (no host) is opened through the server on 127.0.0.1:
// the embedded engine cannot open a database that the server has open.
class TIBDatabase : public QObject {
  public:
    TIBDatabase(QObject* owner, const QString& name);

    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const std::string& name) { databaseName_ = name; }
    fb::DatabaseParams& Params() { return attachment_.Params(); }

    void Connect();
    void Disconnect() { attachment_.Disconnect(); }
    bool Connected() const { return attachment_.Connected(); }

    fb::Attachment& Handle() { return attachment_; }

  private:
    std::string databaseName_;
    fb::Attachment attachment_;
};

// The name under which a database is attached: a bare local path goes
// through the server on 127.0.0.1; anything else stays as given.
std::string ServerDatabaseName(const std::string& name);

}  // namespace updater
