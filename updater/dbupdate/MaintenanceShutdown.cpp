/*
 * Reads who is attached to a Firebird database and switches its shutdown mode, logged in as SYSDBA
 * with the password from the current settings. The mode changes each open a service manager
 * connection of their own, while the reading goes through a normal database attachment.
 */
#include "updater/dbupdate/MaintenanceShutdown.h"

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbService.h"
#include "platform/fb/FbServiceProperties.h"
#include "platform/fb/FbStatement.h"
#include "platform/shell/Settings.h"

namespace updater {

namespace {

// When the action throws, Detach is skipped and the exception reaches the caller; the local
// service object is destroyed on the way.
template <class Action>
void WithService(const std::string& ip, Action&& action) {
    fb::Service service;
    AttachAsAdmin(service, ip);
    action(service);
    service.Detach();
}

}  // namespace

std::string ServerAddress(const std::string& ip) {
    return ip.empty() ? "127.0.0.1" : ip;
}

void AttachAsAdmin(fb::Service& service, const std::string& ip) {
    service.Attach(ServerAddress(ip), "SYSDBA", shell::Settings::Current().AdminPassword);
}

fb::Attachment& LoginAsAdmin(fb::Attachment& db, const std::string& ip, const std::string& path) {
    db.SetDatabaseName(ServerAddress(ip) + ":" + path);
    db.Params().Set("user_name", "SYSDBA");
    db.Params().Set("password", shell::Settings::Current().AdminPassword);
    return db;
}

TDatabaseUse ReadDatabaseUse(const std::string& ip, const std::string& path) {
    fb::Attachment db;
    LoginAsAdmin(db, ip, path).Connect();
    TDatabaseUse use;
    {
        // The inner block ends this statement before the next one is prepared.
        fb::Statement mode(db);
        mode.Prepare("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE");
        mode.Open();
        // 2: single-user maintenance (isc_spb_prp_sm_single).
        use.SingleUser = mode.Fetch() && mode.Fields(0).AsString() == "2";
    }
    fb::Statement others(db);
    // The asking connection is left out by its id and the server's own attachments by the system
    // flag. COALESCE turns a null address or program into an empty text. The list is a snapshot:
    // somebody may attach right after it was taken, so an empty one does not keep anybody out.
    others.Prepare(
        "SELECT TRIM(MON$USER), COALESCE(TRIM(MON$REMOTE_ADDRESS), ''), "
        "COALESCE(TRIM(MON$REMOTE_PROCESS), '') FROM MON$ATTACHMENTS "
        "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0 "
        "ORDER BY MON$ATTACHMENT_ID");
    others.Open();
    while (others.Fetch())
        use.Others.push_back({others.Fields(0).AsString(), others.Fields(1).AsString(),
                              others.Fields(2).AsString()});
    db.Disconnect();
    return use;
}

std::string DescribeAttachment(const TOtherAttachment& a) {
    return "USUARIO [" + a.User + "] ENDERECO [" + a.Address + "] PROGRAMA [" + a.Program + "]";
}

void ShutDownForUpdate(const std::string& ip, const std::string& path) {
    WithService(ip, [&](fb::Service& service) {
        fb::ShutdownDatabase(service, path, fb::ShutdownMode::Single);
    });
}

// Full mode lets no attachment in, not even one of SYSDBA, unlike the single mode above. Until the
// database is online again it can only be reached through the service manager.
void ShutDownForReplacement(const std::string& ip, const std::string& path) {
    WithService(ip, [&](fb::Service& service) {
        fb::ShutdownDatabase(service, path, fb::ShutdownMode::Full);
    });
}

void BringOnline(const std::string& ip, const std::string& path) {
    WithService(ip, [&](fb::Service& service) { fb::BringDatabaseOnline(service, path); });
}

}  // namespace updater
