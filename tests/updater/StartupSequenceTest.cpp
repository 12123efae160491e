/*
 * Runs the update window's two startup steps against a local file server, cloud table and Firebird
 * server, and checks what they leave in the log, the lists and the install folder. The first step,
 * timerinicioTimer, fetches missing client files and the starter database, then enables
 * TIMERSEQUENCIACREATE. That timer's step reads the cloud row into the updater globals, rebuilds
 * the volume list in CDS and fills ClientDataSet1 with one row per short configuration file. Files
 * and the cloud row must be in place before a step runs. Tests call a handler directly, or go
 * through the timer when a failure has to reach the window's own error handling.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/shell/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataSet.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"
#include "tests/platform/net/TestHttpServer.h"
#include "tests/support/ArchiveFixtures.h"
#include "tests/support/TestSettings.h"
#include "tests/updater/support/CloudTable.h"
#include "tests/updater/support/LocalDatabase.h"
#include "tests/updater/support/MainWindowFixture.h"
#include "tests/updater/support/SignedFileServer.h"
#include "updater/CloudConnection.h"
#include "updater/IbDatabaseComponent.h"

namespace {

using testsupport::SetCloudRow;

// The content is a run of 'x', so only a file's presence and size count. An existing file is
// truncated first. The folder must already exist, because a stream that fails to open writes
// nothing and raises no error.
void Touch(const std::string& path, std::size_t size = 1) {
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

// The expected log lines carry a literal 09:05:07, so the tests rely on the log showing that one
// time throughout.
class StartupSequenceTest : public testsupport::MainWindowFixture {
  protected:
    // The audit model as an earlier start left it: unpacked beside its
    // archive, so nothing is fetched.
    void PlaceAuditModel() {
        testsupport::CreateFirebirdDatabase(install.DataPath("modelo_auditoria.fdb"));
        // The text is no ZIP archive: the step must be content with the file being there and must
        // not try to unpack it.
        testsupport::WriteFile(install.DataPath("modelo_auditoria.zip"), "kept archive");
    }

    // One row of the local database list, field by field.
    struct Row {
        // Conectou, Ping and Atualizado hold SIM or NAO, and Versao is empty when no version was
        // read. The order of the fields matters, since rows are filled and expected by position.
        // The defaulted comparison lets EXPECT_EQ compare whole lists.
        std::string Nome, Ip, Endereco, Conectou, Versao, Ping, Atualizado;
        bool operator==(const Row&) const = default;
    };

    // Walks the list from its first record and leaves the cursor at the end. The rows keep the
    // list's own order, which the expected values depend on.
    std::vector<Row> DatabaseRows() {
        std::vector<Row> rows;
        ui::TClientDataSet& list = *w->ClientDataSet1;
        for (list.First(); !list.Eof(); list.Next()) {
            auto f = [&](const char* name) { return list.FieldByName(name).AsString(); };
            rows.push_back({f("Nome"), f("Ip"), f("Endereco"), f("Conectou"), f("Versao"),
                            f("Ping"), f("Atualizado")});
        }
        return rows;
    }

    // Runs the second step as its timer does, under the window's guard.
    void RunSecondStepByTimer() {
        // The number of log entries is taken before the timer starts. A timer that has gone off
        // does not by itself show that the step ran, so a new log entry is awaited too. A step
        // that logged nothing would fail here after 15 seconds.
        const int before = static_cast<int>(Appended().size());
        w->TIMERSEQUENCIACREATE->SetInterval(10);
        w->TIMERSEQUENCIACREATE->SetEnabled(true);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !w->TIMERSEQUENCIACREATE->Enabled() && Appended().size() > before; },
            15000));
        // Keeps the event loop running a little longer, so that work still queued is done before
        // the test reads the log.
        QTest::qWait(50);
    }

    // The files of the first step, all in place: nothing to fetch.
    void StageClientFiles() {
        // The mixed case is deliberate input: the step saves the same libraries under upper-case
        // names such as LIBMYSQL41.DLL, so it must find a file whatever the case of its name, or
        // it would fetch it again.
        for (const char* name : {"libmysql41.dll", "LIBMYSQL50.DLL", "LibMySql51.dll",
                                 "LIBMYSQL55.DLL", "fbclient.dll", "GDS32.DLL"})
            Touch(install.Path(name));
        testsupport::WriteDatabaseIni(install.Path("01.ini"), "");
        Touch(install.DataPath("X.FDB"));
        StageOwnFolderClientFiles();
    }

    // The window with `files` as its file server and signing key; returns
    // the server's address.
    std::string CreateWindowServedBy(const testsupport::SignedFileServer& files) {
        // The address loses its last character because callers append paths that begin with a
        // slash, such as /files/instalador/x.zip. The server has to be started before this is
        // called, as both callers do.
        std::string host = files.BaseUrl();
        host.pop_back();
        CreateWindow(host);
        // The key goes into a copy of the current settings after the window exists, so the other
        // settings keep the values they had at that point.
        shell::Settings settings = shell::Settings::Current();
        settings.UpdatePublicKey = files.PublicKey();
        shell::Settings::SetCurrent(settings);
        return host;
    }

    // Runs the first step with every client file in place and `archive` as
    // the starter database's archive on the signed file server.
    void RunFirstStepWithStarterArchive(testsupport::SignedFileServer& files,
                                        const std::string& archive) {
        files.Put("instalador/x.zip", archive);
        files.Start();
        StageClientFiles();
        // StageClientFiles has just put an X.FDB in place. Removing it leaves the starter database
        // as the one thing missing, so the step fetches only x.zip.
        std::filesystem::remove(install.DataPath("X.FDB"));
        CreateWindowServedBy(files);

        w->timerinicioTimer();
    }

    // The updater's own folder is the test program's folder: its two client
    // copies are made once and kept.
    static void StageOwnFolderClientFiles() {
        const std::string own = QCoreApplication::applicationDirPath().toStdString();
        for (const char* name : {"gds32.dll", "fbclient.dll"})
            if (!std::filesystem::exists(own + "/" + name))
                Touch(own + "/" + name);
    }
};

TEST_F(StartupSequenceTest, VolumeListFollowsTheCloudVolumeCount) {
    // This test starts no server at that address. It only has to appear as the beginning of each
    // row's NOME.
    CreateWindow("http://127.0.0.1:18090");
    const std::string base = "http://127.0.0.1:18090/files/ultimaatualizacao/";
    const std::vector<std::string> twelve{
        "travendelsoft1.zip", "travendelsoft1.z01", "travendelsoft1.z02", "travendelsoft1.z03",
        "travendelsoft1.z04", "travendelsoft1.z05", "travendelsoft1.z06", "travendelsoft1.z07",
        "travendelsoft1.z08", "travendelsoft1.z09", "travendelsoft1.z10", "travendelsoft1.z11"};
    // A count of n gives the .zip and n - 1 numbered parts: 12 ends at .z11, 1 gives the .zip
    // alone and 0 an active but empty list. The counts shrink from case to case, so rows left over
    // from the run before would show up as extra names.
    const std::pair<int, std::vector<std::string>> cases[] = {
        {12, twelve}, {1, {"travendelsoft1.zip"}}, {0, {}}};
    // One window: each run rebuilds the list from scratch.
    for (const auto& [count, expected] : cases) {
        // The values are the volume count, the metadata size, the executable's size and the
        // version, in the order in which the step puts them into the updater globals.
        SetCloudRow(count, 777, 1234567, "V1");
        w->TIMERSEQUENCIACREATETimer();
        EXPECT_EQ(updater::CloudVolumeCount, count);
        ui::TClientDataSet& cds = *w->CDS;
        ASSERT_TRUE(cds.Active());
        std::vector<std::string> names;
        int id = 0;
        for (cds.First(); !cds.Eof(); cds.Next(), ++id) {
            EXPECT_EQ(cds.FieldByName("ID").AsInteger(), id);
            names.push_back(cds.FieldByName("NOME2").AsString());
            EXPECT_EQ(cds.FieldByName("NOME").AsString(), base + names.back());
            EXPECT_EQ(cds.FieldByName("BAIXADO").AsString(), "NAO");
            // Both sizes are null at this stage, which is not the same as a size of zero.
            EXPECT_TRUE(cds.FieldByName("TAMANHO").IsNull());
            EXPECT_TRUE(cds.FieldByName("TAMANHO_DISCO").IsNull());
        }
        EXPECT_EQ(names, expected) << count;
    }
}

TEST_F(StartupSequenceTest, SummaryAndUpdateButtonFollowTheCloudAndTheLocalExecutable) {
    Touch(install.Path("TRAVENDELSOFT.EXE"), 4321);
    CreateWindow();
    SetCloudRow(3, 500, 98765, "2.0.1");
    w->TIMERSEQUENCIACREATETimer();
    EXPECT_EQ(updater::CloudMetadataSize, 500);
    EXPECT_EQ(updater::CloudExeSize, 98765);
    EXPECT_EQ(updater::CloudVersion, "2.0.1");
    EXPECT_TRUE(w->BtnAtualizaGeral->isEnabled());
    // 98765 comes from the cloud row and 4321 from the size given to Touch above.
    EXPECT_EQ(w->Panel5->Caption(),
              "Versão do Banco de dados na nuvem: [2.0.1] Tamanho do Executável na Nuvem: "
              "[98765] Tamanho do Executável na sua máquina: [4321]");
    // With no configuration file in the folder the step pings and connects to nothing, so the
    // cloud line is the whole log.
    EXPECT_EQ(Appended(), QStringList{"09:05:07 - SUCESSO AO CONECTAR NA BASE DE DADOS NA NUVEM"});
    EXPECT_TRUE(w->ClientDataSet1->IsEmpty());
    EXPECT_EQ(w->StatusBar1->PanelText(0), "Firebird Detectado");

    // While another process holds the main executable open, the update
    // cannot go on.
    QProcess holder;
    // The child process never reads the file. As its standard input, the executable simply stays
    // open in another process for as long as sleep runs.
    holder.setStandardInputFile(QString::fromStdString(install.Path("TRAVENDELSOFT.EXE")));
    holder.start("/bin/sleep", {"600"});
    ASSERT_TRUE(holder.waitForStarted());
    QTest::qWait(100);
    // The row is written again because the cloud table is shared, and other test programs may have
    // changed it since the first run.
    SetCloudRow(3, 500, 98765, "2.0.1");
    w->TIMERSEQUENCIACREATETimer();
    holder.kill();
    // Waits for the child to end, so that the QProcess is not destroyed while its process still
    // runs.
    holder.waitForFinished();
    EXPECT_FALSE(w->BtnAtualizaGeral->isEnabled());
    // The first entry belongs to the run before, so the comparison starts at the second.
    EXPECT_EQ(
        Appended().mid(1),
        (QStringList{"09:05:07 - SUCESSO AO CONECTAR NA BASE DE DADOS NA NUVEM",
                     QString::fromStdString("09:05:07 - PROVAVELMENTE O ARQUIVO " + install.Dir() +
                                            "/TRAVENDELSOFT.EXE ESTÁ ABERTO, A ATUALIZAÇÃO "
                                            "NAO PODE CONTINUAR.")}));
    // A held executable is reported with size 0, although the file still has its 4321 bytes.
    EXPECT_EQ(w->Panel5->Caption(),
              "Versão do Banco de dados na nuvem: [2.0.1] Tamanho do Executável na Nuvem: "
              "[98765] Tamanho do Executável na sua máquina: [0]");
    EXPECT_EQ(w->CDS->RecordCount(), 3);  // the sequence went on
}

TEST_F(StartupSequenceTest, CloudDownLogsTheErrorAndTheWindowStaysUsable) {
    CreateWindow("http://127.0.0.1:9", "127.0.0.2");  // nothing listens there
    // Run by the timer because the failed connection ends the step with an error that the window's
    // guard logs. A direct call would bypass that guard.
    RunSecondStepByTimer();
    const QStringList lines = Appended();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("09:05:07 - Erro: ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("127.0.0.2")) << lines[0].toStdString();
    // The message ends in CR LF. Split at the line feeds, it becomes one entry ending in CR and
    // one empty entry, which makes the two entries counted above.
    EXPECT_TRUE(lines[0].endsWith("\r"));
    EXPECT_EQ(lines[1], "");
    // The connection error goes to the log as text, and the cloud password must not go with it.
    EXPECT_FALSE(lines.join("").contains(QString::fromStdString(testsupport::CloudPassword())));
    EXPECT_FALSE(w->BtnAtualizaGeral->isEnabled());
    // The step stopped at the connection, so neither the volume list nor the status bar was
    // reached.
    EXPECT_FALSE(w->CDS->Active());
    EXPECT_EQ(w->StatusBar1->PanelText(0), "");
    EXPECT_TRUE(boxes.Requests().empty());

    // Once the cloud answers, the same window runs the step to its end.
    w->ZOnLine->HostName = "127.0.0.1";
    RunSecondStepByTimer();
    // Skips the two entries of the failed run.
    EXPECT_EQ(Appended().mid(2),
              QStringList{"09:05:07 - SUCESSO AO CONECTAR NA BASE DE DADOS NA NUVEM"});
    EXPECT_TRUE(w->BtnAtualizaGeral->isEnabled());
    EXPECT_TRUE(w->CDS->Active());
    // This test sets no cloud row, so the count is compared with what the step itself read rather
    // than with a fixed number.
    EXPECT_EQ(w->CDS->RecordCount(), updater::CloudVolumeCount);
}

TEST_F(StartupSequenceTest, EachShortConfigurationFileBecomesADatabaseRow) {
    CreateWindow();
    const std::string a = install.DataPath("A.FDB");
    // The version equals the one put in the cloud row below, so rows that lead to this database
    // are expected as up to date.
    testsupport::CreateVersionedDatabase(a, "V123");
    // The starter database as an archive made elsewhere may name it.
    testsupport::CreateVersionedDatabase(install.DataPath("x.fdb"), std::nullopt);
    // The step makes an audit database for each numbered file from this model.
    PlaceAuditModel();
    const std::string missing = install.DataPath("FALTA.FDB");
    // Two of the files must not give a row: this one, whose name is longer than the two characters
    // of the others, and 01.txt, which has another extension.
    testsupport::WriteDatabaseIni(install.Path("travendelsoft.ini"), "127.0.0.1:" + a);
    testsupport::WriteDatabaseIni(install.Path("PD.INI"), "127.0.0.1:" + a);
    testsupport::WriteDatabaseIni(install.Path("04.ini"), a);  // no host
    testsupport::WriteDatabaseIni(install.Path("03.ini"), "127.0.0.1:" + missing);
    testsupport::WriteDatabaseIni(install.Path("02.INI"), "");  // no DATABASE key
    testsupport::WriteDatabaseIni(install.Path("01.ini"), "127.0.0.1:" + a);
    Touch(install.Path("01.txt"));

    SetCloudRow(0, 0, 0, "V123");
    w->TIMERSEQUENCIACREATETimer();

    const std::string x = install.DataPath("x.fdb");
    // The files were written in another order, and the rows are expected sorted by name. 02.INI
    // names no database and falls back to the starter database, which has no version and so counts
    // as not up to date. 03.ini shows that ping and connection are separate results: the host
    // answers, but the database file is missing. PD.INI keeps its address whole, host included.
    EXPECT_EQ(DatabaseRows(),
              (std::vector<Row>{
                  {"01.ini", "127.0.0.1", a, "SIM", "V123", "SIM", "SIM"},
                  {"02.INI", "127.0.0.1", x, "SIM", "", "SIM", "NAO"},
                  {"03.ini", "127.0.0.1", missing, "NAO", "", "SIM", "NAO"},
                  // Without a host: the local server.
                  {"04.ini", "127.0.0.1", a, "SIM", "V123", "SIM", "SIM"},
                  {"PD.INI", "127.0.0.1", "127.0.0.1:" + a, "SIM", "V123", "SIM", "SIM"},
              }));

    const QString ping =
        "09:05:07 - Tentando Ping em: 127.0.0.1\nSucesso ao pingar em 127.0.0.1\r\n\n";
    const QString connected = "09:05:07 - Conectado com sucesso no banco de dados.\n";
    // The order follows the rows: a ping for each, then a success or, for 03.ini, the error. The
    // fixed text is escaped, and only the server's wording after "I/O error" is left open, because
    // it is not the window's own text.
    const QString expected =
        QRegularExpression::escape("09:05:07 - SUCESSO AO CONECTAR NA BASE DE DADOS NA NUVEM\n" +
                                   ping + connected + ping + connected + ping +
                                   "09:05:07 - Erro ao conectar na base de dados: ") +
        "I/O error[^\\r]*" +
        QRegularExpression::escape(" - 127.0.0.1:" + QString::fromStdString(missing) + "\n" + ping +
                                   connected + ping + connected);
    // Joining leaves no line feed after the last entry, so one is added to match the pattern,
    // whose anchors cover the log from its beginning to its end.
    const QString log = Appended().join("\n") + "\n";
    EXPECT_TRUE(QRegularExpression("^" + expected + "$").match(log).hasMatch())
        << log.toStdString();

    // The audit file takes its name from the configuration file, not from the database. That is
    // why 03 gets one even though its database cannot be opened, and why 01 and 04, which share a
    // database, get one each.
    for (const char* audit : {"01", "02", "03", "04"})
        EXPECT_TRUE(
            std::filesystem::exists(install.DataPath(std::string(audit) + "_AUDITORIA.FDB")))
            << audit;
    EXPECT_FALSE(std::filesystem::exists(install.DataPath("PD_AUDITORIA.FDB")));
    EXPECT_FALSE(std::filesystem::exists(install.DataPath("TRAVENDELSOFT_AUDITORIA.FDB")));
    EXPECT_EQ(w->StatusBar1->PanelText(0), "Firebird Detectado");
    // The window's connection moves from one database to the next, and it must not stay open on
    // the last one.
    EXPECT_FALSE(w->IBDatabase1->Connected());
}

TEST_F(StartupSequenceTest, AFailingAuditDatabaseEndsTheStepAfterItsRow) {
    CreateWindow();
    PlaceAuditModel();
    // 127.0.0.2 answers a ping, but no Firebird server listens there.
    testsupport::WriteDatabaseIni(install.Path("Z1.ini"), "127.0.0.2:" + install.DataPath("A.FDB"));
    // The timer is needed here too, since the audit failure has to reach the window's handler
    // instead of the test.
    RunSecondStepByTimer();
    // The row is complete before the audit database is tried, so it stays in the list when the
    // step ends early.
    EXPECT_EQ(DatabaseRows(), (std::vector<Row>{{"Z1.ini", "127.0.0.2", install.DataPath("A.FDB"),
                                                 "NAO", "", "SIM", "NAO"}}));
    const QStringList lines = Appended();
    // contains compares whole entries, so the address must stand on a line of its own, followed
    // only by the CR.
    EXPECT_TRUE(lines.contains("127.0.0.2\r"));
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2].endsWith("\r"));
    EXPECT_EQ(lines.last(), "");
    // The audit connection's failure, logged by the window's handler.
    const QStringList errors = lines.filter(QRegularExpression("^09:05:07 - Erro: "));
    // The row's own failed connection is logged as "Erro ao conectar na base de dados", which this
    // pattern does not match. The one hit is therefore the audit error.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("127.0.0.2")) << lines.join("\n").toStdString();
    // The audit file is put in place before the connection to it is tried, so it exists in spite
    // of the failure.
    EXPECT_TRUE(std::filesystem::exists(install.DataPath("Z1_AUDITORIA.FDB")));
    EXPECT_EQ(w->StatusBar1->PanelText(0), "");  // not reached
}

TEST_F(StartupSequenceTest, StatusBarTellsWhetherAFirebirdServerAnswers) {
    CreateWindow();
    const int closed = testsupport::ClosedPort();
    // The first case needs a Firebird server really listening on port 3050 of the test machine.
    // The second takes a port on which nothing listens.
    const std::pair<int, QString> cases[] = {{3050, "Firebird Detectado"},
                                             {closed, "Firebird Não Detectado"}};
    for (const auto& [port, text] : cases) {
        // The port is a member of the window that is read on each run, so a single window can show
        // both answers.
        w->FirebirdServerPort = port;
        w->TIMERSEQUENCIACREATETimer();
        EXPECT_EQ(w->StatusBar1->PanelText(0), text) << port;
    }
}

TEST_F(StartupSequenceTest, FirstStepWithEverythingInPlaceFetchesNothingAndGoesOn) {
    StageClientFiles();
    CreateWindow();
    const auto start = std::chrono::steady_clock::now();
    w->timerinicioTimer();
    // The step waits at least five seconds when it has had to fetch the Firebird client, as the
    // next test checks. A shorter run shows that the wait was skipped.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5000));
    EXPECT_TRUE(Appended().isEmpty());
    // This is the handover between the steps: the first timer is off, so it does not run again,
    // and the second is on.
    EXPECT_FALSE(w->timerinicio->Enabled());
    EXPECT_TRUE(w->TIMERSEQUENCIACREATE->Enabled());
}

TEST_F(StartupSequenceTest, FirstStepFetchesWhatIsMissingAndWaitsForTheFirebirdClient) {
    testsupport::ScratchFolder serverFolder("startup-files");
    testsupport::SignedFileServer files(serverFolder.path().string());
    // Each file's content includes its own name, so a library saved under the wrong name would be
    // noticed.
    for (const char* name :
         {"libmysql41.dll", "libmysql50.dll", "libmysql51.dll", "libmysql55.dll"})
        files.Put(std::string("DLLs/MySql/") + name, std::string("mysql ") + name);
    files.Put("banco_de_dados/01.ini", "[GENERAL]\r\n");
    files.Put("banco_de_dados/firebird25/fbclient.dll", "firebird client");
    files.Start();  // no x.zip: the starter database cannot be fetched
    StageOwnFolderClientFiles();
    // Removes the install folder itself and not just its files, so the step has to create both it
    // and DADOS before it can save anything.
    std::filesystem::remove_all(install.Dir());
    const std::string host = CreateWindowServedBy(files);

    const auto start = std::chrono::steady_clock::now();
    w->timerinicioTimer();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5000));

    struct Fetch {
        std::string url, local;
        bool ok;
    };
    const std::string dir = install.Dir();
    // The entries stand in the order of the downloads, since the whole log is compared. The one
    // fbclient.dll on the server is fetched twice and saved under two names, fbclient.dll and
    // gds32.dll. The starter archive comes last and gets a 404.
    const std::vector<Fetch> fetches{
        {host + "/files/DLLs/MySql/libmysql41.dll", dir + "/LIBMYSQL41.DLL", true},
        {host + "/files/DLLs/MySql/libmysql50.dll", dir + "/LIBMYSQL50.DLL", true},
        {host + "/files/DLLs/MySql/libmysql51.dll", dir + "/LIBMYSQL51.DLL", true},
        {host + "/files/DLLs/MySql/libmysql55.dll", dir + "/LIBMYSQL55.DLL", true},
        {host + "/files/banco_de_dados/01.ini", dir + "/01.ini", true},
        {host + "/files/banco_de_dados/firebird25/fbclient.dll", dir + "/fbclient.dll", true},
        {host + "/files/banco_de_dados/firebird25/fbclient.dll", dir + "/gds32.dll", true},
        {host + "/files/instalador/x.zip", dir + "/DADOS/X.ZIP", false},
    };
    // Each download adds three entries: the start with both addresses, the outcome and an empty
    // one. Eight downloads make 24 entries. The start line has no blank between the time and the
    // dash, unlike the outcome line.
    QStringList expected;
    for (const Fetch& f : fetches)
        expected << QString::fromStdString("09:05:07- Fazendo Download (Baixando) Arquivo. " +
                                           f.url + " - " + f.local)
                 << (f.ok ? "09:05:07 - Download Concluído."
                          : "09:05:07 - Falha no Download. Motivo: o servidor respondeu HTTP 404")
                 << "";
    EXPECT_EQ(Appended(), expected);
    EXPECT_EQ(testsupport::ReadFile(dir + "/gds32.dll"), "firebird client");
    EXPECT_EQ(testsupport::ReadFile(dir + "/LIBMYSQL55.DLL"), "mysql libmysql55.dll");
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/DADOS"));
    // The starter archive was the last file asked for, and the global is left at its folder.
    EXPECT_EQ(updater::BaseUrl, host + "/files/instalador/");
    // Nothing to unpack, and the sequence goes on.
    EXPECT_FALSE(std::filesystem::exists(dir + "/DADOS/X.FDB"));
    EXPECT_TRUE(w->TIMERSEQUENCIACREATE->Enabled());
}

// A starter archive that is refused or damaged is logged like a failed
// download and removed (the next run fetches it again); the first step goes
// on to the second, which makes the cloud versions, the lists and the audit
// databases.
TEST_F(StartupSequenceTest, ARefusedOrDamagedStarterArchiveIsLoggedAndTheSequenceGoesOn) {
    testsupport::ScratchFolder serverFolder("startup-starter");
    // The entry's path climbs one level. Unpacked in DADOS it would land in the install folder
    // itself, which is where the test later looks for evil.txt.
    const std::string climbing = serverFolder / "climbing.zip";
    testsupport::MakeArchive(climbing, "z.writestr('../evil.txt','x')\n");
    struct Case {
        const char* name;
        std::string archive;
        const char* error;  // part of the logged error
    };
    // The two archives fail at different points. The first is a valid ZIP with an entry that is
    // refused by name. The second begins with the ZIP signature, but what follows is plain text.
    const Case cases[] = {
        {"refused entry", testsupport::ReadFile(climbing), "archive entry refused: ../evil.txt"},
        {"damaged archive", "PK\x03\x04 not an archive at all", "not a ZIP archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SignedFileServer files(serverFolder / c.name);
        RunFirstStepWithStarterArchive(files, c.archive);

        const QStringList lines = Appended();
        // Finds the first error entry. The message ends in CR LF, so an empty entry follows it and
        // the download's own failure line comes at error + 2.
        const int error = lines.indexOf(QRegularExpression("^09:05:07 - Erro: .*\r$"));
        ASSERT_GE(error, 0) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines[error].contains(c.error)) << lines[error].toStdString();
        ASSERT_GT(lines.size(), error + 2);
        EXPECT_EQ(lines[error + 2], "09:05:07 - Falha no Download.");
        EXPECT_FALSE(std::filesystem::exists(install.DataPath("X.ZIP")));
        EXPECT_FALSE(std::filesystem::exists(install.DataPath("X.FDB")));
        EXPECT_FALSE(std::filesystem::exists(install.Dir() + "/evil.txt"));
        EXPECT_TRUE(w->TIMERSEQUENCIACREATE->Enabled());
        // The window must go while this case's file server still exists. The next case then starts
        // with a new window and a new server.
        w.reset();
    }
}

// The starter database comes from an archive made elsewhere, with the
// modes of that machine: unpacked, it gets the data folder's group and mode
// 0660, so the server, running as its own user, opens it read-write.
TEST_F(StartupSequenceTest, TheUnpackedStarterDatabaseIsSharedWithTheServer) {
    testsupport::ScratchFolder serverFolder("startup-shared");
    // The database is made under a name other than X.FDB, so the step still finds the starter
    // database missing and fetches the archive.
    const std::string made = install.DataPath("MADE.FDB");
    testsupport::CreateVersionedDatabase(made, "V7");
    const std::string archive = serverFolder / "x.zip";
    testsupport::WriteFile(archive + ".fdb", testsupport::ReadFile(made));
    // The script gets the archive's path as its argument and reads the database copy written
    // beside it. The upper 16 bits of external_attr hold the Unix mode, here a regular file with
    // 0666. The 0660 expected later therefore cannot have come from the archive.
    testsupport::MakeArchive(archive,
                             "i=zipfile.ZipInfo('X.FDB')\n"
                             "i.external_attr=0o100666<<16\n"
                             "z.writestr(i,open(sys.argv[1]+'.fdb','rb').read())\n");
    testsupport::SignedFileServer files(serverFolder / "server");
    RunFirstStepWithStarterArchive(files, testsupport::ReadFile(archive));

    const std::string x = install.DataPath("X.FDB");
    struct stat st {};
    struct stat folder {};
    ASSERT_EQ(::stat(x.c_str(), &st), 0) << Appended().join('\n').toStdString();
    ASSERT_EQ(::stat(install.DataPath("").c_str(), &folder), 0);
    // The mask drops the file type and keeps the permission bits along with setuid, setgid and
    // sticky: 0100660 becomes 0660.
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    EXPECT_EQ(st.st_gid, folder.st_gid);
    // Creating a table makes the server write to the file, which the mode and group alone would
    // not prove.
    testsupport::Execute(x, "CREATE TABLE GRAVADA (ID INTEGER)");
    EXPECT_EQ(testsupport::TableColumns(x, "GRAVADA"), std::vector<std::string>{"ID"});
}

TEST_F(StartupSequenceTest, TheSequenceRunsFromTheWindowsCreation) {
    StageClientFiles();
    testsupport::CreateVersionedDatabase(install.DataPath("A.FDB"), "V9");
    PlaceAuditModel();
    // StageClientFiles has already written a 01.ini that names no database, so this line must come
    // after it.
    testsupport::WriteDatabaseIni(install.Path("01.ini"), "127.0.0.1:" + install.DataPath("A.FDB"));
    SetCloudRow(2, 10, 20, "V9");
    CreateWindow();
    w->FormCreate();  // as at creation: the first timer is due in a second
    // The status bar is filled late in the second step, after the database rows, so text in it
    // tells that both timers have run and the lists can be read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->StatusBar1->PanelText(0).isEmpty(); }, 15000))
        << Appended().join("\n").toStdString();
    // What the cloud said when the step read it (other test programs may
    // change the shared table meanwhile).
    EXPECT_EQ(w->CDS->RecordCount(), updater::CloudVolumeCount);
    const char* current = updater::CloudVersion == "V9" ? "SIM" : "NAO";
    EXPECT_EQ(DatabaseRows(), (std::vector<Row>{{"01.ini", "127.0.0.1", install.DataPath("A.FDB"),
                                                 "SIM", "V9", "SIM", current}}));
    EXPECT_TRUE(w->BtnAtualizaGeral->isEnabled());
}

}  // namespace
