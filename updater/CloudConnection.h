#pragma once

#include <QObject>
#include <string>

#include "platform/mysql/MySqlConnection.h"

namespace updater {

// The connection to the cloud database (ZOnLine): a MySQL server with the
// fixed port, database and user of the cloud, host and password from the
// settings.
class TCloudConnection : public QObject {
  public:
    TCloudConnection(QObject* owner, const QString& name);

    std::string HostName;
    unsigned Port = 57306;
    std::string Database = "travendel";
    std::string User = "usuario";
    std::string Password;

    void Connect();  // raises mysql::Error with the server's text
    void Disconnect();
    bool Connected() const { return connection_.Connected(); }
    mysql::Result Query(const std::string& sql);

  private:
    mysql::Connection connection_;
};

}  // namespace updater
