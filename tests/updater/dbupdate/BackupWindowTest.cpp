#include "updater/dbupdate/BackupWindow.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/DataSet.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Timer.h"
#include "tests/platform/fb/TcpRelay.h"
#include "tests/support/Isql.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ShellFixtures.h"
#include "tests/support/TestSettings.h"
#include "tests/support/TimeLocale.h"
#include "tests/updater/support/LocalDatabase.h"
#include "tests/updater/support/MainWindowFixture.h"
#include "updater/dbupdate/IbBackupService.h"

namespace {

using updater::TFrmBackupInterno;
namespace fs = std::filesystem;

// The lines the window writes before the service's output, for the
// check boxes at their design-time states.
QStringList Preamble(const QString& server, const QStringList& flags) {
    return {"Preparando para gerar o backup...",
            "",
            "  Ignorar checksum: " + flags[0],
            "  Ignorar transações em limbo: " + flags[1],
            "  Coletar lixo: " + flags[2],
            "  Formato transportável: " + flags[3],
            "  Verbose: " + flags[4],
            "  Nome do servidor: " + server,
            "",
            "",
            "/***INICIO***\\",
            ""};
}

const QStringList kEnd = {"", "/****FIM DO GBAK****\\", "Backup concluído."};

// Restores a backup file with gbak into a new database; the credentials
// travel in the environment, never on the command line.
int RestoreWithGbak(const std::string& backup, const std::string& database, std::string& output) {
    const testsupport::IsqlRun run =
        testsupport::RunAsAdmin({"gbak", "-c", backup, "127.0.0.1:" + database});
    output += run.output;
    return run.exitCode;
}

class BackupWindowTest : public testsupport::MainWindowFixture {
  protected:
    BackupWindowTest() {
        ui::SetClock([] { return QDateTime(QDate(2026, 12, 14), QTime(19, 5, 12)); });
        CreateWindow();
        database = install.DataPath("LOJA.FDB");
        testsupport::CreateFirebirdDatabase(
            database,
            {"CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))",
             "INSERT INTO CLIENTES VALUES (1, 'Ana')", "INSERT INTO CLIENTES VALUES (2, 'Bruno')"});
    }

    // Appends a row to the local database list; it becomes the current row.
    void AddRow(const std::string& nome, const std::string& ip, const std::string& endereco) {
        ui::TClientDataSet& list = *w->ClientDataSet1;
        list.Append();
        list.FieldByName("Nome").SetAsString(nome);
        list.FieldByName("Ip").SetAsString(ip);
        list.FieldByName("Endereco").SetAsString(endereco);
        list.FieldByName("Conectou").SetAsString("SIM");
        list.Post();
    }

    // A window that waits to be started by the test.
    std::unique_ptr<TFrmBackupInterno> NewWindow() {
        auto window = std::make_unique<TFrmBackupInterno>();
        window->Timer1->SetEnabled(false);
        return window;
    }

    std::string ExpectedFile() const {
        return install.Path("BACKUP/UPDATE_DB_0114122026_190512.FBK");
    }

    std::string database;
    // The example of the backup name is written in this region's formats.
    testsupport::TimeLocale timeLocale{"pt_BR.UTF-8"};
};

TEST(SomenteNumero, KeepsTheDigitsInOrder) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"14/12/2026", "14122026"}, {"19:05:12", "190512"}, {"a1b2-c3 ", "123"}, {"", ""},
        {"sem digitos", ""},        {"0099", "0099"},
    };
    for (const auto& [text, digits] : cases)
        EXPECT_EQ(updater::somenteNumero(text), digits) << text.toStdString();
}

// Every control lies inside the window, so none is cut off.
void ExpectControlsInside(const QWidget& window) {
    for (const QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!control->isWindow() && control->isVisible()) {
            EXPECT_TRUE(window.rect().contains(control->geometry()))
                << control->objectName().toStdString();
        }
}

