/*
 * Builds the updater's main window, links it to the file routines and the database update windows,
 * and handles the choice of host. The constructor creates the components, lays them out, installs
 * the log hooks and hands over the database list, and ends with FormCreate, which switches on
 * timerinicio. The start-up sequence runs from that timer. A change of host empties the database
 * list and switches the same timer on again. The variables defined here are shared by the window's
 * handlers: the database step, for example, sets BaseUrl and reads CloudVersion and
 * CloudMetadataSize.
 */
#include "updater/MainWindow.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/shell/Settings.h"
#include "platform/ui/ApplicationEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSet.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timer.h"
#include "updater/AuditConnection.h"
#include "updater/CloudConnection.h"
#include "updater/CloudQuery.h"
#include "updater/FileListBox.h"
#include "updater/IbDatabaseComponent.h"
#include "updater/IbTransactionComponent.h"
#include "updater/StatusPictures.h"
#include "updater/dbupdate/MainWindowLink.h"
#include "updater/routines/FileVersion.h"

namespace updater {

// Null until a window is constructed and null again once it is closed, so code that uses it must
// check first.
TFRMFTP* FRMFTP = nullptr;
std::string BaseUrl;
// DownloadLogged sets this to false before anything else and returns it after the transfer, so it
// speaks only for the latest request.
bool DownloadOk = false;
std::int32_t DownloadExpectedSize = 0;
std::int32_t CloudVolumeCount = 0;
// The database step goes on only if the archive on disk has exactly this size.
std::int32_t CloudMetadataSize = 0;
std::int32_t CloudExeSize = 0;
// A connected database whose Versao differs from this text is updated; the two are compared as
// strings, not as numbers.
std::string CloudVersion;
std::int32_t ReadyForDatabaseUpdate = 0;

namespace {

const char* const kCaption =
    "Atualização do Sistema Travendel 10.0 Build 02/08/2023 - Meridan Versao FAST";

}  // namespace

TFRMFTP::TFRMFTP() : ui::TForm(QStringLiteral("FRMFTP")) {
    FRMFTP = this;  // as the entry's form variable, already set while the form is created
    // The caption holds accented letters as UTF-8 bytes, so it is decoded explicitly.
    SetCaption(QString::fromUtf8(kCaption));
    SetDialogClientSize(1008, 620);
    // The component pointers have no initial value, so this must run before LayOut and before any
    // hook or handler that uses them.
    CreateComponents();
    LayOut();
    AddInitialLogText();
    // The file routines report into this window's log.
    routines::SetLogLineHook([this](const std::string& message) { Log(message); });
    // The database update windows work on the current row of this list.
    SetLocalDatabaseList(ClientDataSet1);
    // The hook captures this window and must not outlive it, which is why the destructor puts an
    // empty one in its place.
    SetMainWindowLog([this](const std::string& message) { Log(message); });
    SetMainWindowDatabase(IBDatabase1);
    OnClose = [this](ui::TCloseAction& action) { FormClose(action); };
    // Comes last because FormCreate opens ClientDataSet1 and starts the timer, and the handlers
    // behind that timer need the components and links set up above.
    ui::Guard([this] { FormCreate(); });
}

TFRMFTP::~TFRMFTP() {
    if (FRMFTP == this) {
        FRMFTP = nullptr;
        routines::SetLogLineHook({});
    }
    // Another window may have handed over its own list since. The list, the log hook and the
    // database are withdrawn only while the list is still this window's, so a successor keeps its
    // links.
    if (LocalDatabaseList() == ClientDataSet1) {
        SetLocalDatabaseList(nullptr);
        SetMainWindowLog({});
        SetMainWindowDatabase(nullptr);
    }
}

// The order matters where one component is built on another: each grid comes after its data set,
// ZQuery1 after ZOnLine and IBTransaction1 after IBDatabase1.
void TFRMFTP::CreateComponents() {
    const shell::Settings& settings = shell::Settings::Current();

    Panel2 = new ui::TPanel(this, "Panel2", QStringLiteral("Log da Operação"), true);
    ReceiveServidor = new ui::TMemo(this, "ReceiveServidor");
    ReceiveServidor->setFixedHeight(149);
    ReceiveServidor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ReceiveServidor->setFont(QFont(QStringLiteral("Verdana"), 8));
    QPalette memoPalette = ReceiveServidor->palette();
    memoPalette.setColor(QPalette::Base, Qt::white);
    ReceiveServidor->setPalette(memoPalette);

    Panel3 = new ui::TPanel(this, "Panel3", QStringLiteral("URLs para Download"), true);
    // Only the fields are defined here; unlike ClientDataSet1, this set is not created at this
    // point.
    CDS = new ui::TClientDataSet(this, "CDS");
    CDS->AddField("ID", ui::TFieldType::Integer);
    CDS->AddField("BAIXADO", ui::TFieldType::String, 3);
    CDS->AddField("NOME", ui::TFieldType::String, 300);
    CDS->AddField("NOME2", ui::TFieldType::String, 30);
    CDS->AddField("TAMANHO", ui::TFieldType::Integer);
    CDS->AddField("TAMANHO_DISCO", ui::TFieldType::Integer);
    DBGrid1 = new ui::TDBGrid(this, "DBGrid1", CDS);
    DBGrid1->AddColumn("ID", {}, 40);
    DBGrid1->AddColumn("NOME", QStringLiteral("URL"), 692);
    DBGrid1->AddColumn("BAIXADO", QStringLiteral("Baixado"), 50);
    DBGrid1->AddColumn("TAMANHO", QStringLiteral("Tam. Nuvem"), 76);
    DBGrid1->AddColumn("TAMANHO_DISCO", QStringLiteral("Tam. Disco"), 76);
    // This column has no field and exists for the status picture. It is number 5 counting from 0,
    // the number DBGrid1DrawColumnCell tests, so adding or moving a column before it means
    // changing that test too.
    DBGrid1->AddColumn("", QStringLiteral("Sit."), 30);
    DBGrid1->OnDrawColumnCell = [this](QPainter& canvas, const QRect& rect, int dataCol,
                                       const ui::TColumn& column) {
        DBGrid1DrawColumnCell(canvas, rect, dataCol, column);
    };

    Panel5 = new ui::TPanel(this, "Panel5", QStringLiteral("Informações"));
    Panel1 = new ui::TPanel(this, "Panel1", QStringLiteral("Banco(s) de Dados relacionados"), true);
    ClientDataSet1 = new ui::TClientDataSet(this, "ClientDataSet1");
    ClientDataSet1->AddField("Nome", ui::TFieldType::String, 10);
    ClientDataSet1->AddField("Ip", ui::TFieldType::String, 20);
    ClientDataSet1->AddField("Endereco", ui::TFieldType::String, 200);
    // Three characters are enough for SIM and NAO, the values that the grid and the database step
    // compare exactly.
    ClientDataSet1->AddField("Conectou", ui::TFieldType::String, 3);
    ClientDataSet1->AddField("Versao", ui::TFieldType::String, 15);
    ClientDataSet1->AddField("Ping", ui::TFieldType::String, 3);
    ClientDataSet1->AddField("Atualizado", ui::TFieldType::String, 19);
    ClientDataSet1->CreateDataSet();  // active as the form is loaded
    DBGrid2 = new ui::TDBGrid(this, "DBGrid2", ClientDataSet1);
    // The order of these columns is fixed by DBGrid2DrawColumnCell, which draws pictures in
    // columns 0 (this one, without a field), 5 (Ping) and 6 (Atualizado).
    DBGrid2->AddColumn("", QStringLiteral("Conectou"), 53);
    DBGrid2->AddColumn("Nome");
    DBGrid2->AddColumn("Ip");
    DBGrid2->AddColumn("Endereco", {}, 460);
    DBGrid2->AddColumn("Versao");
    DBGrid2->AddColumn("Ping");
    DBGrid2->AddColumn("Atualizado");
    DBGrid2->OnDrawColumnCell = [this](QPainter& canvas, const QRect& rect, int dataCol,
                                       const ui::TColumn& column) {
        DBGrid2DrawColumnCell(canvas, rect, dataCol, column);
    };

    Panel4 = new ui::TPanel(this, "Panel4");
    BtnAtualizaGeral =
        new ui::TButton(Panel4, "BtnAtualizaGeral", QStringLiteral(" Atualizar agora"),
                        style()->standardIcon(QStyle::SP_BrowserReload));
    BtnAtualizaGeral->setToolTip(QStringLiteral("Atualizar executáveis e o banco de dados"));
    // Disabled from the start, so a full update cannot be clicked as soon as the window appears.
    BtnAtualizaGeral->setEnabled(false);
    BtnAtualizaGeral->OnClick = [this] { BtnAtualizaGeralClick(); };
    BitBtn1 = new ui::TButton(Panel4, "BitBtn1", {},
                              style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    BitBtn1->OnClick = [this] { BitBtn1Click(); };

    groupadvanced = new QGroupBox(this);
    groupadvanced->setObjectName(QStringLiteral("groupadvanced"));
    groupadvanced->setVisible(false);
    Label1 = new QLabel(QStringLiteral("Host:"), groupadvanced);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The database step builds its download address from this text and not from the settings, so
    // whatever stands here decides the host.
    EditHost =
        new ui::TEdit(groupadvanced, "EditHost", ui::ToQString(settings.PrimaryFileServerUrl));
    EditHost->OnExit = [this] { EditHostExit(); };
    RadioGroup1 =
        new ui::TRadioGroup(groupadvanced, "RadioGroup1", QStringLiteral("Selecione o Host:"),
                            {QStringLiteral("Padrão"), QStringLiteral("Alternativa 2")}, 2);
    // Selected before OnClick is assigned, so the preset cannot call RadioGroup1Click and restart
    // the sequence while the window is still being built.
    RadioGroup1->SetItemIndex(0);
    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    BitBtn2 = new ui::TButton(groupadvanced, "BitBtn2",
                              QStringLiteral("Atualizar Somente Banco de Dados"));
    BitBtn2->OnClick = [this] { BitBtn2Click(); };

    StatusBar1 = new ui::TStatusBar(this, "StatusBar1", {200, 530, 50});

    ApplicationEvents1 = new ui::TApplicationEvents(this, "ApplicationEvents1");
    ApplicationEvents1->OnException = [this](const std::exception& e) {
        ApplicationEvents1Exception(e);
    };
    ImageDbGrid = new ui::TImageList(this, "ImageDbGrid");
    AddStatusPictures(*ImageDbGrid);
    // Left off here, because the start-up sequence must not begin before all components exist;
    // FormCreate and RestartWithNewHost switch it on.
    timerinicio = new ui::TTimer(this, "timerinicio", 1000, false);
    timerinicio->OnTimer = [this] { timerinicioTimer(); };
    TIMERSEQUENCIACREATE = new ui::TTimer(this, "TIMERSEQUENCIACREATE", 1000, false);
    TIMERSEQUENCIACREATE->OnTimer = [this] { TIMERSEQUENCIACREATETimer(); };

    ZOnLine = new TCloudConnection(this, "ZOnLine");
    ZQuery1 = new TCloudQuery(this, "ZQuery1", *ZOnLine);
    IBDatabase1 = new TIBDatabase(this, "IBDatabase1");
    IBDatabase1->SetDatabaseName("127.0.0.1:" + settings.InstallDir + "/DADOS/X.FDB");
    IBTransaction1 = new TIBTransaction(this, "IBTransaction1", *IBDatabase1);
    // Directory is still empty at this point and has to be set before Update is called.
    FileListBox1 = new TFileListBox(this, "FileListBox1", "*.INI");
    ZConnectionAuditoria = new TAuditConnection(this, "ZConnectionAuditoria");
}

void TFRMFTP::LayOut() {
    auto* buttons = new QHBoxLayout(Panel4);
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->addWidget(BtnAtualizaGeral);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    Panel4->setFixedHeight(40);

    auto* advanced = new QHBoxLayout(groupadvanced);
    advanced->addWidget(Label1);
    advanced->addWidget(EditHost, 1);
    advanced->addWidget(RadioGroup1);
    advanced->addWidget(BitBtn2);

    DBGrid1->setFixedHeight(110);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Panel2, ReceiveServidor, Panel3, DBGrid1, Panel5, Panel1})
        page->addWidget(w);
    // The only widget in the page with a stretch factor, so it takes the height left over by the
    // others, including that of groupadvanced while it is hidden.
    page->addWidget(DBGrid2, 1);
    page->addWidget(Panel4);
    page->addWidget(groupadvanced);
    page->addWidget(StatusBar1);
}

