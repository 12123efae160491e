#include "updater/IbDatabaseComponent.h"

#include "platform/shell/Settings.h"

namespace updater {

std::string ServerDatabaseName(const std::string& name) {
    return !name.empty() && name.front() == '/' ? "127.0.0.1:" + name : name;
}

TIBDatabase::TIBDatabase(QObject* owner, const QString& name) : QObject(owner) {
    setObjectName(name);
    Params().Set("user_name", "SYSDBA");
    Params().Set("password", shell::Settings::Current().AdminPassword);
    attachment_.SetSqlDialect(3);
}

void TIBDatabase::Connect() {
    attachment_.SetDatabaseName(ServerDatabaseName(databaseName_));
    attachment_.Connect();
}

}  // namespace updater
