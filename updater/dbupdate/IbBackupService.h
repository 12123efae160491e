#pragma once

#include <QObject>
#include <cstddef>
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
    std::vector<std::string> BackupFile;  // the backup's file, written by this program (one)
    // "name=value" lines; user_name and password are used.
    std::vector<std::string> Params;
    // With the verbosity, which the streamed backup cannot ask of the
    // server: the caller shows the progress instead.
    fb::BackupOptions Options;

    bool Active() const;
    // Attaches to the server's service manager with the user and password of
    // Params.
    void Attach();
    void Detach();
    // Runs the backup to its end with the backup file streamed to this
    // program, which writes it as BackupFile: the server writes nothing.
    // `onReceived` gets the bytes received so far after each piece. The file
    // exists only when the stream ended cleanly and the file was flushed and
    // closed; any failure removes it and raises (the server's text, or the
    // file's).
    void ServiceStart(const std::function<void(std::size_t received)>& onReceived);

  private:
    std::string Param(const std::string& name) const;

    std::unique_ptr<fb::Service> service_;
};

}  // namespace updater
