/*
 * Drives the update window through its real widgets, timers and data sets: its first state, its
 * log, the choice of a host and the status pictures in its grids. A fixture sets the server
 * addresses and a fixed clock before it builds the window, because the tests compare addresses and
 * times literally. The window starts a timer of 1000 ms on creation, and several tests switch it
 * off first to keep the start-up sequence out of their results. A derived fixture reads pixels
 * from a grid to tell which picture a cell shows.
 */
#include "updater/MainWindow.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "platform/shell/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSet.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Memo.h"
#include "platform/ui/MessageAnswerer.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Timer.h"
#include "tests/support/TimeLocale.h"
#include "updater/routines/FileVersion.h"

namespace {

using updater::TFRMFTP;

// Three different addresses, so that the text of EditHost tells which server was chosen.
const char* const kPrimary = "http://127.0.0.1:18080";
const char* const kAlternative = "http://127.0.0.1:18081";
const char* const kMirror = "http://127.0.0.1:18082";

class MainWindowTest : public testing::Test {
  protected:
    MainWindowTest() {
        shell::Settings settings;
        settings.InstallDir = "/srv/travendelsoft";
        settings.PrimaryFileServerUrl = kPrimary;
        settings.AlternativeFileServerUrl = kAlternative;
        settings.MirrorFileServerUrl = kMirror;
        shell::Settings::SetCurrent(settings);
        // The clock stands still at 09:05:07, the time found in the expected log lines. The
        // replaced clock is kept for the destructor.
        previousClock = ui::SetClock([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)); });
        w = std::make_unique<TFRMFTP>();
    }
    ~MainWindowTest() override {
        // Drops the window while the fixed clock is still in place. Left to the member's own
        // destruction, it would go only after the clock had been put back.
        w.reset();
        ui::SetClock(previousClock);
    }

    // The log lines written after the six lines of advice.
    QStringList Appended() const { return w->ReceiveServidor->Lines().mid(6); }

    // Adds a row to the local list with only Nome filled, which is enough for tests that just
    // count rows.
    void AddDatabaseRow(const char* nome) {
        w->ClientDataSet1->Append();
        w->ClientDataSet1->FieldByName("Nome").SetAsString(nome);
        w->ClientDataSet1->Post();
    }

    // Focus events reach only the widgets of an active window, so a test of what happens on
    // leaving a field has to wait for the activation. A failed ASSERT_TRUE returns from this
    // helper only: the test is marked as failed but runs on.
    void ShowAndActivate() {
        w->Show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    // Declared before the window, so it is already there while the window is built and is
    // destroyed after it.
    ui::MessageAnswerer boxes;
    ui::ClockFunction previousClock;
    std::unique_ptr<TFRMFTP> w;
};

TEST_F(MainWindowTest, StartsWithItsCaptionComponentsAndAdvice) {
    EXPECT_EQ(w->objectName(), "FRMFTP");
    EXPECT_EQ(updater::FRMFTP, w.get());
    EXPECT_EQ(w->Caption(),
              "Atualização do Sistema Travendel 10.0 Build 02/08/2023 - Meridan Versao FAST");
    EXPECT_EQ(w->size(), QSize(1008, 620));
    EXPECT_EQ(w->ReceiveServidor->Lines(),
              (QStringList{
                  "ESTE PROGRAMA ATUALIZA O SISTEMA TRAVENDEL. ",
                  "RECOMENDO QUE VOCÊ:", "*SAIA DO SISTEMA TRAVENDEL EM TODOS OS COMPUTADORES.",
                  "*FECHE QUALQUER APLICATIVO DA TRAVENDEL QUE ESTEJA USANDO O BANCO DE DADOS ",
                  "*FECHE TAMBÉM OS OUTROS PROGRAMAS DA TRAVENDEL QUE USAM O BANCO DE DADOS.",
                  "*FAÇA UMA CÓPIA DE SEGURANÇA DA PASTA COMPLETA DO SISTEMA [/srv/travendelsoft] "
                  "ANTES."}));
    EXPECT_EQ(w->EditHost->text(), kPrimary);
    EXPECT_EQ(w->RadioGroup1->ItemIndex(), 0);
    EXPECT_FALSE(w->BtnAtualizaGeral->isEnabled());
    EXPECT_EQ(w->BtnAtualizaGeral->text(), " Atualizar agora");
    EXPECT_TRUE(w->groupadvanced->isHidden());
    EXPECT_EQ(w->Panel5->Caption(), "Informações");
    EXPECT_EQ(w->StatusBar1->PanelCount(), 3);
    EXPECT_EQ(w->findChild<ui::TButton*>("BitBtn2")->text(), "Atualizar Somente Banco de Dados");
    // FormCreate: the local list is open and the start-up sequence is due.
    EXPECT_TRUE(w->ClientDataSet1->Active());
    EXPECT_FALSE(w->CDS->Active());
    EXPECT_TRUE(w->timerinicio->Enabled());
    EXPECT_EQ(w->timerinicio->Interval(), 1000);
    EXPECT_FALSE(w->TIMERSEQUENCIACREATE->Enabled());
    EXPECT_EQ(updater::ReadyForDatabaseUpdate, 0);
}

