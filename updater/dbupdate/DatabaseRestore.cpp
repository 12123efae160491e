#include "updater/dbupdate/DatabaseRestore.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbService.h"
#include "platform/fb/FbServiceRestore.h"
#include "updater/dbupdate/MaintenanceShutdown.h"

namespace updater {

namespace {

namespace fs = std::filesystem;

// The server runs on this computer and the database's folder is visible
// here: the restored file can be moved into place by a rename.
bool IsLocalFile(const std::string& ip, const std::string& path) {
    const std::string server = ServerAddress(ip);
    const std::string host = server.substr(0, server.find('/'));
    std::error_code ec;
    return (host == "127.0.0.1" || host == "localhost" || host == "::1") &&
           fs::is_regular_file(path, ec);
}

void Restore(const std::string& ip, const std::string& path, const std::string& backupFile) {
    fb::Service service;
    AttachAsAdmin(service, ip);
    fb::RestoreFromFile(service, path, backupFile);
    service.Detach();
    fb::Attachment restored;
    LoginAsAdmin(restored, ip, path).Connect();
    restored.Disconnect();
}

}  // namespace

std::string RestoreSidePath(const std::string& path) {
    return path + ".RESTAURANDO";
}

std::string RestoreDatabase(const std::string& ip, const std::string& path,
                            const std::string& backupFile) {
    const std::string side = RestoreSidePath(path);
    const bool local = IsLocalFile(ip, path);
    try {
        Restore(ip, side, backupFile);
        if (local) {
            // Nobody can be attached to the old file once it is shut down
            // in full: the server has let go of it, and the rename puts the
            // restored file, online, in its place in one step.
            ShutDownForReplacement(ip, path);
            fs::rename(side, path);
        } else {
            // A server elsewhere: its files cannot be renamed from here. The
            // backup proved whole in the new file, which goes; the restore
            // then replaces the database itself.
            fb::Attachment restored;
            LoginAsAdmin(restored, ip, side).Connect();
            restored.DropDatabase();
            Restore(ip, path, backupFile);
        }
    } catch (const std::exception& e) {
        // What the server left of the new file goes; the database is as it
        // was (shut down when the rename failed: the run brings it online).
        if (local) {
            std::error_code ec;
            fs::remove(side, ec);
        }
        return e.what();
    }
    return {};
}

}  // namespace updater
