#pragma once

#include <QObject>

#include "platform/fb/FbTransaction.h"
#include "updater/IbDatabaseComponent.h"

namespace updater {

// The transaction component of a database component (IBTransaction1): the
// database's default transaction. A statement starts it; nothing ends it
// after a statement, so it stays open until the database disconnects and
// commits it.
class TIBTransaction : public QObject {
  public:
    TIBTransaction(QObject* owner, const QString& name, TIBDatabase& database)
        : QObject(owner), database_(database) {
        setObjectName(name);
    }

    TIBDatabase& DefaultDatabase() { return database_; }
    fb::Transaction& Handle() { return database_.Handle().DefaultTransaction(); }
    bool Active() { return Handle().Active(); }

  private:
    TIBDatabase& database_;
};

}  // namespace updater