// Only switches the timer on, so the start-up work runs from the OnTimer handler and not inside
// the constructor.
void TFRMFTP::FormCreate() {
    ClientDataSet1->Open();
    timerinicio->SetEnabled(true);
}

void TFRMFTP::FormClose(ui::TCloseAction& action) {
    FRMFTP = nullptr;
    action = ui::TCloseAction::Free;
}

void TFRMFTP::RestartWithNewHost() {
    ClientDataSet1->Close();
    ClientDataSet1->Open();
    // Rows are deleted one by one after reopening, so the restart does not depend on Close
    // discarding them. An empty list skips the loop.
    while (!ClientDataSet1->IsEmpty())
        ClientDataSet1->Delete();
    // Switched on last, so the sequence starts with an empty list.
    timerinicio->SetEnabled(true);
}

// Item 0 stands for the primary address and any other index for the alternative one. The text is
// replaced before the restart, because later steps read the host from EditHost.
void TFRMFTP::RadioGroup1Click() {
    const shell::Settings& settings = shell::Settings::Current();
    EditHost->setText(ui::ToQString(RadioGroup1->ItemIndex() == 0
                                        ? settings.PrimaryFileServerUrl
                                        : settings.AlternativeFileServerUrl));
    RestartWithNewHost();
}

void TFRMFTP::EditHostExit() {
    const shell::Settings& settings = shell::Settings::Current();
    const std::string host = ui::ToStdString(EditHost->text());
    if (host != settings.PrimaryFileServerUrl && host != settings.MirrorFileServerUrl)
        RestartWithNewHost();
}

void TFRMFTP::BitBtn1Click() {
    // isHidden asks about the box itself. isVisible would also be false while the window is not
    // shown, and the toggle would then pick the wrong state.
    groupadvanced->setVisible(groupadvanced->isHidden());
}

}  // namespace updater
