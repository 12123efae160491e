/*
 * Builds and runs a dialog that prepares a database update from a master side and a target side,
 * each taken from a database or a script. The constructor makes the widgets, wires extractors,
 * comparers and the SQL executor to two shared structures, lays out the page, and then loads the
 * last choices from an INI file. Side 1 is the master and side 2 the target throughout. The
 * components report back through callbacks, which feed the log memos, the gauges and the error
 * state. The destructor saves the choices first and then frees the components, users before the
 * objects they use.
 */
#include "updater/dbupdate/DatabaseUpdateWindow.h"

#include <malloc.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/shell/IniFile.h"
#include "platform/shell/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timer.h"
#include "schema/compare/DBComparer.h"
#include "schema/compare/TableDataComparer.h"
#include "schema/connect/DBCConnectionIBX.h"
#include "schema/execute/IBSQLExec.h"
#include "schema/extract/IBDBExtract.h"
#include "schema/extract/IBScriptExtract.h"
#include "schema/model/DBStructure.h"
#include "updater/dbupdate/DataModuleIbx.h"

namespace updater {

// Points at the window built last, or is null when there is none. The constructor sets it and the
// destructor clears it, so AppendExtractLog can reach the log without being handed a window.
TFrmAtualizadorBanco_IBX* FrmAtualizadorBanco_IBX = nullptr;

namespace {

// Shared by FormCreate and FormDestroy: both must use the same section, or saved choices would not
// be found at the next start.
const char kSection[] = "Databases";

// The parent owns the label, as with the radio buttons and gauges below, so nothing here is
// deleted by hand.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QRadioButton* NewRadio(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QProgressBar* NewGauge(QWidget* parent, const char* name) {
    auto* gauge = new QProgressBar(parent);
    gauge->setObjectName(QString::fromLatin1(name));
    // Placeholder range until the first progress callback, which replaces the maximum with the
    // real one.
    gauge->setRange(0, 100);
    gauge->setValue(0);
    return gauge;
}

// As the Windows INI routines read a Boolean: anything but "0" is true.
bool ReadBool(const shell::IniFile& ini, const char* key, bool fallback) {
    const std::optional<std::string> value = ini.Find(kSection, key);
    // A key that is present but empty counts as missing. With fallback true, "0" gives false,
    // while "1", "false" and an empty value all give true.
    if (!value || value->empty())
        return fallback;
    return *value != "0";
}

// Switches one side between its two sources. With database false, the script edit and its button
// become usable, while the database edit, its button and the login widgets are greyed. Texts are
// left alone, so switching back and forth loses nothing and FormDestroy can save both paths.
void SetEnabledSide(bool database, QWidget* dbEdit, QWidget* dbButton, QWidget* scriptEdit,
                    QWidget* scriptButton, std::initializer_list<QWidget*> login) {
    dbEdit->setEnabled(database);
    dbButton->setEnabled(database);
    for (QWidget* w : login)
        w->setEnabled(database);
    scriptEdit->setEnabled(!database);
    scriptButton->setEnabled(!database);
    // The palette roles follow the desktop colours: the edit in use gets the normal input
    // background and the other one the button colour.
    const QString window = QStringLiteral("background-color: palette(base);");
    const QString face = QStringLiteral("background-color: palette(button);");
    dbEdit->setStyleSheet(database ? window : face);
    scriptEdit->setStyleSheet(database ? face : window);
}

}  // namespace

// Does nothing while no window exists, so callers need not check for one.
void AppendExtractLog(const std::string& text) {
    if (FrmAtualizadorBanco_IBX)
        FrmAtualizadorBanco_IBX->MemoExtr->Add(text);
}

TFrmAtualizadorBanco_IBX::TFrmAtualizadorBanco_IBX(QWidget* owner)
    : ui::TForm(QStringLiteral("FrmAtualizadorBanco_IBX"), owner) {
    // Set before the widgets exist: AppendExtractLog must not be called until CreateComponents has
    // made MemoExtr.
    FrmAtualizadorBanco_IBX = this;
    SetCaption(QStringLiteral("Atualizador do Banco de Dados"));
    SetDialogClientSize(1018, 672);
    CreateComponents();
    CreateSchemaComponents();
    // Has to come before FormCreate, because it moves the radio buttons into separate group boxes,
    // and only then can each side keep its own choice.
    LayOut();
    OnActivate = [this] { FormActivate(); };
    FormCreate();
}

