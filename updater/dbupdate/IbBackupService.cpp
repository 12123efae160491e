#include "updater/dbupdate/IbBackupService.h"

#include <stdexcept>

namespace updater {

TIBBackupService::TIBBackupService(QObject* owner, const QString& name)
    : QObject(owner), service_(std::make_unique<fb::Service>()) {
    setObjectName(name);
}

TIBBackupService::~TIBBackupService() = default;

bool TIBBackupService::Active() const {
    return service_->Attached();
}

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

void TIBBackupService::ServiceStart(const std::function<void(const std::string&)>& onLine) {
    if (BackupFile.size() != 1)
        throw std::runtime_error("The backup needs exactly one backup file");
    service_->Backup(DatabaseName, BackupFile.front(), Options, onLine);
}

}  // namespace updater