// What the user meets on opening: the advice on a sky-blue page; about a
// second later the backup starts by itself, and about a second after it
// ends the window closes.
TEST_F(BackupWindowTest, OpensWithTheAdviceStartsAfterASecondAndClosesASecondAfterSuccess) {
    AddRow("01.ini", "127.0.0.1", database);
    QElapsedTimer elapsed;
    elapsed.start();
    auto window = std::make_unique<TFrmBackupInterno>();
    EXPECT_TRUE(fs::is_directory(install.Path("BACKUP")));
    qint64 started = -1, finished = -1, closed = -1;
    QStringList advice;
    QColor page;
    QString title;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QStringList lines = window->Memo1->Lines();
        if (advice.isEmpty() && window->isVisible()) {
            advice = lines;
            QWidget* viewport = window->Memo1->viewport();
            page = viewport->grab().toImage().pixelColor(viewport->width() - 3,
                                                         viewport->height() - 3);
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->isAncestorOf(window->Memo1))
                    title = top->windowTitle();
            ExpectControlsInside(*window);
        }
        if (started < 0 && lines.value(0) == "Preparando para gerar o backup...")
            started = elapsed.elapsed();
        if (finished < 0 && lines.value(lines.size() - 1) == "Backup concluído.")
            finished = elapsed.elapsed();
        if (closed < 0 && finished >= 0 && !window->isVisible())
            closed = elapsed.elapsed();
    });
    watch.start(5);
    QTimer::singleShot(60000, window.get(), [&] { window->close(); });

    window->ShowModal();
    QTest::qWait(20);

    EXPECT_EQ(title, "Backup do Banco de Dados");
    EXPECT_GT(advice.size(), 3);
    EXPECT_FALSE(advice.contains("Preparando para gerar o backup..."));
    EXPECT_EQ(page, QColor(0xA6, 0xCA, 0xF0));
    EXPECT_GE(started, 900);
    ASSERT_GE(finished, started);
    EXPECT_GE(closed - finished, 900);
    EXPECT_TRUE(window->BackupDone());
    window.reset();
    EXPECT_EQ(updater::FrmBackupInterno, nullptr);
}

