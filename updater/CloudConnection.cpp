/*
 * Copies host and password from the settings once, at construction, and forwards every statement
 * to the MySQL client connection it owns.
 */
#include "updater/CloudConnection.h"

#include "platform/shell/Settings.h"

namespace updater {

TCloudConnection::TCloudConnection(QObject* owner, const QString& name) : QObject(owner) {
    setObjectName(name);
    const shell::Settings& settings = shell::Settings::Current();
    HostName = settings.CloudHost;
    Password = settings.CloudPassword;
}

void TCloudConnection::Connect() {
    // Filled anew on each call, so a changed public field counts from the next Connect.
    mysql::ConnectParams params;
    params.host = HostName;
    params.port = Port;
    params.database = Database;
    params.user = User;
    params.password = Password;
    connection_.Connect(params);
}

void TCloudConnection::Disconnect() {
    connection_.Disconnect();
}

mysql::Result TCloudConnection::Query(const std::string& sql) {
    return connection_.Query(sql);
}

}  // namespace updater
