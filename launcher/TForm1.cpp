#include "launcher/TForm1.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMovie>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <exception>
#include <string>
#include <vector>

#include "platform/shell/FileOperations.h"
#include "platform/shell/InstallPaths.h"
#include "platform/shell/NoCasePath.h"
#include "platform/shell/Process.h"
#include "updater/routines/CreateShortcut.h"
#include "updater/routines/FileRoutines.h"

namespace {

const char* const kShortcutName = "Travendel Software";
const char* const kLauncher = "TRAVENDEL.EXE";
const char* const kMainExecutable = "TRAVENDELSOFT.EXE";
const char* const kPendingExecutable = "TRAVENDELSOFT.099";
// Where older updaters parked the main executable for their lock test.
const char* const kLockTestName = "TESTEATUA.EXE";

// A failed delete, move or start is not reported.
template <typename Step>
void Quietly(Step step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("Form1");
    setWindowTitle("Run - Travendelsoft 1.0");
    setFixedSize(619, 103);

    Panel1 = new QLabel("Aguarde, carregando o sistema", this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(9, 15, 601, 73);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    QFont font("Tahoma");
    font.setPixelSize(16);
    Panel1->setFont(font);
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    Panel1->setPalette(palette);

    RxGIFAnimator1 = new QLabel(Panel1);
    RxGIFAnimator1->setObjectName("RxGIFAnimator1");
    RxGIFAnimator1->setGeometry(16, 48, 569, 19);
    RxGIFAnimator1->setScaledContents(true);
    movie_ = new QMovie(":/launcher/splash.gif", QByteArray(), this);
    RxGIFAnimator1->setMovie(movie_);
    movie_->start();

    TimerInicia = new QTimer(this);
    TimerInicia->setObjectName("TimerInicia");
    TimerInicia->setInterval(4000);
    connect(TimerInicia, &QTimer::timeout, this, [this] { Guarded(&TForm1::TimerIniciaTimer); });
    TimerFecha = new QTimer(this);
    TimerFecha->setObjectName("TimerFecha");
    TimerFecha->setInterval(1000);
    connect(TimerFecha, &QTimer::timeout, this, [this] { Guarded(&TForm1::TimerFechaTimer); });
    TimerInicia->start();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TForm1::TimerIniciaTimer() {
    TimerInicia->stop();
    const std::string installDir = shell::InstallDir();
    routines::CreateShortcut(shell::InstallPath(kLauncher), "", installDir, kShortcutName, "");

    // A main executable left under the lock test's name by an interrupted
    // update comes back before anything else looks for it.
    const std::string lockTest = shell::InstallPath(kLockTestName);
    if (!shell::FileExists(shell::InstallPath(kMainExecutable)) && shell::FileExists(lockTest))
        Quietly([&] { shell::MoveFile(lockTest, shell::JoinPath(installDir, kMainExecutable)); });

    // The size before a pending file is moved; measuring raises while the
    // main executable is in use.
    const std::string mainExecutable = shell::InstallPath(kMainExecutable);
    std::int32_t size = 0;
    if (shell::FileExists(mainExecutable))
        size = routines::TamArquivo(mainExecutable);
    const std::vector<std::string> arguments{std::to_string(size)};
    const auto start = [&] {
        shell::StartDetached(shell::InstallPath(kMainExecutable), arguments);
    };

    const std::string pending = shell::InstallPath(kPendingExecutable);
    if (shell::FileExists(pending)) {
        QThread::msleep(1000);
        // One rename puts the pending file in the old one's place, so there
        // is never a moment without a main program. When it fails (the
        // pending file held by an indexer, say) the old one stays and is
        // started, and the pending file waits for the next start.
        Quietly([&] {
            shell::ReplaceFile(pending, mainExecutable);
            const std::string canonical = shell::JoinPath(installDir, kMainExecutable);
            if (shell::InstallPath(kMainExecutable) != canonical)
                shell::MoveFile(shell::InstallPath(kMainExecutable), canonical);
        });
        shell::SetProgramMode(shell::InstallPath(kMainExecutable));
    }
    if (shell::FileExists(shell::InstallPath(kMainExecutable)))
        start();
    TimerFecha->start();
}

void TForm1::TimerFechaTimer() {
    TimerFecha->stop();
    close();
}

void TForm1::Guarded(void (TForm1::*handler)()) {
    try {
        (this->*handler)();
    } catch (const std::exception& e) {
        ShowException(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowException("Unknown error");
    }
}

void TForm1::ShowException(const QString& message) {
    auto* box =
        new QMessageBox(QMessageBox::Critical, kApplicationTitle, message, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