TFrmAtualizadorBanco_IBX::~TFrmAtualizadorBanco_IBX() {
    // Must run first. The edits and radio buttons it reads are child widgets, still alive here
    // because the base class deletes them after this body ends.
    ui::Guard([this] { FormDestroy(); });
    // The comparers and extractors refer to the structures and the executor.
    TableDataComparer.reset();
    DBComparer1.reset();
    IBScriptExtract1.reset();
    IBScriptExtract2.reset();
    IBDBExtract1.reset();
    IBDBExtract2.reset();
    // Freed after both comparers, which hold a raw pointer to it. The connections belong to
    // DataMdIbx and are not released here.
    IBSQLExec.reset();
    DBStructure1.reset();
    DBStructure2.reset();
    // Emptied before the trim below, so that the memory of long logs can be handed back as well.
    for (ui::TMemo* memo : {MemoResult, MemoExtr, Erros})
        memo->Clear();
    // The allocator keeps what the two structures freed: handed back, the
    // next database's step does not start from this one's peak.
    malloc_trim(0);
    // A newer window may have taken over the pointer; in that case it must stay.
    if (FrmAtualizadorBanco_IBX == this)
        FrmAtualizadorBanco_IBX = nullptr;
}

void TFrmAtualizadorBanco_IBX::CreateComponents() {
    rbMasterFromDatabase = NewRadio(this, "rbMasterFromDatabase", QStringLiteral("Database"));
    rbMasterFromScript = NewRadio(this, "rbMasterFromScript", QStringLiteral("Script"));
    rbTargetFromDatabase = NewRadio(this, "rbTargetFromDatabase", QStringLiteral("Database"));
    rbTargetFromScript = NewRadio(this, "rbTargetFromScript", QStringLiteral("Script"));
    // All four buttons still have the form as parent, so Qt treats them as one exclusive group and
    // the second call unchecks the first button. The lasting state is set in FormCreate, after
    // LayOut has split them into two groups.
    rbMasterFromDatabase->setChecked(true);
    rbTargetFromDatabase->setChecked(true);
    for (QRadioButton* rb :
         {rbMasterFromDatabase, rbMasterFromScript, rbTargetFromDatabase, rbTargetFromScript})
        connect(rb, &QRadioButton::clicked, this, [this] { ui::Guard([this] { rbFromClick(); }); });

    fnDatabaseMaster = new ui::TEdit(this, "fnDatabaseMaster");
    fnScriptMaster = new ui::TEdit(this, "fnScriptMaster");
    fnDatabaseTarget = new ui::TEdit(this, "fnDatabaseTarget");
    // Read-only stops typing but not setText, so FormCreate and BtnSelFileClick can still fill in
    // the path.
    fnDatabaseTarget->setReadOnly(true);
    fnScriptTarget = new ui::TEdit(this, "fnScriptTarget");

    BtnSelDatabaseMaster = new ui::TButton(this, "BtnSelDatabaseMaster", QStringLiteral("..."));
    BtnSelDatabaseMaster->setToolTip(QStringLiteral("Select Master Database"));
    BtnSelScriptMaster = new ui::TButton(this, "BtnSelScriptMaster", QStringLiteral("..."));
    BtnSelDatabaseTarget = new ui::TButton(this, "BtnSelDatabaseTarget", QStringLiteral("..."));
    BtnSelDatabaseTarget->setToolTip(QStringLiteral("Select Target Database"));
    BtnSelDatabaseTarget->setEnabled(false);
    BtnSelScriptTarget = new ui::TButton(this, "BtnSelScriptTarget", QStringLiteral("..."));
    // One handler serves the four buttons; each lambda captures its own button, by which
    // BtnSelFileClick tells them apart.
    for (ui::TButton* b :
         {BtnSelDatabaseMaster, BtnSelScriptMaster, BtnSelDatabaseTarget, BtnSelScriptTarget})
        b->OnClick = [this, b] { BtnSelFileClick(b); };

    LabelMUser = NewLabel(this, "LabelMUser", QStringLiteral("User"));
    LabelTUser = NewLabel(this, "LabelTUser", QStringLiteral("User"));
    LabelMPswd = NewLabel(this, "LabelMPswd", QStringLiteral("Password"));
    LabelTPswd = NewLabel(this, "LabelTPswd", QStringLiteral("Password"));
    EditMUser = new ui::TEdit(this, "EditMUser", QStringLiteral("SYSDBA"));
    EditTUser = new ui::TEdit(this, "EditTUser", QStringLiteral("SYSDBA"));
    // Both sides start with the same configured password. FormDestroy does not write users or
    // passwords, so what is typed over them lasts no longer than this window.
    const QString password = ui::ToQString(shell::Settings::Current().AdminPassword);
    EditMPswd = new ui::TEdit(this, "EditMPswd", password);
    EditTPswd = new ui::TEdit(this, "EditTPswd", password);
    EditMPswd->SetPasswordChar(QLatin1Char('#'));
    EditTPswd->SetPasswordChar(QLatin1Char('#'));

    BtnExtract = new ui::TButton(this, "BtnExtract", QStringLiteral("1 - Preparar atualização"));
    BtnExtract->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    BtnExtract->OnClick = [this] { BtnExtractClick(); };
    BtnCompare = new ui::TButton(this, "BtnCompare", QStringLiteral("2 - Comparar "));
    // A hidden widget takes no room in the layout, so BtnUpdate sits right beside BtnExtract.
    BtnCompare->setVisible(false);
    BtnCompare->setEnabled(false);
    BtnCompare->OnClick = [this] { BtnCompareClick(); };
    BtnUpdate = new ui::TButton(this, "BtnUpdate", QStringLiteral("2 - Rodar a Atualização"));
    // Starts disabled, so a click cannot reach BtnUpdateClick until the button has been enabled.
    BtnUpdate->setEnabled(false);
    BtnUpdate->OnClick = [this] { BtnUpdateClick(); };
    Label3 = NewLabel(this, "Label3",
                      QStringLiteral("Atenção! Só faça a comparação dos bancos de dados se "
                                     "estiver atualizando o servidor."));
    Gauge1 = NewGauge(this, "Gauge1");
    Gauge2 = NewGauge(this, "Gauge2");
    MemoResult = new ui::TMemo(this, "MemoResult");
    MemoExtr = new ui::TMemo(this, "MemoExtr");
    MemoExtr->setReadOnly(true);
    Erros = new ui::TMemo(this, "Erros");
    Erros->setReadOnly(true);
    // A run logs a line per statement: shown once per frame, not each.
    MemoExtr->SetBatched(true);
    Erros->SetBatched(true);

    // One dialog is reused for all four buttons; its filters are replaced before each use.
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);

    TimerClose = new ui::TTimer(this, QStringLiteral("TimerClose"), 500, false);
    TimerClose->OnTimer = [this] { TimerCloseTimer(); };
}

