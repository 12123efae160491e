#include "updater/dbupdate/DatabaseRestore.h"

#include <exception>

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbService.h"
#include "platform/fb/FbServiceRestore.h"
#include "platform/shell/Settings.h"

namespace updater {

std::string RestoreDatabase(const std::string& ip, const std::string& path,
                            const std::string& backupFile) {
    const std::string server = ip.empty() ? "127.0.0.1" : ip;
    const std::string& password = shell::Settings::Current().AdminPassword;
    try {
        fb::Service service;
        service.Attach(server, "SYSDBA", password);
        fb::RestoreFromFile(service, path, backupFile);
        service.Detach();
        fb::Attachment restored;
        restored.SetDatabaseName(server + ":" + path);
        restored.Params().Set("user_name", "SYSDBA");
        restored.Params().Set("password", password);
        restored.Connect();
        restored.Disconnect();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace updater