// The user finds each option by its caption; its state at opening and after
// a click shows in the lines the backup writes.
TEST_F(BackupWindowTest, EachOptionByItsCaptionShowsInTheBackupLines) {
    struct Case {
        const char* caption;
        const char* line;
        const char* atOpening;
        const char* clicked;
    };
    const Case cases[] = {
        {"Ignorar CheckSum", "  Ignorar checksum: ", "0", "-1"},
        {"Ignorar transações em limbo", "  Ignorar transações em limbo: ", "-1", "0"},
        {"Coletar Lixo", "  Coletar lixo: ", "0", "-1"},
        {"Formato transportável", "  Formato transportável: ", "-1", "0"},
        {"Verbose - Detalhes", "  Verbose: ", "-1", "0"},
    };
    // No such database: the lines are written before the server says so.
    AddRow("01.ini", "127.0.0.1", install.DataPath("NAO_EXISTE.FDB"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        for (const bool click : {false, true}) {
            auto window = NewWindow();
            window->Show();
            QCheckBox* box = nullptr;
            for (QCheckBox* candidate : window->findChildren<QCheckBox*>())
                if (candidate->text() == QString::fromUtf8(c.caption))
                    box = candidate;
            ASSERT_NE(box, nullptr);
            if (click)
                QTest::mouseClick(box, Qt::LeftButton);
            QTest::mouseClick(window->BTGeraBack, Qt::LeftButton);
            EXPECT_TRUE(window->Memo1->Lines().contains(QString::fromUtf8(c.line) +
                                                        (click ? c.clicked : c.atOpening)))
                << window->Memo1->Lines().join('\n').toStdString();
        }
    }
}

// The date and time in the name are the user's formats reduced to their
// digits; the configuration file gives its first two characters.
TEST_F(BackupWindowTest, TheBackupFileIsNamedInTheSystemsFormats) {
    struct Case {
        const char* locale;
        const char* nome;
        const char* file;
    };
    const Case cases[] = {
        {"pt_BR.UTF-8", "01.ini", "UPDATE_DB_0114122026_190512.FBK"},
        {"en_US.UTF-8", "01.ini", "UPDATE_DB_0112142026_070512.FBK"},
        {"de_DE.UTF-8", "PD.INI", "UPDATE_DB_PD14122026_190512.FBK"},
        {"C", "01.ini", "UPDATE_DB_01121426_190512.FBK"},
        {"pt_BR.UTF-8",
         "\xC3\xA9"
         "1.ini",
         "UPDATE_DB_\xC3\xA9"
         "114122026_190512.FBK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        testsupport::TimeLocale locale(c.locale);
        fs::remove_all(install.Path("BACKUP"));
        AddRow(c.nome, "127.0.0.1", database);
        auto window = NewWindow();
        window->Show();
        QTest::mouseClick(window->BTGeraBack, Qt::LeftButton);
        EXPECT_TRUE(window->BackupDone());
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(install.Path("BACKUP")))
            files.push_back(entry.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{c.file});
    }
}

// The whole life of the window as the database update opens it: it starts
// itself, backs up the current row's database and closes itself.
TEST_F(BackupWindowTest, BacksUpTheCurrentRowAndClosesItself) {
    AddRow("02.ini", "127.0.0.1", "/nao/existe.fdb");
    AddRow("01.ini", "localhost", database);
    auto window = std::make_unique<TFrmBackupInterno>();
    // Should it never close, the test ends instead of hanging.
    QTimer::singleShot(60000, window.get(), [&] { window->close(); });

    window->ShowModal();

    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->BackupDone());
    EXPECT_FALSE(window->TimerClose->Enabled());
    EXPECT_TRUE(window->BTGeraBack->isEnabled());
    EXPECT_EQ(window->IBBackupService1->BackupFile, std::vector<std::string>{ExpectedFile()});
    EXPECT_EQ(window->SDArquBack->selectedFiles(),
              QStringList{QString::fromStdString(ExpectedFile())});
    EXPECT_EQ(window->IBBackupService1->DatabaseName, database);
    EXPECT_EQ(window->IBBackupService1->ServerName, "localhost");
    const fb::BackupOptions& o = window->IBBackupService1->Options;
    EXPECT_TRUE(!o.ignoreChecksums && o.ignoreLimbo && o.noGarbageCollect && !o.nonTransportable &&
                o.verbose);

    const QStringList lines = window->Memo1->Lines();
    const QStringList preamble = Preamble("localhost", {"0", "-1", "0", "-1", "-1"});
    ASSERT_GT(lines.size(), preamble.size() + kEnd.size());
    EXPECT_EQ(lines.mid(0, preamble.size()), preamble);
    EXPECT_EQ(lines.mid(lines.size() - kEnd.size()), kEnd);
    const QStringList output =
        lines.mid(preamble.size(), lines.size() - preamble.size() - kEnd.size());
    // The server sends no verbose lines with a streamed file: the window
    // tells how much arrived, the whole file last.
    ASSERT_TRUE(fs::exists(ExpectedFile()));
    EXPECT_EQ(output.value(output.size() - 1),
              QString("  Recebido: %1 bytes").arg(fs::file_size(ExpectedFile())))
        << output.join('\n').toStdString();

    std::string gbak;
    const std::string restored = install.DataPath("RESTORED.FDB");
    ASSERT_EQ(RestoreWithGbak(ExpectedFile(), restored, gbak), 0) << gbak;
    EXPECT_EQ(testsupport::QueryValue(restored, "SELECT LIST(NOME, ',') FROM CLIENTES"),
              "Ana,Bruno");
}

TEST_F(BackupWindowTest, OptionsFollowTheCheckBoxesAndAnEmptyIpIsTheLocalServer) {
    AddRow("01.ini", "", database);
    auto window = NewWindow();
    window->CBIgnoChec->setChecked(true);
    window->CBIgnoLimb->setChecked(false);
    window->CBRecoLixo->setChecked(true);
    window->CBTran->setChecked(false);
    window->CBDetalhes->setChecked(false);

    window->BTGeraBack->Click();

    EXPECT_TRUE(window->BackupDone());
    EXPECT_TRUE(window->TimerClose->Enabled());
    EXPECT_EQ(window->IBBackupService1->ServerName, "127.0.0.1");
    const fb::BackupOptions& o = window->IBBackupService1->Options;
    EXPECT_TRUE(o.ignoreChecksums && !o.ignoreLimbo && !o.noGarbageCollect && o.nonTransportable &&
                !o.verbose);
    // Without verbose output nothing comes between the markers.
    EXPECT_EQ(window->Memo1->Lines(), Preamble("127.0.0.1", {"-1", "0", "-1", "0", "0"}) + kEnd);
    EXPECT_TRUE(fs::exists(ExpectedFile()));
}

