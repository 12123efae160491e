#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/fb/FbService.h"

namespace updater {

// The backup service component (IBBackupService1 of the backup window): the
// settings of one backup through a server's service manager, reached over
// TCP, never with a login prompt.
class TIBBackupService : public QObject {
  public:
    TIBBackupService(QObject* owner, const QString& name);
    ~TIBBackupService() override;

    std::string ServerName;               // host or address, optionally "host/port"
    std::string DatabaseName;             // the database's path on that server
    std::vector<std::string> BackupFile;  // the backup's file on the server (one)
    // "name=value" lines; user_name and password are used.
    std::vector<std::string> Params;
    fb::BackupOptions Options;  // with the verbosity

    bool Active() const;
    // Attaches to the server's service manager with the user and password of
    // Params.
    void Attach();
    void Detach();
    // Runs the backup to its end; each line of the service's output goes to
    // `onLine` as it arrives. A failure of the backup raises with the
    // server's text.
    void ServiceStart(const std::function<void(const std::string& line)>& onLine);

  private:
    std::string Param(const std::string& name) const;

    std::unique_ptr<fb::Service> service_;
};

}  // namespace updater