// Wires the components with borrowed raw pointers; the unique_ptr members remain the owners. A
// component added here that points at another one must be reset before it in the destructor.
void TFrmAtualizadorBanco_IBX::CreateSchemaComponents() {
    DBStructure1 = std::make_unique<dbc::TDBStructure>();
    DBStructure2 = std::make_unique<dbc::TDBStructure>();
    IBSQLExec = std::make_unique<dbc::TIBSQLExec>();
    IBDBExtract1 = std::make_unique<dbc::TIBDBExtract>();
    IBDBExtract2 = std::make_unique<dbc::TIBDBExtract>();
    IBScriptExtract1 = std::make_unique<dbc::TIBScriptExtract>();
    IBScriptExtract2 = std::make_unique<dbc::TIBScriptExtract>();
    DBComparer1 = std::make_unique<dbc::TDBComparer>();
    TableDataComparer = std::make_unique<dbc::TTableDataComparer>();
    // Named as on the form: the names appear in their error texts.
    IBSQLExec->Name = "IBSQLExec";
    IBDBExtract1->Name = "IBDBExtract1";
    IBDBExtract2->Name = "IBDBExtract2";
    IBScriptExtract1->Name = "IBScriptExtract1";
    IBScriptExtract2->Name = "IBScriptExtract2";
    DBComparer1->Name = "DBComparer1";
    TableDataComparer->Name = "TableDataComparer";

    // Without the data module the window still opens, but the extractors and the executor get no
    // connection. The module therefore has to exist before this window is built.
    if (DataMdIbx) {
        IBDBExtract1->SetDBCConnection(DataMdIbx->DBCConnection1.get());
        IBDBExtract2->SetDBCConnection(DataMdIbx->DBCConnection2.get());
        // The executor works on connection 2, the same one as the target extractor, so its
        // statements go to the target and not to the master.
        IBSQLExec->SetDBCConnection(DataMdIbx->DBCConnection2.get());
    }
    // The database and script extractors of one side fill the same structure, so the comparer need
    // not know which source was chosen.
    IBDBExtract1->SetDBStructure(DBStructure1.get());
    IBDBExtract2->SetDBStructure(DBStructure2.get());
    IBScriptExtract1->SetDBStructure(DBStructure1.get());
    IBScriptExtract2->SetDBStructure(DBStructure2.get());
    DBComparer1->SetDatabaseType(dbc::TDatabaseType::dbInterBase);
    DBComparer1->SetDBStructureMaster(DBStructure1.get());
    DBComparer1->SetDBStructureTarget(DBStructure2.get());
    DBComparer1->SetSQLExec(IBSQLExec.get());
    TableDataComparer->SetSQLExec(IBSQLExec.get());

    const auto progress = [this](dbc::TObject* s, int v, int m) { ProgressUpdate(s, v, m); };
    const auto log = [this](dbc::TObject* s, const std::string& t) { LogNextLine(s, t); };
    // The last error is the reason the main log gives for a failed run.
    const auto error = [this](dbc::TObject* s, const std::string& t) {
        lastError_ = t;
        LogNextLine(s, t);
    };
    // The list type is spelled out because the pointers have two different classes, from which a
    // plain braced list could not deduce a common type.
    for (dbc::TCustomExtract* e : std::initializer_list<dbc::TCustomExtract*>{
             IBDBExtract1.get(), IBDBExtract2.get(), IBScriptExtract1.get(),
             IBScriptExtract2.get()}) {
        e->SetOnProgressUpdate(progress);
        e->SetOnLogNextLine(log);
        e->SetOnErrorMessage(error);
    }
    DBComparer1->OnProgressUpdate = progress;
    DBComparer1->OnLogNextLine = log;
    DBComparer1->OnErrorMessage = error;
    IBSQLExec->OnProgressUpdate = progress;
    IBSQLExec->OnLogNextLine = log;
    // Executor errors go to the Erros memo and set ScriptErrorFlag, instead of going through
    // lastError_ and the general log.
    IBSQLExec->OnErrorMessage = [this](dbc::TObject* s, const std::string& t) {
        IBSQLExecErrorMessage(s, t);
    };
    TableDataComparer->OnLogNextLine = log;
    // Errors from the data comparison are shown as ordinary log lines; they change neither
    // lastError_ nor ScriptErrorFlag.
    TableDataComparer->OnErrorMessage = log;
    TableDataComparer->OnProgressUpdateMaster = [this](dbc::TObject* s, int v, int m) {
        TableDataComparerProgressUpdateMaster(s, v, m);
    };
    TableDataComparer->OnProgressUpdateTarget = [this](dbc::TObject* s, int v, int m) {
        TableDataComparerProgressUpdateTarget(s, v, m);
    };
}