// The order counts as well as the titles, since the picture tests address cells by position: Sit.
// is column 5 of DBGrid1, while Conectou, Ping and Atualizado are columns 0, 5 and 6 of DBGrid2.
TEST_F(MainWindowTest, GridsShowTheirColumns) {
    QStringList titles1, titles2;
    for (const auto& c : w->DBGrid1->Columns())
        titles1 << c.title;
    for (const auto& c : w->DBGrid2->Columns())
        titles2 << c.title;
    EXPECT_EQ(titles1, (QStringList{"ID", "URL", "Baixado", "Tam. Nuvem", "Tam. Disco", "Sit."}));
    EXPECT_EQ(titles2,
              (QStringList{"Conectou", "Nome", "Ip", "Endereco", "Versao", "Ping", "Atualizado"}));
}

// Each column shows the field of its title (the status columns draw
// pictures and show no text), and none is hidden.
TEST_F(MainWindowTest, GridColumnsShowTheirRowsFields) {
    // Unlike ClientDataSet1, this data set is not open after the window's creation, so it is
    // created before a row is added.
    w->CDS->CreateDataSet();
    w->CDS->Append();
    w->CDS->FieldByName("ID").SetAsInteger(7);
    w->CDS->FieldByName("NOME").SetAsString("http://host/a.zip");
    w->CDS->FieldByName("NOME2").SetAsString("a.zip");
    w->CDS->FieldByName("BAIXADO").SetAsString("SIM");
    w->CDS->FieldByName("TAMANHO").SetAsInteger(1234);
    w->CDS->FieldByName("TAMANHO_DISCO").SetAsInteger(567);
    w->CDS->Post();
    w->ClientDataSet1->Append();
    // One pair has to spell out std::pair for the type of the list to be deduced; the others are
    // converted to it.
    for (const auto& [field, value] : {std::pair{"Nome", "01.ini"},
                                       {"Ip", "10.0.0.2"},
                                       {"Endereco", "/d/x.fdb"},
                                       {"Conectou", "SIM"},
                                       {"Versao", "V9"},
                                       {"Ping", "NAO"},
                                       {"Atualizado", "hoje"}})
        w->ClientDataSet1->FieldByName(field).SetAsString(value);
    w->ClientDataSet1->Post();

    auto shown = [](ui::TDBGrid* grid) {
        QStringList cells;
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            cells << grid->model()->index(0, c).data().toString();
            // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile
            // in a lambda that returns the cells.
            EXPECT_GT(grid->columnWidth(c), 0) << c;
            EXPECT_FALSE(grid->isColumnHidden(c)) << c;
        }
        return cells;
    };
    EXPECT_EQ(shown(w->DBGrid1), (QStringList{"7", "http://host/a.zip", "SIM", "1234", "567", ""}));
    // Of the three picture columns only Conectou, the first, gives an empty text. Ping and
    // Atualizado still hand out their field's value here.
    EXPECT_EQ(shown(w->DBGrid2),
              (QStringList{"", "01.ini", "10.0.0.2", "/d/x.fdb", "V9", "NAO", "hoje"}));
}

