#pragma once

#include <QObject>
#include <string>

#include "schema/connect/IBDatabase.h"

namespace updater {

// A Firebird database component (IBDatabase1): the schema library's database
// component, owned by a window, with a database name that is replaced before
// each use, user SYSDBA with the administrator password, dialect 3. Its
// default transaction stays open until Disconnect commits it.
class TIBDatabase : public QObject, public dbc::TIBDatabase {
  public:
    TIBDatabase(QObject* owner, const QString& name);
};

using dbc::ServerDatabaseName;

}  // namespace updater
