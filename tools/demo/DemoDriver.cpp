#include "tools/demo/DemoDriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <cstdio>

#include "platform/ui/Button.h"
#include "platform/ui/DataSet.h"
#include "platform/ui/Field.h"
#include "platform/ui/Memo.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timer.h"
#include "updater/MainWindow.h"
#include "updater/dbupdate/BackupWindow.h"
#include "updater/dbupdate/DatabaseUpdateWindow.h"
#include "updater/dbupdate/MainWindowLink.h"

namespace demo {

namespace {

// How long the button must stay enabled, with both start-up timers idle,
// before the sequence counts as finished when the status bar stays empty.
constexpr qint64 kSettleMs = 5000;

void Say(const QString& text) {
    std::printf("driver: %s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

bool WriteText(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    file.write(text.toUtf8());
    return file.flush();
}

// One line of field names, then one line per row, values between " | ".
QString TableText(ui::TClientDataSet& dataSet) {
    QStringList lines;
    QStringList names;
    for (int f = 0; f < dataSet.FieldCount(); ++f)
        names << ui::ToQString(dataSet.Fields(f).FieldName());
    lines << names.join(QStringLiteral(" | "));
    if (!dataSet.Active())
        return lines.join(QLatin1Char('\n')) + QStringLiteral("\n(not open)\n");
    for (int row = 0; row < dataSet.RecordCount(); ++row) {
        QStringList values;
        for (int f = 0; f < dataSet.FieldCount(); ++f)
            values << ui::ToQString(dataSet.Value(row, f).value_or(std::string()));
        lines << values.join(QStringLiteral(" | "));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// A heading line, then the lines a memo shows (not those it holds).
QString ShownLines(const QString& name, const QPlainTextEdit& memo) {
    const QString text = memo.toPlainText();
    return QStringLiteral("=== %1 ===\n").arg(name) + text + (text.isEmpty() ? "" : "\n");
}

}  // namespace

DemoDriver::DemoDriver(QString outputFolder, int startupTimeoutSeconds)
    : output_(std::move(outputFolder)), timeoutMs_(startupTimeoutSeconds * 1000) {
    poll_.setInterval(250);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
    // The backup window runs its own modal loop, where this timer fires.
    backupWatch_.setInterval(100);
    connect(&backupWatch_, &QTimer::timeout, this, [this] { SaveBackupWindow(); });
}

void DemoDriver::Start() {
    QDir().mkpath(output_);
    clock_.start();
    Say(QStringLiteral("waiting for the start-up sequence to enable \" Atualizar agora\""));
    poll_.start();
}

// The handlers pump messages while they download, so this may run inside
// one of them; the phase keeps it from pressing twice.
void DemoDriver::Poll() {
    if (phase_ != Phase::WaitingForStartup)
        return;
    if (!updater::FRMFTP) {
        Say(QStringLiteral("the main window closed before the update"));
        Finish(1);
        return;
    }
    if (StartupFinished()) {
        PressUpdate();
        return;
    }
    if (clock_.elapsed() > timeoutMs_) {
        Say(QStringLiteral("the start-up sequence did not enable the button within %1 s")
                .arg(timeoutMs_ / 1000));
        SaveState(*updater::FRMFTP, QStringLiteral("1-before-update.png"),
                  QStringLiteral("before"));
        Finish(2);
    }
}

// The second timer enables the button halfway through its work and sets the
// status bar last; both timers are idle once it is done.
bool DemoDriver::StartupFinished() {
    updater::TFRMFTP& window = *updater::FRMFTP;
    const bool idle = window.BtnAtualizaGeral->isEnabled() && !window.timerinicio->Enabled() &&
                      !window.TIMERSEQUENCIACREATE->Enabled();
    if (!idle) {
        enabledSinceMs_ = -1;
        return false;
    }
    if (enabledSinceMs_ < 0)
        enabledSinceMs_ = clock_.elapsed();
    return !window.StatusBar1->PanelText(0).isEmpty() ||
           clock_.elapsed() - enabledSinceMs_ >= kSettleMs;
}

void DemoDriver::PressUpdate() {
    phase_ = Phase::Updating;
    Say(QStringLiteral("start-up sequence done after %1 s")
            .arg(clock_.elapsed() / 1000.0, 0, 'f', 1));
    // The update ends by asking the application to terminate, which closes
    // the main window (and clears FRMFTP); the window itself lives on until
    // the message loop ends.
    const QPointer<updater::TFRMFTP> window = updater::FRMFTP;
    SaveState(*window, QStringLiteral("1-before-update.png"), QStringLiteral("before"));
    // The update window is freed as soon as its run ends; its last log line
    // in the main window is the moment to picture it.
    updater::SetMainWindowLog([this, window](const std::string& message) {
        if (window)
            window->Log(message);
        SaveDatabaseUpdateWindow();
    });
    backupWatch_.start();
    Say(QStringLiteral("pressing \" Atualizar agora\""));
    const qint64 pressed = clock_.elapsed();
    // As the user's click: the handler runs under the window layer's guard.
    window->BtnAtualizaGeral->click();
    Say(QStringLiteral("the update returned after %1 s")
            .arg((clock_.elapsed() - pressed) / 1000.0, 0, 'f', 1));
    if (!window) {
        Say(QStringLiteral("the main window is gone; no picture after the update"));
        Finish(1);
        return;
    }
    const bool saved =
        SaveState(*window, QStringLiteral("2-after-update.png"), QStringLiteral("after"));
    Finish(saved ? 0 : 1);
}

// The window as it is drawn now, and its two lists as text.
bool DemoDriver::SaveState(updater::TFRMFTP& window, const QString& picture, const QString& stage) {
    const QDir folder(output_);
    const QString path = folder.filePath(picture);
    const bool saved = window.grab().save(path, "PNG");
    Say(saved ? QStringLiteral("saved %1").arg(path)
              : QStringLiteral("could not save %1").arg(path));
    WriteText(folder.filePath(stage + QStringLiteral("-volumes.txt")), TableText(*window.CDS));
    WriteText(folder.filePath(stage + QStringLiteral("-databases.txt")),
              TableText(*window.ClientDataSet1));
    WriteText(folder.filePath(QStringLiteral("operation-log.txt")), window.ReceiveServidor->Text());
    return saved;
}

// Once the backup ended, well or not; the window closes a second after a
// good one.
void DemoDriver::SaveBackupWindow() {
    updater::TFrmBackupInterno* backup = updater::FrmBackupInterno;
    if (!backup || savedBackup_ == static_cast<QObject*>(backup) || !backup->isVisible())
        return;
    const QStringList lines = backup->Memo1->Lines();
    if (!lines.contains(QStringLiteral("Backup concluído.")) &&
        !lines.contains(QStringLiteral("Ocorreu um erro inesperado. O backup não foi concluído.")))
        return;
    savedBackup_ = backup;
    backup->Memo1->Flush();
    const QDir folder(output_);
    const QString path = folder.filePath(QStringLiteral("3-backup.png"));
    const bool saved = backup->grab().save(path, "PNG") &&
                       WriteText(folder.filePath(QStringLiteral("3-backup.txt")),
                                 ShownLines(QStringLiteral("Memo1"), *backup->Memo1));
    Say(saved ? QStringLiteral("saved %1").arg(path)
              : QStringLiteral("could not save %1").arg(path));
}

// Each time the run logs in the main window; the last picture shows the
// window as it reported its result, its change script and its log. Beside it
// goes what the window showed then, which the demo's check reads.
void DemoDriver::SaveDatabaseUpdateWindow() {
    updater::TFrmAtualizadorBanco_IBX* window = updater::FrmAtualizadorBanco_IBX;
    if (!window || !window->isVisible())
        return;
    // The logs show their lines once per frame; no frame comes before the
    // window goes, so what waits is shown now.
    window->MemoExtr->Flush();
    window->Erros->Flush();
    const QDir folder(output_);
    const QString path = folder.filePath(QStringLiteral("4-database-update.png"));
    const QString shown = QStringLiteral("Gauge1: %1\nGauge2: %2\n")
                              .arg(window->Gauge1->text(), window->Gauge2->text()) +
                          ShownLines(QStringLiteral("MemoResult"), *window->MemoResult) +
                          ShownLines(QStringLiteral("MemoExtr"), *window->MemoExtr) +
                          ShownLines(QStringLiteral("Erros"), *window->Erros);
    if (!window->grab().save(path, "PNG") ||
        !WriteText(folder.filePath(QStringLiteral("4-database-update.txt")), shown)) {
        Say(QStringLiteral("could not save %1").arg(path));
        return;
    }
    if (!databasePictured_)
        Say(QStringLiteral("saving %1 as the database update runs").arg(path));
    databasePictured_ = true;
}

void DemoDriver::Finish(int code) {
    phase_ = Phase::Done;
    poll_.stop();
    backupWatch_.stop();
    exitCode_ = code;
    QCoreApplication::quit();
}

}  // namespace demo