TEST_F(MainWindowTest, AnExceptionInATimerHandlerIsLoggedAndShowsNoBox) {
    // The wait below may last 2000 ms, long enough for the start-up timer to fire and add lines of
    // its own.
    w->timerinicio->SetEnabled(false);
    w->TIMERSEQUENCIACREATE->OnTimer = [this] {
        // Switched off before the throw, or the timer would fire again every 10 ms and log the
        // error more than once.
        w->TIMERSEQUENCIACREATE->SetEnabled(false);
        throw std::runtime_error("Can't connect to MySQL server");
    };
    w->TIMERSEQUENCIACREATE->SetInterval(10);
    w->TIMERSEQUENCIACREATE->SetEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Appended().isEmpty(); }, 2000));
    EXPECT_EQ(Appended(), (QStringList{"09:05:07 - Erro: Can't connect to MySQL server\r", ""}));
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(MainWindowTest, TheSilentAbortLeavesNoLine) {
    w->timerinicio->OnTimer = [this] {
        w->timerinicio->SetEnabled(false);
        ui::Abort();
    };
    w->timerinicio->SetInterval(10);
    // A fixed wait, since there is no event for a line that does not come. 100 ms leave ample room
    // for the 10 ms timer.
    QTest::qWait(100);
    // Shows that the handler did run; without this check, an empty log could also mean that the
    // timer never fired.
    EXPECT_FALSE(w->timerinicio->Enabled());
    EXPECT_TRUE(Appended().isEmpty());
    EXPECT_TRUE(boxes.Requests().empty());
}

// Log() puts the time directly in front of its text, so the caller's text brings its own " - ".
// LogText() adds no time and keeps the carriage return.
TEST_F(MainWindowTest, LogLinesCarryTheTimeOfDayOrNothing) {
    w->Log(" - SUCESSO AO CONECTAR NA BASE DE DADOS NA NUVEM");
    w->LogText(std::string("Sucesso ao pingar em 127.0.0.1\r"));
    EXPECT_EQ(Appended(), (QStringList{"09:05:07 - SUCESSO AO CONECTAR NA BASE DE DADOS NA NUVEM",
                                       "Sucesso ao pingar em 127.0.0.1\r"}));
}

// The time is written as the user's regional setting writes times.
TEST_F(MainWindowTest, TheLogTimeFollowsTheSystemsTimeFormat) {
    struct Case {
        const char* locale;
        QTime time;
        const char* line;
    };
    // 19:05:12 separates the formats by its hour, 19 against 07 PM. 09:05:07 has the same digits
    // in both, so there the AM makes the difference, and the leading zero must stay.
    const Case cases[] = {
        {"C", QTime(19, 5, 12), "19:05:12 - Erro: sem rede\r"},
        {"pt_BR.UTF-8", QTime(19, 5, 12), "19:05:12 - Erro: sem rede\r"},
        {"en_US.UTF-8", QTime(19, 5, 12), "07:05:12 PM - Erro: sem rede\r"},
        {"en_US.UTF-8", QTime(9, 5, 7), "09:05:07 AM - Erro: sem rede\r"},
    };
    w->timerinicio->SetEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        testsupport::TimeLocale locale(c.locale);
        // The time is captured by value because this clock stays installed after the test body,
        // when `cases` is gone, until the destructor replaces it.
        ui::SetClock([t = c.time] { return QDateTime(QDate(2026, 12, 14), t); });
        // Removes the advice too, which is why the checks below compare all the lines and do not
        // use Appended().
        w->ReceiveServidor->Clear();
        w->TIMERSEQUENCIACREATE->OnTimer = [this] {
            w->TIMERSEQUENCIACREATE->SetEnabled(false);
            throw std::runtime_error("sem rede");
        };
        w->TIMERSEQUENCIACREATE->SetInterval(1);
        w->TIMERSEQUENCIACREATE->SetEnabled(true);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w->ReceiveServidor->Lines().isEmpty(); }));
        EXPECT_EQ(w->ReceiveServidor->Lines(), (QStringList{c.line, ""}));
    }
}