// Adding a widget to a group box's layout also makes that box its parent. This is what separates
// the master radio pair from the target pair.
void TFrmAtualizadorBanco_IBX::LayOut() {
    auto* sides = new QGridLayout;
    auto* masterBox = new QGroupBox(QStringLiteral("Master..."), this);
    auto* master = new QGridLayout(masterBox);
    master->addWidget(rbMasterFromDatabase, 0, 0);
    master->addWidget(fnDatabaseMaster, 0, 1);
    master->addWidget(BtnSelDatabaseMaster, 0, 2);
    master->addWidget(rbMasterFromScript, 1, 0);
    master->addWidget(fnScriptMaster, 1, 1);
    master->addWidget(BtnSelScriptMaster, 1, 2);
    master->addWidget(LabelMUser, 2, 0);
    master->addWidget(EditMUser, 2, 1);
    master->addWidget(LabelMPswd, 3, 0);
    master->addWidget(EditMPswd, 3, 1);
    auto* targetBox = new QGroupBox(QStringLiteral("Target..."), this);
    auto* target = new QGridLayout(targetBox);
    target->addWidget(rbTargetFromDatabase, 0, 0);
    target->addWidget(fnDatabaseTarget, 0, 1);
    target->addWidget(BtnSelDatabaseTarget, 0, 2);
    target->addWidget(rbTargetFromScript, 1, 0);
    target->addWidget(fnScriptTarget, 1, 1);
    target->addWidget(BtnSelScriptTarget, 1, 2);
    target->addWidget(LabelTUser, 2, 0);
    target->addWidget(EditTUser, 2, 1);
    target->addWidget(LabelTPswd, 3, 0);
    target->addWidget(EditTPswd, 3, 1);
    sides->addWidget(masterBox, 0, 0);
    sides->addWidget(targetBox, 0, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnExtract);
    buttons->addWidget(BtnCompare);
    buttons->addWidget(BtnUpdate);
    buttons->addWidget(Label3, 1);

    auto* scriptBox = new QGroupBox(QStringLiteral("Script que será executado:"), this);
    (new QVBoxLayout(scriptBox))->addWidget(MemoResult);
    auto* logBox = new QGroupBox(QStringLiteral("Log..."), this);
    auto* logs = new QHBoxLayout(logBox);
    // Stretch 2 to 1: of 900 pixels of width, the log gets about 600 and the error list about 300.
    logs->addWidget(MemoExtr, 2);
    logs->addWidget(Erros, 1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(sides);
    page->addLayout(buttons);
    page->addWidget(Gauge1);
    page->addWidget(Gauge2);
    page->addWidget(scriptBox, 1);
    page->addWidget(logBox, 1);
}

// Built from the executable's folder, not the working directory, so the same file is found however
// the program is started. The application object must already exist.
std::string TFrmAtualizadorBanco_IBX::AtualizaIniPath() {
    return ui::ToStdString(QCoreApplication::applicationDirPath()) + "/Atualiza.ini";
}

void TFrmAtualizadorBanco_IBX::FormCreate() {
    for (ui::TEdit* edit : {fnDatabaseMaster, fnDatabaseTarget, fnScriptMaster, fnScriptTarget})
        edit->clear();
    MemoExtr->Clear();
    MemoResult->Clear();
    const shell::IniFile ini = shell::IniFile::Load(AtualizaIniPath());
    fnDatabaseMaster->setText(ui::ToQString(ini.ReadString(kSection, "MasterDB", "")));
    fnDatabaseTarget->setText(ui::ToQString(ini.ReadString(kSection, "TargetDB", "")));
    fnScriptMaster->setText(ui::ToQString(ini.ReadString(kSection, "MasterScript", "")));
    fnScriptTarget->setText(ui::ToQString(ini.ReadString(kSection, "TargetScript", "")));
    // A missing key means the database source, as on a first start.
    const bool masterDb = ReadBool(ini, "MasterFromDatabase", true);
    const bool targetDb = ReadBool(ini, "TargetFromDatabase", true);
    (masterDb ? rbMasterFromDatabase : rbMasterFromScript)->setChecked(true);
    (targetDb ? rbTargetFromDatabase : rbTargetFromScript)->setChecked(true);
    // Called by hand because setChecked does not emit clicked, so the enabled states would
    // otherwise not match the loaded choice.
    rbFromClick();
}

void TFrmAtualizadorBanco_IBX::FormDestroy() {
    // Loaded afresh so that entries other than the six written below are carried over into the
    // saved file.
    shell::IniFile ini = shell::IniFile::Load(AtualizaIniPath());
    ini.WriteString(kSection, "MasterDB", ui::ToStdString(fnDatabaseMaster->text()));
    ini.WriteString(kSection, "TargetDB", ui::ToStdString(fnDatabaseTarget->text()));
    ini.WriteString(kSection, "MasterScript", ui::ToStdString(fnScriptMaster->text()));
    ini.WriteString(kSection, "TargetScript", ui::ToStdString(fnScriptTarget->text()));
    // Written as "1" or "0" to match what ReadBool understands.
    ini.WriteString(kSection, "MasterFromDatabase", rbMasterFromDatabase->isChecked() ? "1" : "0");
    ini.WriteString(kSection, "TargetFromDatabase", rbTargetFromDatabase->isChecked() ? "1" : "0");
    ini.Save(AtualizaIniPath());
}

void TFrmAtualizadorBanco_IBX::FormActivate() {
    ui::ProcessPendingMessages();
}

// Refreshes both sides whichever button was clicked. It depends only on the radio states, so it
// can be called at any time after the widgets exist.
void TFrmAtualizadorBanco_IBX::rbFromClick() {
    SetEnabledSide(rbMasterFromDatabase->isChecked(), fnDatabaseMaster, BtnSelDatabaseMaster,
                   fnScriptMaster, BtnSelScriptMaster,
                   {EditMUser, EditMPswd, LabelMUser, LabelMPswd});
    SetEnabledSide(rbTargetFromDatabase->isChecked(), fnDatabaseTarget, BtnSelDatabaseTarget,
                   fnScriptTarget, BtnSelScriptTarget,
                   {EditTUser, EditTPswd, LabelTUser, LabelTPswd});
}

void TFrmAtualizadorBanco_IBX::BtnSelFileClick(ui::TButton* sender) {
    const bool database = sender == BtnSelDatabaseMaster || sender == BtnSelDatabaseTarget;
    // Qt takes the last parentheses of each entry as the pattern; the upper-case pair before it is
    // merely part of the visible label.
    OpenDialog1->setNameFilters(
        database ? QStringList{QStringLiteral("InterBase Databases (*.GDB) (*.gdb)"),
                               QStringLiteral("All Files (*.*) (*)")}
                 : QStringList{QStringLiteral("SQL Script (*.SQL) (*.sql)"),
                               QStringLiteral("SQL Script (*.DDL) (*.ddl)"),
                               QStringLiteral("All Files (*.*) (*)")});
    // Cancelling leaves the edit as it was.
    if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty())
        return;
    // Any sender other than the first three ends up at the target script, so a fifth button would
    // need its own branch. The path reaches the INI file when the window is destroyed.
    ui::TEdit* edit = sender == BtnSelDatabaseMaster   ? fnDatabaseMaster
                      : sender == BtnSelScriptMaster   ? fnScriptMaster
                      : sender == BtnSelDatabaseTarget ? fnDatabaseTarget
                                                       : fnScriptTarget;
    edit->setText(OpenDialog1->selectedFiles().first());
}

