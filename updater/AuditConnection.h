#pragma once

#include <QObject>
#include <string>

#include "platform/fb/FbTransaction.h"
#include "schema/connect/IBDatabase.h"

namespace updater {

// The connection to an audit database (ZConnectionAuditoria): host and
// database set per audit database, user SYSDBA with the administrator
// password, character set ISO8859_1, no automatic commit, read-committed.
// Its one transaction starts with the first statement after a commit.
class TAuditConnection : public QObject {
  public:
    TAuditConnection(QObject* owner, const QString& name);

    std::string HostName;
    std::string Database;  // a path on the host's disk

    void Connect();
    void Disconnect() { database_.Disconnect(); }
    bool Connected() const { return database_.Connected(); }
    void Commit() { transaction_.Commit(); }

    fb::Attachment& Handle() { return database_.Handle(); }
    fb::Transaction& Transaction() { return transaction_; }

  private:
    dbc::TIBDatabase database_;  // the one database component of the program
    fb::Transaction transaction_;
};

}  // namespace updater
