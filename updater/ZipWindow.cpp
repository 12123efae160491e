/*
 * Packs and unpacks ZIP archives in a small window with one page for each direction. Both buttons
 * work on the one Archiver: they take the paths from the edits, run the operation to its end
 * inside the click, then reset the bar and close the window. Progress callbacks let window
 * messages through meanwhile, so another click can arrive in the middle of an operation; the
 * shared busy_ flag turns it away. Code elsewhere can drive the window through frmZipMain by
 * filling the edits and clicking the button.
 */
#include "updater/ZipWindow.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/shell/NoCasePath.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Text.h"

namespace updater {

// Points to the current window, or is null when there is none. The constructor and destructor of
// the form keep it up to date.
TfrmZipMain* frmZipMain = nullptr;

namespace {

// Marks the window busy for one archive operation; a second one meanwhile
// is refused.
class BusyScope {
  public:
    // The throw comes before the flag is set, and a constructor that throws gets no destructor
    // call, so a refused second operation leaves the first one's flag alone.
    explicit BusyScope(bool& busy) : busy_(busy) {
        if (busy_)
            throw std::runtime_error("the archive is already being worked on");
        busy_ = true;
    }
    ~BusyScope() { busy_ = false; }
    // A copy would clear the flag at its own end, while the operation was still running.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    bool& busy_;
};

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QFileDialog* NewDialog(QWidget* parent, const char* name, QFileDialog::AcceptMode accept,
                       QFileDialog::FileMode mode) {
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(accept);
    dialog->setFileMode(mode);
    return dialog;
}

}  // namespace

TfrmZipMain::TfrmZipMain() : ui::TForm(QStringLiteral("frmZipMain")) {
    frmZipMain = this;
    SetCaption(QStringLiteral("Zip"));
    SetDialogClientSize(380, 202);
    // The widgets have to exist before LayOut, which places them through their member pointers.
    CreateComponents();
    CreateDialogs();
    LayOut();
}

TfrmZipMain::~TfrmZipMain() {
    // A window that is no longer the registered one must not clear the pointer of its successor.
    if (frmZipMain == this)
        frmZipMain = nullptr;
}

void TfrmZipMain::CreateComponents() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Created without a parent: addTab below gives the page to the tab widget, which then owns it.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Create archive"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Extract from archive"));
    PageControl1->setCurrentWidget(TabSheet2);

    Label1 = NewLabel(TabSheet1, "Label1", QStringLiteral("Source Files"));
    eSrcDir = new ui::TEdit(TabSheet1, "eSrcDir");
    Button3 = new ui::TButton(TabSheet1, "Button3", QStringLiteral("..."));
    Button3->OnClick = [this] { Button3Click(); };
    Label2 = NewLabel(TabSheet1, "Label2", QStringLiteral("Archive Name"));
    eDstDir = new ui::TEdit(TabSheet1, "eDstDir");
    Button4 = new ui::TButton(TabSheet1, "Button4", QStringLiteral("..."));
    Button4->OnClick = [this] { Button4Click(); };
    btnSpanning =
        new ui::TButton(TabSheet1, "btnSpanning", QStringLiteral("Create Spanning Archive"));
    btnSpanning->OnClick = [this] { btnSpanningClick(); };

    Label3 = NewLabel(TabSheet2, "Label3", QStringLiteral("Archive Name"));
    eArcName = new ui::TEdit(TabSheet2, "eArcName");
    Button5 = new ui::TButton(TabSheet2, "Button5", QStringLiteral("..."));
    Button5->OnClick = [this] { Button5Click(); };
    Label4 = NewLabel(TabSheet2, "Label4", QStringLiteral("Unpack Dir"));
    eUnpackDir = new ui::TEdit(TabSheet2, "eUnpackDir");
    Button6 = new ui::TButton(TabSheet2, "Button6", QStringLiteral("..."));
    Button6->OnClick = [this] { Button6Click(); };
    btnUnpack = new ui::TButton(TabSheet2, "btnUnpack", QStringLiteral("Unpack Archive"));
    btnUnpack->OnClick = [this] { btnUnpackClick(); };

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    // Existing files are always replaced, read-only ones too; stored folders
    // are created; every kind of file is extracted.
    Archiver = std::make_unique<zip::ZipArchiver>();
    Archiver->Overwrite = zip::OverwriteMode::Always;
    // The two progress figures are ignored; the call is used only to keep the window responding
    // during long archives. This is also how a click can reach a handler while busy_ is set.
    Archiver->OnOverallProgress = [](std::int64_t, std::int64_t) { ui::ProcessPendingMessages(); };
}