// In the installation its group may write, the backup folder the window makes
// and the backup in it are the group's too, whatever the user's umask: the
// next user of the group writes the next backup there. Others never write
// either, nor read the backup.
TEST_F(BackupWindowTest, InASharedInstallationTheBackupFolderAndFileAreTheGroups) {
    AddRow("01.ini", "127.0.0.1", database);
    const testsupport::UmaskScope umask(077);
    ASSERT_FALSE(fs::exists(install.Path("BACKUP")));
    auto window = NewWindow();

    window->BTGeraBack->Click();

    ASSERT_TRUE(window->BackupDone());
    struct stat folder {};
    struct stat file {};
    struct stat installation {};
    ASSERT_EQ(::stat(install.Dir().c_str(), &installation), 0);
    ASSERT_EQ(::stat(install.Path("BACKUP").c_str(), &folder), 0);
    ASSERT_EQ(::stat(ExpectedFile().c_str(), &file), 0);
    EXPECT_EQ(folder.st_mode & 07777, 02775u);
    EXPECT_EQ(folder.st_gid, installation.st_gid);
    EXPECT_EQ(file.st_mode & 07777, 0660u);
    EXPECT_EQ(file.st_gid, installation.st_gid);
}

// The server, running as its own user, may not write into the installation:
// the file comes through the stream and this program writes it.
TEST_F(BackupWindowTest, TheServerWritesNothingIntoTheBackupFolder) {
    AddRow("01.ini", "127.0.0.1", database);
    fs::create_directories(install.Path("BACKUP"));
    ASSERT_EQ(::chown(install.Path("BACKUP").c_str(), ::getuid(), ::getgid()), 0);
    fs::permissions(install.Path("BACKUP"), fs::perms::owner_all);
    auto window = NewWindow();

    window->BTGeraBack->Click();

    EXPECT_TRUE(window->BackupDone());
    ASSERT_TRUE(fs::exists(ExpectedFile()));
    struct stat st {};
    ASSERT_EQ(::stat(ExpectedFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(install.Path("BACKUP")), {}), 1);
}

// A stream that breaks off half-way (the server's connection drops) is no
// backup: no file is left, the window says why and stays open.
TEST_F(BackupWindowTest, AStreamCutHalfWayIsNoBackup) {
    const std::string big = install.DataPath("GRANDE.FDB");
    testsupport::CreateFirebirdDatabase(big, testsupport::BulkTable(6));
    fbtest::TcpRelay relay(3050, 3'000'000);
    AddRow("01.ini", "127.0.0.1/" + std::to_string(relay.Port()), big);
    auto window = NewWindow();

    window->BTGeraBack->Click();

    EXPECT_FALSE(window->BackupDone());
    EXPECT_FALSE(window->TimerClose->Enabled());
    const QStringList lines = window->Memo1->Lines();
    EXPECT_TRUE(lines.contains("  Recebido: 1 MB")) << lines.join('\n').toStdString();
    // Lines added between two frames are all shown, as they are.
    EXPECT_EQ(window->Memo1->toPlainText().split('\n'), lines);
    EXPECT_TRUE(lines.contains("Ocorreu um erro inesperado. O backup não foi concluído."));
    EXPECT_FALSE(lines.contains("Backup concluído."));
    EXPECT_EQ(std::distance(fs::directory_iterator(install.Path("BACKUP")), {}), 0);
}

// The user presses "Gerar" at once; the start timer fires while that backup
// lets messages through and does not start a second one.
TEST_F(BackupWindowTest, OneBackupAtATime) {
    AddRow("01.ini", "127.0.0.1", database);
    TFrmBackupInterno window;
    window.Timer1->SetInterval(1);

    window.BTGeraBack->Click();

    EXPECT_FALSE(window.Timer1->Enabled());  // it fired
    EXPECT_TRUE(window.BackupDone());
    const QStringList lines = window.Memo1->Lines();
    EXPECT_EQ(lines.count("Preparando para gerar o backup..."), 1);
    EXPECT_EQ(lines.count("/****FIM DO GBAK****\\"), 1);
    EXPECT_EQ(lines.last(), "Backup concluído.");
}