TEST_F(MainWindowTest, TheFileRoutinesLogIntoTheWindow) {
    const std::string notAProgram = QV_SOURCE_DIR "/README.md";
    // A file that is not a program gives version 0. The routine is handed only a path, yet its
    // line must arrive in the window's log.
    EXPECT_EQ(routines::pegaversao(notAProgram), 0);
    EXPECT_EQ(Appended(), (QStringList{QString::fromStdString(
                              "09:05:07 - Vers\xC3\xA3o do arquivo: " + notAProgram + " - : 0")}));
}

TEST_F(MainWindowTest, BitBtn1TogglesTheAdvancedOptions) {
    // isVisible() is false for any child of a window that is not shown, so the toggle can be seen
    // only after Show().
    w->Show();
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(w->groupadvanced->isVisible());
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(w->groupadvanced->isVisible());
}

TEST_F(MainWindowTest, ChoosingAHostResetsTheListUnlessItWasAlreadyChosen) {
    // Off from the start, so that Enabled() tells afterwards whether a click has started the
    // sequence again.
    w->timerinicio->SetEnabled(false);
    AddDatabaseRow("01.ini");
    AddDatabaseRow("PD.INI");
    w->Show();
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);

    QTest::mouseClick(w->RadioGroup1->Button(0), Qt::LeftButton);  // already selected
    EXPECT_EQ(w->ClientDataSet1->RecordCount(), 2);
    EXPECT_FALSE(w->timerinicio->Enabled());

    // Another host empties the list but leaves it open, and starts the timer again.
    QTest::mouseClick(w->RadioGroup1->Button(1), Qt::LeftButton);
    EXPECT_EQ(w->EditHost->text(), kAlternative);
    EXPECT_EQ(w->ClientDataSet1->RecordCount(), 0);
    EXPECT_TRUE(w->ClientDataSet1->Active());
    EXPECT_TRUE(w->timerinicio->Enabled());

    // Off once more, or the last check would pass on the timer that the previous click started.
    w->timerinicio->SetEnabled(false);
    QTest::mouseClick(w->RadioGroup1->Button(0), Qt::LeftButton);
    EXPECT_EQ(w->EditHost->text(), kPrimary);
    EXPECT_TRUE(w->timerinicio->Enabled());
}

// The text at the moment of leaving decides, not whether it changed: the alternative address
// resets the list although it is a configured server, and the same foreign address does so twice
// in a row.
TEST_F(MainWindowTest, LeavingEditHostResetsTheListForAnyAddressButPrimaryAndMirror) {
    struct Case {
        const char* text;
        bool resets;
    };
    const Case cases[] = {
        {kPrimary, false},
        {kMirror, false},
        {kAlternative, true},
        {"HTTP://127.0.0.1:18080", true},  // exact comparison
        {"http://10.1.1.1", true},
        {"http://10.1.1.1", true},  // unchanged since the last exit: again
    };
    ShowAndActivate();
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        w->timerinicio->SetEnabled(false);
        AddDatabaseRow("01.ini");
        w->EditHost->setFocus(Qt::MouseFocusReason);
        w->EditHost->setText(c.text);
        // Moving the focus to another widget is the exit the window reacts to. The reaction comes
        // within this call, so the checks need no wait.
        w->BitBtn2->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(w->timerinicio->Enabled(), c.resets);
        // A row was added just before, so the list is empty here only if leaving the field cleared
        // it.
        EXPECT_EQ(w->ClientDataSet1->IsEmpty(), c.resets);
        EXPECT_EQ(w->EditHost->text(), c.text);
        // Cases that do not reset leave their row behind; it is removed so that each pass starts
        // from an empty list.
        while (!w->ClientDataSet1->IsEmpty())
            w->ClientDataSet1->Delete();
    }
}

// Which status picture a cell shows: the colour at the centre of the place
// where the pictures are drawn.
class StatusPictureTest : public MainWindowTest {
  protected:
    // None means that the sampled pixel has the colour of neither picture.
    enum Shown { None, Image0, Image1 };

