#pragma once

#include <memory>

#include "platform/ui/DataModule.h"

namespace dbc {
class TIBDatabase;
class TDBCConnectionIBX;
}  // namespace dbc

namespace updater {

// The data module (DataMdIbx) with the two database connections of a
// structure comparison: the master side (DBCConnection1 on IBDatabase1) and
// the target side (DBCConnection2 on IBDatabase2). Each connect takes the
// database name, user and password from the database update window, so it
// may be opened only while that window exists.
class TDataMdIbx : public ui::TDataModule {
  public:
    TDataMdIbx();
    ~TDataMdIbx() override;

    // Components, named as in the module; owned by it. The databases are
    // declared first so the connections, which refer to them, go first.
    std::unique_ptr<dbc::TIBDatabase> IBDatabase1;
    std::unique_ptr<dbc::TIBDatabase> IBDatabase2;
    std::unique_ptr<dbc::TDBCConnectionIBX> DBCConnection1;
    std::unique_ptr<dbc::TDBCConnectionIBX> DBCConnection2;

    void DBCConnection1BeforeConnect();
    // Also asks for the login when the window's user or password is empty.
    void DBCConnection2BeforeConnect();

    // True when IBDatabase2 asked for a login at its last connect.
    bool IBDatabase2LoginPrompt = false;
};

extern TDataMdIbx* DataMdIbx;

}  // namespace updater
