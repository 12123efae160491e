/*
 * Drives the window's conectaauditoria, which gives a configuration file such as 01.ini an audit
 * database of its own, 01_AUDITORIA.FDB in the data folder. The database starts as a copy of a
 * model, whose zip is fetched from the file server when the model is absent, and then gets the
 * table ARQUIVOS with two columns. The tests prepare the data folder or a local signed file
 * server, make the call and judge the files, the table definitions, the connection and the log
 * lines. Calls within one test share the window and its connection, so a later call meets the
 * state the earlier one left.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "platform/fb/FbError.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/shell/Process.h"
#include "platform/shell/Settings.h"
#include "platform/ui/Edit.h"
#include "tests/updater/support/LocalDatabase.h"
#include "tests/updater/support/MainWindowFixture.h"
#include "tests/updater/support/SignedFileServer.h"
#include "updater/AuditConnection.h"

namespace {

using testsupport::QueryValue;
using testsupport::TableColumns;

// Compared as a whole vector, so the order of the columns counts as well as their names.
const std::vector<std::string> kAuditColumns{"TRAVENDELSOFT", "TAMANHO_EXE"};
// Relative to the server's files/ folder: the request goes to /files/ followed by this path.
const std::string kModelPath = "banco_de_dados/modelo_auditoria.zip";

class AuditDatabaseTest : public testsupport::MainWindowFixture {
  protected:
    AuditDatabaseTest() {
        CreateWindow();
        // Only the path is set here; a test that needs the model on disk calls CreateModel or
        // serves an archive.
        model = install.DataPath("modelo_auditoria.fdb");
    }

    // The model as an earlier start left it: unpacked beside its archive,
    // so nothing is fetched.
    void CreateModel() {
        testsupport::CreateFirebirdDatabase(model, {"CREATE TABLE MODELO (ID INTEGER)"});
        // Plain text and not a zip: what counts is that the archive is present.
        testsupport::WriteFile(install.DataPath("modelo_auditoria.zip"), "kept archive");
    }

    // Read through the audit connection in a transaction of the test's own.
    std::string AuditValue(const std::string& sql) {
        // A separate transaction leaves the connection's own one untouched, whose Active() state
        // ASecondCallKeepsTheConnectionAndRunsNothing checks.
        fb::Transaction own(w->ZConnectionAuditoria->Handle());
        fb::Statement q(w->ZConnectionAuditoria->Handle(), own);
        q.Prepare(sql);
        q.Open();
        // No row gives an empty string, the same as an empty value.
        return q.Fetch() ? q.Fields(0).AsString() : std::string();
    }

    // modelo_auditoria.zip holding a model database with the table MODELO,
    // built outside DADOS.
    std::string ModelArchive() {
        const std::string staged = install.Path("modelo_auditoria.fdb");
        testsupport::CreateFirebirdDatabase(staged, {"CREATE TABLE MODELO (ID INTEGER)"});
        const std::string zip = install.Path("modelo.zip");
        // zip adds to an archive that already exists, so an old one goes first; removing a missing
        // file is no error.
        std::filesystem::remove(zip);
        // -j stores the file without its folders, so unpacking puts modelo_auditoria.fdb straight
        // into the target folder. The relative name modelo.zip lands in install.Dir(), the working
        // folder of the command.
        EXPECT_EQ(
            shell::RunAndWait("/usr/bin/zip", {"-q", "-j", "modelo.zip", staged}, install.Dir()),
            0);
        std::filesystem::remove(staged);
        return testsupport::ReadFile(zip);
    }

    // `files`, started, as the primary file server; the host the window shows
    // stays another.
    void UsePrimaryServer(testsupport::SignedFileServer& files) {
        files.Start();
        shell::Settings settings = shell::Settings::Current();
        settings.PrimaryFileServerUrl = files.BaseUrl().substr(0, files.BaseUrl().size() - 1);
        // Downloads are checked against this key, so it must be the one this server signs with.
        settings.UpdatePublicKey = files.PublicKey();
        shell::Settings::SetCurrent(settings);
        // The window names a different address, so a request that reaches `files` can only have
        // come from the setting.
        ASSERT_EQ(w->EditHost->text(), "http://127.0.0.1:9");
    }

    // The log line of the request for the model archive.
    static QString RequestLine(testsupport::SignedFileServer& files, const std::string& archive) {
        // This line has no space between the time and the dash, unlike the other log lines
        // expected here.
        return QString::fromStdString("09:05:07- Fazendo Download (Baixando) Arquivo. " +
                                      files.BaseUrl() + "files/" + kModelPath + " - " + archive);
    }

    std::string model;
};

TEST_F(AuditDatabaseTest, IsCreatedFromTheModelWithTheAuditTable) {
    CreateModel();
    w->conectaauditoria("01.ini", "127.0.0.1");

    const std::string audit = install.DataPath("01_AUDITORIA.FDB");
    ASSERT_TRUE(std::filesystem::exists(audit));
    // MODELO exists only in the model, so finding it here shows that the audit database is a copy.
    EXPECT_EQ(TableColumns(audit, "MODELO"), std::vector<std::string>{"ID"});
    EXPECT_EQ(TableColumns(audit, "ARQUIVOS"), kAuditColumns);
    // Reads the column's definition from the system tables: 261 is Firebird's type number for a
    // blob, followed by sub type 0 and segment size 80.
    EXPECT_EQ(QueryValue(audit,
                         "SELECT F.RDB$FIELD_TYPE || ' ' || F.RDB$FIELD_SUB_TYPE || ' ' || "
                         "F.RDB$SEGMENT_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
                         "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = "
                         "'ARQUIVOS' AND R.RDB$FIELD_NAME = 'TRAVENDELSOFT'"),
              "261 0 80");
    EXPECT_TRUE(TableColumns(model, "ARQUIVOS").empty());  // the model stays as it was

    EXPECT_TRUE(w->ZConnectionAuditoria->Connected());
    EXPECT_EQ(w->ZConnectionAuditoria->Database, audit);
    EXPECT_EQ(w->ZConnectionAuditoria->HostName, "127.0.0.1");
    // With the model already in place there is no download or unpacking to log.
    EXPECT_TRUE(Appended().isEmpty());
}

TEST_F(AuditDatabaseTest, AnExistingAuditDatabaseKeepsItsDataAndGetsOnlyTheMissingColumn) {
    CreateModel();
    const std::string audit = install.DataPath("02_AUDITORIA.FDB");
    // ARQUIVOS has one of its two columns and a row, so the call has to add TAMANHO_EXE without
    // making the table again.
    testsupport::CreateFirebirdDatabase(
        audit, {"CREATE TABLE PROPRIA (ID INTEGER)",
                "CREATE TABLE ARQUIVOS (TRAVENDELSOFT BLOB SUB_TYPE 0 SEGMENT SIZE 80)",
                "INSERT INTO ARQUIVOS (TRAVENDELSOFT) VALUES ('conteudo')"});
    // Firebird raises a table's format number when its columns are altered, so the difference
    // before and after shows how often the call changed ARQUIVOS.
    const std::string formatSql =
        "SELECT RDB$FORMAT FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ARQUIVOS'";
    const int formatBefore = std::stoi(QueryValue(audit, formatSql));

    w->conectaauditoria("02.ini", "127.0.0.1");

    EXPECT_EQ(TableColumns(audit, "PROPRIA"), std::vector<std::string>{"ID"});
    // A copy of the model would have brought MODELO along; its absence shows that the existing
    // file was kept.
    EXPECT_TRUE(TableColumns(audit, "MODELO").empty());
    EXPECT_EQ(TableColumns(audit, "ARQUIVOS"), kAuditColumns);
    EXPECT_EQ(QueryValue(audit, "SELECT COUNT(*) FROM ARQUIVOS"), "1");
    EXPECT_EQ(std::stoi(QueryValue(audit, formatSql)), formatBefore + 1);  // one alteration
}

TEST_F(AuditDatabaseTest, ConfigurationPdIniHasNoneInAnyCase) {
    CreateModel();
    for (const std::string name : {"PD.INI", "pd.ini", "Pd.Ini"}) {
        w->conectaauditoria(name, "127.0.0.1");
        EXPECT_FALSE(w->ZConnectionAuditoria->Connected()) << name;
        EXPECT_TRUE(w->ZConnectionAuditoria->Database.empty()) << name;
    }
    // A default-constructed directory_iterator is the end, so the distance is the number of
    // entries in DADOS.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(install.Path("DADOS")),
                            std::filesystem::directory_iterator()),
              2);  // the model and its archive alone
}

TEST_F(AuditDatabaseTest, ASecondCallKeepsTheConnectionAndRunsNothing) {
    CreateModel();
    const std::string formatSql =
        "SELECT RDB$FORMAT FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ARQUIVOS'";
    w->conectaauditoria("01.ini", "127.0.0.1");
    // Both statements ran, each followed by a commit.
    EXPECT_FALSE(w->ZConnectionAuditoria->Transaction().Active());
    // Firebird gives each attachment its own number, so an equal value after the second call means
    // that it did not reconnect.
    const std::string connection = AuditValue("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    const std::string format = AuditValue(formatSql);

    w->conectaauditoria("01.ini", "127.0.0.1");
    EXPECT_EQ(AuditValue("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"), connection);
    EXPECT_EQ(AuditValue(formatSql), format);
    // The checks alone ran: their transaction stays open, nothing committed it.
    EXPECT_TRUE(w->ZConnectionAuditoria->Transaction().Active());

    // Another configuration moves the connection to its own audit database.
    w->conectaauditoria("02.ini", "127.0.0.1");
    EXPECT_EQ(w->ZConnectionAuditoria->Database, install.DataPath("02_AUDITORIA.FDB"));
    // Asks the server which file it has open, since the Database property alone would not prove
    // that the connection moved.
    EXPECT_EQ(AuditValue("SELECT RDB$GET_CONTEXT('SYSTEM', 'DB_NAME') FROM RDB$DATABASE"),
              install.DataPath("02_AUDITORIA.FDB"));
}

TEST_F(AuditDatabaseTest, ChecksBindTheNamesAsGiven) {
    CreateModel();
    w->conectaauditoria("01.ini", "127.0.0.1");
    EXPECT_TRUE(w->temtabela("ARQUIVOS"));
    EXPECT_TRUE(w->temtabela("arquivos"));  // upper-cased first
    EXPECT_FALSE(w->temtabela("NAOEXISTE"));
    // Pasted into the SQL text, this would make the condition true for every row; bound as a
    // value, it is only a name that no table has.
    EXPECT_FALSE(w->temtabela("ARQUIVOS' OR ''='"));
    EXPECT_TRUE(w->VERIFICACAMPOEXISTE("ARQUIVOS", "TAMANHO_EXE"));
    EXPECT_FALSE(w->VERIFICACAMPOEXISTE("arquivos", "TAMANHO_EXE"));  // names as given
    EXPECT_FALSE(w->VERIFICACAMPOEXISTE("ARQUIVOS", "X' OR 'A'='A"));
    // User columns only.
    EXPECT_FALSE(w->VERIFICACAMPOEXISTE("RDB$DATABASE", "RDB$DESCRIPTION"));
}

TEST_F(AuditDatabaseTest, TheModelIsFetchedFromThePrimaryFileServerAndUnpacked) {
    testsupport::ScratchFolder serverFolder("audit-model");
    testsupport::SignedFileServer files(serverFolder.Path());
    // Put signs the file unless its third argument is false.
    files.Put(kModelPath, ModelArchive());
    int requests = 0;
    // Counts the requests for the archive itself; those for other paths, such as its signature,
    // are left out.
    files.server().set_logger([&](const httplib::Request& req, const httplib::Response&) {
        if (req.path == "/files/" + kModelPath)
            ++requests;
    });
    UsePrimaryServer(files);

    w->conectaauditoria("01.ini", "127.0.0.1");

    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(std::filesystem::exists(install.DataPath("modelo_auditoria.zip")));
    ASSERT_TRUE(std::filesystem::exists(model));
    const std::string audit = install.DataPath("01_AUDITORIA.FDB");
    EXPECT_EQ(TableColumns(audit, "MODELO"), std::vector<std::string>{"ID"});
    EXPECT_EQ(TableColumns(audit, "ARQUIVOS"), kAuditColumns);
    EXPECT_TRUE(TableColumns(model, "ARQUIVOS").empty());
    EXPECT_TRUE(w->ZConnectionAuditoria->Connected());
    EXPECT_EQ(w->ZConnectionAuditoria->Database, audit);
    // The fetch is logged as every download is, then the unpacking.
    const std::string into = install.Dir() + "/DADOS/";
    const std::string archive = install.DataPath("modelo_auditoria.zip");
    // The whole list is compared, so the order counts too, including the blank line that closes
    // the download.
    EXPECT_EQ(
        Appended(),
        (QStringList{RequestLine(files, archive), "09:05:07 - Download Concluído.", "",
                     QString::fromStdString("09:05:07 - Descompactando arquivo: " + archive +
                                            " - Para a Pasta: " + into),
                     QString::fromStdString("09:05:07 - OK O arquivo: " + archive +
                                            " - Para a Pasta: " + into + " - Foi descompactado")}));
}

// A model archive that does not come says so in the log, with the reason,
// before the connection to the missing model fails.
TEST_F(AuditDatabaseTest, AFailedFetchOfTheModelIsLoggedWithItsReason) {
    // One way for the download to fail: `publish` sets up what the server offers, and `reason` is
    // the text that must end the log line.
    struct Case {
        const char* name;
        std::function<void(testsupport::SignedFileServer&, const std::string& bytes)> publish;
        const char* reason;
    };
    const Case cases[] = {
        {"missing on the server", [](auto&, const std::string&) {},
         "o servidor respondeu HTTP 404"},
        {"without its signature",
         [](testsupport::SignedFileServer& f, const std::string& bytes) {
             f.Put(kModelPath, bytes, false);
         },
         "assinatura ausente"},
        {"signed for other bytes",
         [](testsupport::SignedFileServer& f, const std::string& bytes) {
             f.Put(kModelPath, bytes);
             // Put has signed the original bytes; writing one byte more over the file afterwards
             // leaves a signature that no longer fits.
             testsupport::WriteFile(f.Path(kModelPath), bytes + "x");
         },
         "assinatura inválida"},
    };
    const std::string bytes = ModelArchive();
    const std::string archive = install.DataPath("modelo_auditoria.zip");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchFolder serverFolder("audit-model-failure");
        testsupport::SignedFileServer files(serverFolder.Path());
        c.publish(files, bytes);
        // Each round has a new server, so the address and key in the settings must be set again.
        UsePrimaryServer(files);
        // Moves the start of the examined log to its present end, so that Appended() returns this
        // case's lines alone.
        logStart = static_cast<int>(w->ReceiveServidor->Lines().size());

        EXPECT_THROW(w->conectaauditoria("01.ini", "127.0.0.1"), fb::Error);

        EXPECT_EQ(Appended(),
                  (QStringList{RequestLine(files, archive),
                               QStringLiteral("09:05:07 - Falha no Download. Motivo: ") +
                                   QString::fromUtf8(c.reason),
                               ""}));
        // Nothing may stay behind from a failed fetch. The next case relies on it too: a leftover
        // model would make its download needless.
        EXPECT_FALSE(std::filesystem::exists(archive));
        EXPECT_FALSE(std::filesystem::exists(model));
        EXPECT_FALSE(std::filesystem::exists(install.DataPath("01_AUDITORIA.FDB")));
    }
}

// The server runs as its own user: the copy this program makes gets the
// data folder's group and mode 0660, whatever the model's mode, and is
// never writable by others.
TEST_F(AuditDatabaseTest, TheCopyIsSharedWithTheDataFoldersGroup) {
    CreateModel();
    struct stat folder {};
    ASSERT_EQ(::stat(install.DataPath("").c_str(), &folder), 0);
    // A model that others may write (0666) and one that its group cannot even read (0600) must
    // both lead to the same mode for the copy.
    for (const mode_t modelMode : {0644u, 0666u, 0600u}) {
        SCOPED_TRACE(modelMode);
        const std::string audit = install.DataPath("01_AUDITORIA.FDB");
        // Closes the connection before its file is removed and then clears the name, so the next
        // call starts afresh; a repeated call for the same configuration would otherwise keep the
        // connection it has.
        w->ZConnectionAuditoria->Disconnect();
        std::filesystem::remove(audit);
        w->ZConnectionAuditoria->Database.clear();
        ASSERT_EQ(::chmod(model.c_str(), modelMode), 0);

        w->conectaauditoria("01.ini", "127.0.0.1");

        struct stat st {};
        ASSERT_EQ(::stat(audit.c_str(), &st), 0);
        // The mask 07777 takes in the set-id and sticky bits, so these must be clear as well.
        EXPECT_EQ(st.st_mode & 07777, 0660u);
        EXPECT_EQ(st.st_gid, folder.st_gid);
        EXPECT_EQ(TableColumns(audit, "ARQUIVOS"), kAuditColumns);
    }
    EXPECT_TRUE(Appended().isEmpty());
}

// A data folder that its group may not write: the copy stays its owner's,
// and the log says who must be able to write which file.
TEST_F(AuditDatabaseTest, AFolderTheServerCannotWriteIsLogged) {
    CreateModel();
    ASSERT_EQ(::chmod(model.c_str(), 0666), 0);
    // 0755 lets the group list and enter the folder but not write in it.
    ASSERT_EQ(::chmod(install.DataPath("").c_str(), 0755), 0);
    const std::string audit = install.DataPath("01_AUDITORIA.FDB");

    EXPECT_ANY_THROW(w->conectaauditoria("01.ini", "127.0.0.1"));

    struct stat st {};
    ASSERT_EQ(::stat(audit.c_str(), &st), 0);
    // The model's 0666 is not carried over: group and others can only read the copy.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(Appended(),
              QStringList{QString::fromStdString(
                  "09:05:07 - O usuário do servidor Firebird (firebird no serviço do Debian) "
                  "precisa poder gravar o arquivo " +
                  audit)});
}

TEST_F(AuditDatabaseTest, WithoutTheModelTheConnectionFailsAndRaises) {
    // No model is created and no file server is set up, so there is nothing to copy and the
    // connection attempt itself raises the error.
    EXPECT_THROW(w->conectaauditoria("01.ini", "127.0.0.1"), fb::Error);
    // The failed call must not leave a file under the audit database's name, which a later call
    // would find as an existing database.
    EXPECT_FALSE(std::filesystem::exists(install.DataPath("01_AUDITORIA.FDB")));
    EXPECT_FALSE(w->ZConnectionAuditoria->Connected());
}

}  // namespace
