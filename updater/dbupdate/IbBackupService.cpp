/*
 * Streams one database backup from a Firebird service manager into a file that this program
 * writes. The caller fills the public settings, then calls Attach, ServiceStart and Detach, which
 * share one service object; ServiceStart itself neither attaches nor detaches.
 */
#include "updater/dbupdate/IbBackupService.h"

#include <stdexcept>

#include "updater/dbupdate/BackupFileWriter.h"

namespace updater {

TIBBackupService::TIBBackupService(QObject* owner, const QString& name)
    : QObject(owner), service_(std::make_unique<fb::Service>()) {
    setObjectName(name);
}

TIBBackupService::~TIBBackupService() = default;

bool TIBBackupService::Active() const {
    return service_->Attached();
}

// The first line that starts with the name and "=" wins, compared with regard to case:
// "user_name=SYSDBA" gives "SYSDBA". A missing name and an empty value both come back as an empty
// string.
std::string TIBBackupService::Param(const std::string& name) const {
    const std::string prefix = name + "=";
    for (const std::string& line : Params)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return line.substr(prefix.size());
    return {};
}

void TIBBackupService::Attach() {
    service_->Attach(ServerName, Param("user_name"), Param("password"));
}

void TIBBackupService::Detach() {
    service_->Detach();
}

void TIBBackupService::ServiceStart(const std::function<void(std::size_t)>& onReceived) {
    if (BackupFile.size() != 1)
        throw std::runtime_error("The backup needs exactly one backup file");
    // The file is made before the service starts: a folder that cannot take
    // it costs the server nothing.
    BackupFileWriter file(BackupFile.front());
    service_->BackupToStream(DatabaseName, Options, [&](const char* data, std::size_t size) {
        file.Write(data, size);
        if (onReceived)
            onReceived(file.Written());
    });
    // Reached only when the stream ended without an exception; one thrown by the server call, the
    // write or the callback skips it.
    file.Finish();
}

}  // namespace updater
