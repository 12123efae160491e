/*
 * Gathers the options and connection data for one backup, runs it and reports its progress in the
 * memo. The constructor creates the components, lays them out and makes the backup folder; Timer1
 * then presses "Gerar" through the same button a user clicks. That press fills IBBackupService1
 * from the current database row and the check boxes, then attaches, streams and detaches in that
 * order. Success sets backupDone_ and starts TimerClose, while an exception raised during the run
 * is written to the memo. Key presses from the controls and from the window itself meet in
 * WindowKey.
 */
#include "updater/dbupdate/BackupWindow.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "platform/shell/GroupAccess.h"
#include "platform/shell/InstallPaths.h"
#include "platform/shell/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DataSet.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timer.h"
#include "updater/dbupdate/IbBackupService.h"
#include "updater/dbupdate/MainWindowLink.h"
#include "updater/dbupdate/MaintenanceShutdown.h"

namespace updater {

TFrmBackupInterno* FrmBackupInterno = nullptr;

namespace {

// 1,048,576 bytes; dividing a byte count by it gives the whole megabytes received.
constexpr std::size_t kMegabyte = 1024 * 1024;
// The shortest pause, in milliseconds, between two rounds of message handling while the file
// streams in.
constexpr qint64 kFrameMs = 16;

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption, bool checked) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

// A check box as the memo shows it: -1 when checked, 0 when not.
QString Flag(const QCheckBox* box) {
    return box->isChecked() ? QStringLiteral("-1") : QStringLiteral("0");
}

// Marks a backup as running for the time of one press.
class RunningScope {
  public:
    // Keeps a reference, so the flag must outlive the scope. The destructor also clears it when an
    // exception leaves BTGeraBackClick before its try block; otherwise no later press could start
    // a backup.
    explicit RunningScope(bool& running) : running_(running) { running_ = true; }
    ~RunningScope() { running_ = false; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

  private:
    bool& running_;
};

// As ForceDirectories: a folder that cannot be made is not an error here;
// the backup into it fails and says why.
void ForceFolder(const std::string& folder) {
    std::error_code ec;
    shell::ForceFolders(folder, ec);
}

// The first `count` characters of `text`, never half of one.
QString FirstCharacters(const std::string& text, qsizetype count) {
    const QString all = ui::ToQString(text);
    qsizetype end = 0;
    // Counts characters, while `end` counts UTF-16 units: a surrogate pair moves it by two. For a
    // count of 2, "loja" gives end = 2; a text that starts with one letter and one emoji gives end
    // = 3. A shorter text is returned whole.
    for (; count > 0 && end < all.size(); --count)
        end += all[end].isHighSurrogate() && end + 1 < all.size() ? 2 : 1;
    return all.left(end);
}

}  // namespace

QString somenteNumero(const QString& text) {
    QString digits;
    // Compares with the ASCII digits, so digits of other scripts are dropped as well: "05/03/2024"
    // becomes "05032024", and a text without digits becomes empty.
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

TFrmBackupInterno::TFrmBackupInterno() : ui::TForm(QStringLiteral("FrmBackupInterno")) {
    FrmBackupInterno = this;
    SetCaption(QStringLiteral("Backup do Banco de Dados"));
    SetDialogClientSize(781, 402);
    // LayOut uses the pointers that CreateComponents fills, so it must come second.
    CreateComponents();
    LayOut();
    FormCreate();
}

TFrmBackupInterno::~TFrmBackupInterno() {
    // Clears the global only while it still points here, so a window created later keeps its own
    // entry.
    if (FrmBackupInterno == this)
        FrmBackupInterno = nullptr;
}

void TFrmBackupInterno::CreateComponents() {
    Memo1 = new ui::TMemo(this, QStringLiteral("Memo1"));
    QPalette sky = Memo1->palette();
    sky.setColor(QPalette::Base, QColor(0xA6, 0xCA, 0xF0));
    Memo1->setPalette(sky);
    AddAdvice();

    BTGeraBack = new ui::TButton(this, QStringLiteral("BTGeraBack"), QStringLiteral("&Gerar"));
    BTGeraBack->setDefault(true);
    BTGeraBack->OnClick = [this] { BTGeraBackClick(); };
    btnfechar = new ui::TButton(this, QStringLiteral("btnfechar"), QStringLiteral("&Fechar"));
    btnfechar->OnClick = [this] { btnfecharClick(); };

    // These starting values are the options of the automatic backup, unless the user changes a box
    // before Timer1 fires.
    CBIgnoChec = NewCheckBox(this, "CBIgnoChec", QStringLiteral("Ignorar CheckSum"), false);
    CBIgnoLimb =
        NewCheckBox(this, "CBIgnoLimb", QStringLiteral("Ignorar transações em limbo"), true);
    CBRecoLixo = NewCheckBox(this, "CBRecoLixo", QStringLiteral("Coletar Lixo"), false);
    CBTran = NewCheckBox(this, "CBTran", QStringLiteral("Formato transportável"), true);
    CBDetalhes = NewCheckBox(this, "CBDetalhes", QStringLiteral("Verbose - Detalhes"), true);

    SDArquBack = new QFileDialog(this);
    SDArquBack->setObjectName(QStringLiteral("SDArquBack"));
    // Qt then builds the dialog from its own child widgets, which the filter loop below has to
    // skip.
    SDArquBack->setOption(QFileDialog::DontUseNativeDialog);
    SDArquBack->setAcceptMode(QFileDialog::AcceptSave);

    IBBackupService1 = new TIBBackupService(this, QStringLiteral("IBBackupService1"));

    // Timer1 starts enabled and so begins the backup by itself; TimerClose stays off until a
    // backup succeeds.
    Timer1 = new ui::TTimer(this, QStringLiteral("Timer1"), 1000, true);
    Timer1->OnTimer = [this] { Timer1Timer(); };
    TimerClose = new ui::TTimer(this, QStringLiteral("TimerClose"), 1000, false);
    TimerClose->OnTimer = [this] { TimerCloseTimer(); };

    // Comes after all controls exist, because findChildren sees only those already created. A
    // control added below this loop would get its keys before the window does.
    for (QWidget* control : findChildren<QWidget*>())
        if (control != SDArquBack && !SDArquBack->isAncestorOf(control))
            control->installEventFilter(this);
}

// This text stays in the memo until the first press of "Gerar" clears it.
void TFrmBackupInterno::AddAdvice() {
    Memo1->Add("ATENÇÃO:");
    Memo1->Add("");
    Memo1->Add("* Mantenha sempre uma cópia do banco de dados no computador servidor.");
    Memo1->Add("* O procedimento de backup habitual copia somente os arquivos deste computador;");
    Memo1->Add("  o banco de dados que está no servidor precisa da sua própria cópia.");
    Memo1->Add("* O banco de dados e as suas cópias são de responsabilidade do cliente.");
    Memo1->Add(
        "* Use um bom computador como servidor e um nobreak (fonte de energia "
        "ininterrupta).");
    Memo1->Add("* Se a rede continuar falhando, chame um técnico.");
}

void TFrmBackupInterno::LayOut() {
    auto* options = new QGridLayout;
    options->addWidget(CBIgnoChec, 0, 0);
    options->addWidget(CBIgnoLimb, 0, 1);
    options->addWidget(CBRecoLixo, 0, 2);
    options->addWidget(CBTran, 1, 0);
    options->addWidget(CBDetalhes, 1, 1);

    auto* bottom = new QHBoxLayout;
    // The stretch of 1 gives the spare width to the options, which keeps both buttons at the right
    // edge.
    bottom->addLayout(options, 1);
    bottom->addWidget(BTGeraBack, 0, Qt::AlignBottom);
    bottom->addWidget(btnfechar, 0, Qt::AlignBottom);

    auto* page = new QVBoxLayout(this);
    page->addWidget(Memo1, 1);
    page->addLayout(bottom);
}

void TFrmBackupInterno::FormCreate() {
    ForceFolder(shell::BackupDir());
}

// With nome "loja", the date text "05/03/2024" and the time text "14:07:09", the name ends in
// "UPDATE_DB_lo05032024_140709.FBK".
std::string TFrmBackupInterno::BackupFileName(const std::string& nome) {
    // One reading of the clock, so date and time belong together.
    const QDateTime now = ui::Now();
    // Digits only: whatever the locale writes, the name holds no separator.
    const QString date = somenteNumero(ui::ShortDateText(now));
    const QString time = somenteNumero(ui::TimeOfDayText(now));
    return shell::BackupDir() + "/UPDATE_DB_" + ui::ToStdString(FirstCharacters(nome, 2) + date) +
           "_" + ui::ToStdString(time) + ".FBK";
}

void TFrmBackupInterno::BTGeraBackClick() {
    // Messages are let through while the service runs: Timer1 may fire
    // during a backup the user started at once. One backup at a time.
    if (running_)
        return;
    // Stands after the check, so a refused second press neither resets backupDone_ nor clears the
    // flag of the backup that is still running.
    RunningScope running(running_);
    // Reset before any step that can raise, so BackupDone never reports an earlier success after a
    // later failure.
    backupDone_ = false;
    const std::string folder = shell::BackupDir();
    ForceFolder(folder);
    ui::TClientDataSet* databases = LocalDatabaseList();
    if (!databases)
        throw std::runtime_error("The local database list is not available");
    const std::string fileName = BackupFileName(databases->FieldByName("nome").AsString());
    // The caller reads this name back from the dialog once the window has closed, so it must be
    // the same name the service gets below.
    SDArquBack->selectFile(ui::ToQString(fileName));

    try {
        Memo1->Clear();
        BTGeraBack->setEnabled(false);
        Memo1->Add("Preparando para gerar o backup...");
        Memo1->Add("");

        const std::string ip = databases->FieldByName("ip").AsString();
        const std::string server = ServerAddress(ip);
        IBBackupService1->DatabaseName = databases->FieldByName("endereco").AsString();
        IBBackupService1->ServerName = server;
        IBBackupService1->BackupFile = {fileName};
        IBBackupService1->Params = {"user_name=SYSDBA",
                                    "password=" + shell::Settings::Current().AdminPassword};
        fb::BackupOptions& options = IBBackupService1->Options;
        // `options` refers to the service's own member. Resetting it first returns fields without
        // a check box to their defaults.
        options = {};
        options.ignoreChecksums = CBIgnoChec->isChecked();
        options.ignoreLimbo = CBIgnoLimb->isChecked();
        // This option and nonTransportable are the opposite of their boxes. With the starting
        // values, "Coletar Lixo" unchecked gives noGarbageCollect = true, and "Formato
        // transportável" checked gives nonTransportable = false.
        options.noGarbageCollect = !CBRecoLixo->isChecked();
        options.nonTransportable = !CBTran->isChecked();
        options.verbose = CBDetalhes->isChecked();

        Memo1->Add(QStringLiteral("  Ignorar checksum: ") + Flag(CBIgnoChec));
        Memo1->Add(QStringLiteral("  Ignorar transações em limbo: ") + Flag(CBIgnoLimb));
        Memo1->Add(QStringLiteral("  Coletar lixo: ") + Flag(CBRecoLixo));
        Memo1->Add(QStringLiteral("  Formato transportável: ") + Flag(CBTran));
        Memo1->Add(QStringLiteral("  Verbose: ") + Flag(CBDetalhes));
        Memo1->Add("  Nome do servidor: " + server);
        Memo1->Add("");

        // Name, server, parameters and options must all be set by now; the stream below runs on
        // this attachment.
        IBBackupService1->Attach();
        Memo1->Add("");
        Memo1->Add("/***INICIO***\\");
        ui::ProcessPendingMessages();
        Memo1->Add("");

        // The server cannot stream the file and send its verbose lines
        // together: with "Verbose" the window tells how much has arrived.
        // Messages go through once per frame, not once per piece.
        const bool verbose = options.verbose;
        std::size_t shownMegabytes = 0;
        QElapsedTimer frame;
        frame.start();
        std::size_t total = 0;
        // `received` is the running total and not the size of one piece, so it is assigned and
        // never added up. The lambda holds references to locals of this press.
        IBBackupService1->ServiceStart([&](std::size_t received) {
            total = received;
            // Adds a line only when the whole-megabyte count grows: 1,500,000 bytes gives 1 and a
            // line, 2,000,000 still gives 1 and none. A piece that crosses several megabytes adds
            // a single line with the latest count.
            if (verbose && received / kMegabyte > shownMegabytes) {
                shownMegabytes = received / kMegabyte;
                Memo1->Add(QStringLiteral("  Recebido: %1 MB").arg(shownMegabytes));
            }
            if (frame.elapsed() >= kFrameMs) {
                ui::ProcessPendingMessages();
                frame.restart();
            }
        });
        if (verbose)
            Memo1->Add(QStringLiteral("  Recebido: %1 bytes").arg(total));

        IBBackupService1->Detach();
        Memo1->Add("");
        Memo1->Add("/****FIM DO GBAK****\\");
        Memo1->Add("Backup concluído.");
        // Set only after Detach has returned, so an error while detaching counts as a failed
        // backup too.
        backupDone_ = true;
        BTGeraBack->setEnabled(true);
        TimerClose->SetEnabled(true);
    } catch (const std::exception& e) {
        // A backup that failed half-way leaves the service attached; without
        // this a second press of "Gerar" could never attach again.
        try {
            // Has its own try because detaching may fail as well, and the first error must still
            // reach the memo.
            IBBackupService1->Detach();
        } catch (const std::exception&) {
        }
        Memo1->Add("Ocorreu um erro inesperado. O backup não foi concluído.");
        Memo1->Add("Informações da exceção:");
        Memo1->Add("  " + ui::ToQString(e.what()));
        BTGeraBack->setEnabled(true);
    }
}

void TFrmBackupInterno::Timer1Timer() {
    // Stopped before the press: the backup handles messages while it runs, and a timer still
    // enabled could fire again.
    Timer1->SetEnabled(false);
    ui::ProcessPendingMessages();
    BTGeraBack->Click();
}

void TFrmBackupInterno::TimerCloseTimer() {
    TimerClose->SetEnabled(false);
    close();
}

void TFrmBackupInterno::btnfecharClick() {
    close();
}

void TFrmBackupInterno::FormKeyDown(int& key) {
    if (key == Qt::Key_Escape) {
        key = 0;
        close();
    }
}

bool TFrmBackupInterno::WindowKey(int key) {
    bool used = false;
    ui::Guard([&] {
        FormKeyDown(key);
        // FormKeyDown changed this method's own copy of the key; 0 means it was handled, so the
        // Enter rule is skipped.
        if (key == 0) {
            used = true;
            return;
        }
        // The default button: Enter presses "Gerar" unless a button has the
        // focus, which then presses itself.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            !qobject_cast<QPushButton*>(focusWidget()) && BTGeraBack->isEnabled()) {
            // Set before the press, so the key still counts as used if the press raises and Guard
            // absorbs the exception.
            used = true;
            BTGeraBack->click();
        }
    });
    return used;
}

// Returning true keeps the key press from the control. Other events, key releases included, go to
// the base class.
bool TFrmBackupInterno::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        return WindowKey(static_cast<QKeyEvent*>(event)->key());
    return ui::TForm::eventFilter(watched, event);
}

// Gets keys pressed while the window itself has the focus, and keys a control ignored, which pass
// through WindowKey a second time.
void TFrmBackupInterno::keyPressEvent(QKeyEvent* event) {
    if (!WindowKey(event->key()))
        ui::TForm::keyPressEvent(event);
}

}  // namespace updater
