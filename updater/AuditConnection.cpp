#include "updater/AuditConnection.h"

#include "platform/shell/Settings.h"
#include "updater/IbDatabaseComponent.h"

namespace updater {

namespace {

fb::TransactionOptions ReadCommitted() {
    fb::TransactionOptions options;
    options.isolation = fb::TransactionOptions::Isolation::ReadCommitted;
    return options;
}

}  // namespace

TAuditConnection::TAuditConnection(QObject* owner, const QString& name)
    : QObject(owner), transaction_(attachment_, ReadCommitted()) {
    setObjectName(name);
    attachment_.Params().Set("user_name", "SYSDBA");
    attachment_.Params().Set("password", shell::Settings::Current().AdminPassword);
    attachment_.Params().Set("lc_ctype", "ISO8859_1");
}

void TAuditConnection::Connect() {
    // Without a host the path is local: open it through the local server too.
    attachment_.SetDatabaseName(HostName.empty() ? ServerDatabaseName(Database)
                                                 : HostName + ":" + Database);
    attachment_.Connect();
}

}  // namespace updater