void TFrmAtualizadorBanco_IBX::LogNextLine(dbc::TObject*, const std::string& text) {
    MemoExtr->Add(text);
}

void TFrmAtualizadorBanco_IBX::ProgressUpdate(dbc::TObject*, int value, int maxValue) {
    // The maximum goes first because QProgressBar ignores a value outside its range. With the
    // initial 100, a report of 150 of 400 would be dropped if the value were set first. A maximum
    // of 0 turns the bar into a busy indicator.
    Gauge1->setMaximum(maxValue);
    Gauge1->setValue(value);
}

void TFrmAtualizadorBanco_IBX::IBSQLExecErrorMessage(dbc::TObject*, const std::string& text) {
    Erros->Add(text);
    // Stays set for the rest of the run: a later statement that succeeds does not clear it through
    // this handler.
    ScriptErrorFlag = 1;
}

// The data comparison uses both gauges, with the master on Gauge1, which ProgressUpdate also
// drives, and the target on Gauge2.
void TFrmAtualizadorBanco_IBX::TableDataComparerProgressUpdateMaster(dbc::TObject*, int value,
                                                                     int maxValue) {
    Gauge1->setMaximum(maxValue);
    Gauge1->setValue(value);
}

void TFrmAtualizadorBanco_IBX::TableDataComparerProgressUpdateTarget(dbc::TObject*, int value,
                                                                     int maxValue) {
    Gauge2->setMaximum(maxValue);
    Gauge2->setValue(value);
}

void TFrmAtualizadorBanco_IBX::TimerCloseTimer() {
    // Stopped before closing so that the timer acts once and no further tick asks the window to
    // close again.
    TimerClose->SetEnabled(false);
    close();
}

}  // namespace updater
