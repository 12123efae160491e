#include "updater/AuditConnection.h"

#include "platform/shell/Settings.h"

namespace updater {

namespace {

fb::TransactionOptions ReadCommitted() {
    fb::TransactionOptions options;
    options.isolation = fb::TransactionOptions::Isolation::ReadCommitted;
    return options;
}

}  // namespace

TAuditConnection::TAuditConnection(QObject* owner, const QString& name)
    : QObject(owner), transaction_(database_.Handle(), ReadCommitted()) {
    setObjectName(name);
    database_.Params().Set("user_name", "SYSDBA");
    database_.Params().Set("password", shell::Settings::Current().AdminPassword);
    database_.Params().Set("lc_ctype", "ISO8859_1");
}

void TAuditConnection::Connect() {
    // Without a host the path is local: the component opens it through the
    // local server too.
    database_.SetDatabaseName(HostName.empty() ? Database : HostName + ":" + Database);
    database_.Connect();
}

}  // namespace updater