    // Scrolls first, so that the cell lies inside the grabbed viewport. Pictures are expected 1
    // pixel in from the cell's corner with their centre at (8, 8), so a cell at (100, 40) is
    // sampled at (109, 49). This relies on the two pictures having different centre colours, on
    // the cell's background and text matching neither there, and on a device pixel ratio of 1, as
    // widget coordinates are used as image coordinates.
    Shown PictureIn(ui::TDBGrid* grid, int row, int column) {
        grid->scrollTo(grid->model()->index(row, column));
        const QImage image = grid->viewport()->grab().toImage();
        const QRect cell = grid->CellRect(row, column);
        const QColor at = image.pixelColor(cell.left() + 1 + 8, cell.top() + 1 + 8);
        const auto centre = [this](int i) {
            return w->ImageDbGrid->Picture(i).toImage().pixelColor(8, 8);
        };
        return at == centre(1) ? Image1 : at == centre(0) ? Image0 : None;
    }
};

// The sizes decide whether there is a picture and BAIXADO decides which: SIM with 2048 and 1024
// shows none, SIM with 2048 twice shows Image1, and NAO or "sim" with equal sizes shows Image0.
// Two empty sizes count as equal.
TEST_F(StatusPictureTest, DownloadRowsShowAPictureOnlyWhenBothSizesAgree) {
    struct Row {
        const char* baixado;
        const char* tamanho;
        const char* disco;
        Shown shown;
    };
    const Row rows[] = {
        {"SIM", "2048", "1024", None},  // sizes differ
        {"NAO", "2048", "1024", None},  // sizes differ
        {"SIM", "2048", "2048", Image1}, {"NAO", "2048", "2048", Image0},
        {"NAO", "", "", Image0},    // not yet downloaded
        {"sim", "5", "5", Image0},  // exact comparison
    };
    w->CDS->CreateDataSet();
    for (const Row& r : rows) {
        w->CDS->Append();
        w->CDS->FieldByName("BAIXADO").SetAsString(r.baixado);
        w->CDS->FieldByName("TAMANHO").SetAsString(r.tamanho);
        w->CDS->FieldByName("TAMANHO_DISCO").SetAsString(r.disco);
        w->CDS->Post();
    }
    w->CDS->First();
    w->Show();
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PictureIn(w->DBGrid1, i, 5), rows[i].shown);
        // Column 2 shows BAIXADO itself and stays without a picture, although that field chooses
        // the one in column 5.
        EXPECT_EQ(PictureIn(w->DBGrid1, i, 2), None);
    }
}

// Unlike the download rows, these status cells always carry a picture: an empty value or an error
// text gives Image0, just as NAO does.
TEST_F(StatusPictureTest, DatabaseRowsShowConnectedPingAndUpdated) {
    struct Row {
        const char* conectou;
        const char* ping;
        const char* atualizado;
    };
    // The second row expects Image0, Image1, Image0, so a Ping cell drawn from one of the other
    // two fields would be noticed.
    const Row rows[] = {
        {"SIM", "SIM", "SIM"},
        {"NAO", "SIM", "ERRO NA ATUALIZACAO"},
        {"", "NAO", "NAO"},
    };
    for (const Row& r : rows) {
        w->ClientDataSet1->Append();
        w->ClientDataSet1->FieldByName("Nome").SetAsString("01.ini");
        w->ClientDataSet1->FieldByName("Conectou").SetAsString(r.conectou);
        w->ClientDataSet1->FieldByName("Ping").SetAsString(r.ping);
        w->ClientDataSet1->FieldByName("Atualizado").SetAsString(r.atualizado);
        w->ClientDataSet1->Post();
    }
    w->Show();
    const auto expected = [](const char* value) {
        // The conversion to std::string makes this a comparison of text; two const char* would be
        // compared by address.
        return std::string(value) == "SIM" ? Image1 : Image0;
    };
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PictureIn(w->DBGrid2, i, 0), expected(rows[i].conectou));
        EXPECT_EQ(PictureIn(w->DBGrid2, i, 5), expected(rows[i].ping));
        EXPECT_EQ(PictureIn(w->DBGrid2, i, 6), expected(rows[i].atualizado));
        // Nome is not a status column, so a picture here would mean that the drawing reached the
        // wrong cells.
        EXPECT_EQ(PictureIn(w->DBGrid2, i, 1), None);
    }
}

}  // namespace
