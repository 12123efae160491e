#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

namespace updater {
class TFRMFTP;
}

namespace demo {

// Drives the updater's main window as a user at the keyboard would: waits
// until the start-up sequence has enabled " Atualizar agora", saves a
// picture of the window, presses the button and, once the update returned,
// saves a second picture and the window's lists and log as text, then ends
// the message loop. On the way it saves a picture of the backup window once
// its backup ended and of the database update window as it reports its
// result.
class DemoDriver : public QObject {
  public:
    // `outputFolder` receives 1-before-update.png, 2-after-update.png,
    // 3-backup.png and 4-database-update.png (when the update reached the
    // database step) with, beside the last two, what their window showed
    // when pictured (3-backup.txt, 4-database-update.txt: gauges and the
    // lines each memo showed), operation-log.txt and the two lists before
    // and after the update ({before,after}-volumes.txt,
    // {before,after}-databases.txt).
    DemoDriver(QString outputFolder, int startupTimeoutSeconds);

    void Start();
    // 0 when both pictures were saved; 2 when the button was never enabled;
    // 1 when a picture could not be saved or the window went away.
    int ExitCode() const { return exitCode_; }

  private:
    enum class Phase { WaitingForStartup, Updating, Done };

    void Poll();
    bool StartupFinished();
    void PressUpdate();
    bool SaveState(updater::TFRMFTP& window, const QString& picture, const QString& stage);
    void Finish(int code);
    // The windows of the database step, while they exist.
    void SaveBackupWindow();
    void SaveDatabaseUpdateWindow();

    QString output_;
    int timeoutMs_;
    QTimer poll_;
    QTimer backupWatch_;
    QPointer<QObject> savedBackup_;  // the backup window pictured last
    bool databasePictured_ = false;
    QElapsedTimer clock_;
    qint64 enabledSinceMs_ = -1;
    Phase phase_ = Phase::WaitingForStartup;
    int exitCode_ = 1;
};

}  // namespace demo
