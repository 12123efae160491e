/*
 * Sets login and SQL dialect once, in the constructor, with the password taken from the settings
 * as they are then.
 */
#include "updater/IbDatabaseComponent.h"

#include "platform/shell/Settings.h"

namespace updater {

TIBDatabase::TIBDatabase(QObject* owner, const QString& name) : QObject(owner) {
    setObjectName(name);
    Params().Set("user_name", "SYSDBA");
    Params().Set("password", shell::Settings::Current().AdminPassword);
    SetSQLDialect(3);
}

}  // namespace updater