void TfrmZipMain::CreateDialogs() {
    OpenDialog1 =
        NewDialog(this, "OpenDialog1", QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
    SaveDialog1 = NewDialog(this, "SaveDialog1", QFileDialog::AcceptSave, QFileDialog::AnyFile);
    FolderDialog1 =
        NewDialog(this, "FolderDialog1", QFileDialog::AcceptOpen, QFileDialog::Directory);
    FolderDialog1->setOption(QFileDialog::ShowDirsOnly);
}

void TfrmZipMain::LayOut() {
    auto* create = new QGridLayout(TabSheet1);
    create->addWidget(Label1, 0, 0, 1, 2);
    create->addWidget(eSrcDir, 1, 0);
    create->addWidget(Button3, 1, 1);
    create->addWidget(Label2, 2, 0, 1, 2);
    create->addWidget(eDstDir, 3, 0);
    create->addWidget(Button4, 3, 1);
    create->addWidget(btnSpanning, 4, 0, 1, 2, Qt::AlignLeft);
    // Row 5 holds nothing and takes all the spare height, which keeps rows 0 to 4 together at the
    // top.
    create->setRowStretch(5, 1);

    auto* extract = new QGridLayout(TabSheet2);
    extract->addWidget(Label3, 0, 0, 1, 2);
    extract->addWidget(eArcName, 1, 0);
    extract->addWidget(Button5, 1, 1);
    extract->addWidget(Label4, 2, 0, 1, 2);
    extract->addWidget(eUnpackDir, 3, 0);
    extract->addWidget(Button6, 3, 1);
    extract->addWidget(btnUnpack, 4, 0, 1, 2, Qt::AlignLeft);
    extract->setRowStretch(5, 1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives extra height to the pages, not to the progress bar.
    page->addWidget(PageControl1, 1);
    page->addWidget(ProgressBar1);
}

// The busy check comes first, so a refused click never touches the Archiver properties of the
// running operation. If the archiver throws, BusyScope still clears the flag, but close() is
// skipped and the window stays open.
void TfrmZipMain::btnUnpackClick() {
    BusyScope busy(busy_);
    Archiver->FileName = ui::ToStdString(eArcName->text());
    Archiver->OpenArchive();
    Archiver->BaseDir = ui::ToStdString(eUnpackDir->text());
    Archiver->ExtractFiles("*.*");
    Archiver->CloseArchive();
    ProgressBar1->setValue(0);
    close();
}

void TfrmZipMain::btnSpanningClick() {
    BusyScope busy(busy_);
    const std::string source = ui::ToStdString(eSrcDir->text());
    // The page has no field for a base folder, so it is derived from the source path. BaseDir and
    // FileName are shared with btnUnpackClick, so each handler sets both anew and relies on
    // nothing left from the last operation.
    Archiver->BaseDir = shell::FolderOf(source);
    Archiver->FileName = ui::ToStdString(eDstDir->text());
    Archiver->CreateArchive();
    Archiver->AddFiles(source);
    Archiver->CloseArchive();
    ProgressBar1->setValue(0);
    close();
}

// Cancelling, or accepting with nothing selected, leaves the edit as it was. Only the first
// selected path is used.
void TfrmZipMain::ChooseInto(QFileDialog& dialog, ui::TEdit& edit) {
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty())
        edit.setText(chosen.first());
}

void TfrmZipMain::Button3Click() {
    ChooseInto(*OpenDialog1, *eSrcDir);
}

// The save dialog accepts any file name, so the archive need not exist yet.
void TfrmZipMain::Button4Click() {
    ChooseInto(*SaveDialog1, *eDstDir);
}

// Shares OpenDialog1 with Button3Click, since both pick one existing file; only the edit that
// receives the path differs.
void TfrmZipMain::Button5Click() {
    ChooseInto(*OpenDialog1, *eArcName);
}

void TfrmZipMain::Button6Click() {
    ChooseInto(*FolderDialog1, *eUnpackDir);
}

}  // namespace updater