// The server cannot write into the backup folder: here a file stands where
// the folder should be, which stops the server even when it runs as root.
TEST_F(BackupWindowTest, AFailedBackupIsReportedAndLeavesTheWindowOpen) {
    AddRow("01.ini", "127.0.0.1", database);
    for (const bool verbose : {true, false}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        fs::remove_all(install.Path("BACKUP"));
        testsupport::WriteFile(install.Path("BACKUP"), "not a folder");
        auto window = NewWindow();
        window->CBDetalhes->setChecked(verbose);

        window->BTGeraBack->Click();

        EXPECT_FALSE(window->BackupDone());
        EXPECT_FALSE(window->TimerClose->Enabled());
        EXPECT_TRUE(window->BTGeraBack->isEnabled());
        const QStringList lines = window->Memo1->Lines();
        // The server's message may take several lines.
        const qsizetype info = lines.indexOf("Informações da exceção:");
        ASSERT_GT(info, 0) << lines.join('\n').toStdString();
        ASSERT_LT(info + 1, lines.size());
        EXPECT_EQ(lines[info - 1], "Ocorreu um erro inesperado. O backup não foi concluído.");
        EXPECT_TRUE(lines[info + 1].startsWith("  ")) << lines[info + 1].toStdString();
        EXPECT_TRUE(lines.join('\n').contains("UPDATE_DB_0114122026_190512.FBK"))
            << lines.join('\n').toStdString();
        EXPECT_FALSE(lines.contains("Backup concluído."));
    }
}

// Opened as the database update opens it: the failure keeps it open past the
// close timer's second; once the folder can be written, "Gerar" again backs
// up and the window closes itself.
TEST_F(BackupWindowTest, AfterAFailureGerarRetriesAndThenTheWindowCloses) {
    AddRow("01.ini", "127.0.0.1", database);
    auto window = std::make_unique<TFrmBackupInterno>();
    fs::remove_all(install.Path("BACKUP"));
    testsupport::WriteFile(install.Path("BACKUP"), "not a folder");
    bool openAfterFailure = false;
    QTimer::singleShot(3500, window.get(), [&] {
        openAfterFailure = window->isVisible() && !window->BackupDone() &&
                           window->Memo1->Lines().contains("Informações da exceção:");
        fs::remove(install.Path("BACKUP"));
        QTest::mouseClick(window->BTGeraBack, Qt::LeftButton);
    });
    QTimer::singleShot(60000, window.get(), [&] { window->close(); });

    window->ShowModal();

    EXPECT_TRUE(openAfterFailure);
    EXPECT_TRUE(window->BackupDone());
    EXPECT_EQ(window->Memo1->Lines().last(), "Backup concluído.");
    EXPECT_TRUE(fs::exists(ExpectedFile()));
}

TEST_F(BackupWindowTest, EscFromAnyControlFecharAndTheCloseTimerCloseTheWindow) {
    auto window = NewWindow();
    for (QWidget* control :
         std::vector<QWidget*>{window->Memo1, window->CBTran, window->BTGeraBack, window.get()}) {
        SCOPED_TRACE(control->objectName().toStdString());
        window->Show();
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
    }
    window->Show();
    QTest::mouseClick(window->btnfechar, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());

    window->Show();
    window->TimerClose->SetEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
    EXPECT_FALSE(window->TimerClose->Enabled());
}

// Enter presses the default button "Gerar" from a control that is not a
// button. With no database in the list the backup fails at once.
TEST_F(BackupWindowTest, EnterPressesGerar) {
    auto window = NewWindow();
    window->Show();
    QTest::keyClick(window->CBTran, Qt::Key_Return);
    EXPECT_EQ(window->Memo1->Lines().value(0), "Preparando para gerar o backup...");
    EXPECT_TRUE(
        window->Memo1->Lines().contains("Ocorreu um erro inesperado. O backup não foi concluído."));
    EXPECT_FALSE(window->BackupDone());
}

}  // namespace
