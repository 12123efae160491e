// The database is never left half-changed: another program attached, a run
// stopped half-way, a restore that fails. Through the update button, on the
// real Firebird server (a private one of the test's own where the server
// dies).
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbStatement.h"
#include "platform/ui/DataSet.h"
#include "schema/execute/IBSQLExec.h"
#include "tests/support/PrivateFirebirdServer.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/updater/support/DatabaseUpdateFixture.h"
#include "tests/updater/support/LocalDatabase.h"
#include "updater/MainWindow.h"
#include "updater/dbupdate/DataModuleIbx.h"
#include "updater/dbupdate/DatabaseRestore.h"
#include "updater/dbupdate/DatabaseUpdateWindow.h"
#include "updater/dbupdate/UpdateJournal.h"

namespace {

namespace fs = std::filesystem;
using testsupport::kClientesRows;
using testsupport::kOldClientes;
using testsupport::kOldPedidos;
using testsupport::kPedidosRows;
using testsupport::QueryValue;
using testsupport::ReadFile;
using testsupport::TableColumns;
using testsupport::WriteFile;

// The tables, the columns of CLIENTES and VERSAO, and every row.
const char kTables[] =
    "SELECT LIST(TRIM(RDB$RELATION_NAME), ',') FROM (SELECT RDB$RELATION_NAME FROM "
    "RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1)";

class DatabaseSafetyTest : public testsupport::DatabaseListFixture {
  protected:
    DatabaseSafetyTest() {
        // The main executable is current: the button goes to the database step.
        PlaceClientFiles();
        const std::string current = MainProgram("started.txt", 100);
        WriteFile(InstallFile("TRAVENDELSOFT.EXE"), current);
        fs::permissions(InstallFile("TRAVENDELSOFT.EXE"), fs::perms(0755));
        updater::CloudExeSize = static_cast<std::int32_t>(current.size());
        updater::CloudVersion = "V3";
        updater::CloudMetadataSize = PublishMetadata(testsupport::kNewStructure);
    }

    // The store's database at the older structure on the server `host`.
    void UseDatabase(const std::string& host) {
        target = host + ":" + databasePath;
        testsupport::CreateFirebirdDatabase(target, testsupport::kOldStructure);
        AddRow("01.ini", databasePath, "SIM", "V2", host);
    }

    std::string Snapshot() const {
        std::string all = QueryValue(target, kTables) + "|" + QueryValue(target, kClientesRows) +
                          "|" + QueryValue(target, kPedidosRows);
        for (const char* table : {"CLIENTES", "VERSAO"})
            for (const std::string& column : TableColumns(target, table))
                all += "|" + column;
        return all;
    }

    std::vector<std::string> Backups() const {
        std::vector<std::string> files;
        if (fs::is_directory(InstallFile("BACKUP")))
            for (const auto& entry : fs::directory_iterator(InstallFile("BACKUP")))
                files.push_back(entry.path().string());
        return files;
    }

    bool Logged(const std::string& line) const {
        return Appended().contains(QString::fromStdString("09:05:07" + line));
    }
    int LoggedStartingWith(const std::string& start) const {
        return static_cast<int>(
            Appended().filter(QString::fromStdString("09:05:07" + start)).size());
    }
    std::string Log() const { return Appended().join('\n').toStdString(); }

    // Runs `action` while the change script runs, after its fifth statement.
    void DuringTheChangeScript(std::function<void()> action) {
        WhenLogged(" - Backup do Banco de Dados.", [action] {
            updater::FrmAtualizadorBanco_IBX->IBSQLExec->OnAfterStatementExecute =
                [action, done = false](dbc::TObject*, int index) mutable {
                    if (index != 4 || done)
                        return;
                    done = true;
                    action();
                };
        });
    }

    // The run that follows finds the database restored, updated and open.
    void ExpectTheNextStartRestoresAndUpdates(const std::string& backup) {
        // The run dropped VERSAO: the next start reads no version.
        SetVersao("");
        const int before = static_cast<int>(Appended().size());
        ASSERT_TRUE(ClickUpdateUntilTerminate());
        const QStringList lines = Appended().mid(before);
        ASSERT_EQ(Atualizado(), std::vector<std::string>{"SIM"}) << Log();
        EXPECT_EQ(lines
                      .filter(QString::fromStdString(
                          " - A ATUALIZACAO DO BANCO DE DADOS: " + target + " INICIADA EM "))
                      .filter(" NAO TERMINOU.")
                      .size(),
                  1)
            << Log();
        EXPECT_TRUE(
            lines.contains(QString::fromStdString("09:05:07 - O BANCO DE DADOS: " + target +
                                                  " FOI RESTAURADO DO BACKUP " + backup + ".")))
            << Log();
        EXPECT_TRUE(lines.contains(QString::fromStdString("09:05:07 - BANCO DE DADOS: " + target +
                                                          " - ATUALIZADO COM SUCESSO!")))
            << Log();
        EXPECT_EQ(testsupport::CompareAgain(InstallFile("ATUALIZA/METADATA1.TXT"), target),
                  std::vector<std::string>{});
        EXPECT_EQ(QueryValue(target, kClientesRows), kOldClientes);
        EXPECT_EQ(QueryValue(target, kPedidosRows), kOldPedidos);
        EXPECT_FALSE(fs::exists(updater::TUpdateJournal::PathFor("01.ini")));
        EXPECT_FALSE(fs::exists(updater::RestoreSidePath(databasePath)));
    }

    updater::TDataMdIbx dataModule;
    const std::string databasePath = InstallFile("DADOS/LOJA.FDB");
    std::string target;
};

// A cashier left open on another computer: nothing is changed, the log names
// it, the next start after it closed updates, and while that run changes the
// database nobody else gets in.
TEST_F(DatabaseSafetyTest, AnotherProgramAttachedIsNamedAndTheDatabaseIsLeftAsItWas) {
    UseDatabase("127.0.0.1");
    const std::string before = Snapshot();
    {
        // It has read the tables the script changes and keeps its transaction.
        fb::Attachment other;
        testsupport::LoginAsAdmin(other, target);
        other.Connect();
        fb::Statement read(other);
        read.Prepare("SELECT COUNT(*) FROM CLIENTES JOIN PEDIDOS ON PEDIDOS.CLIENTE = CLIENTES.ID");
        read.Open();
        ASSERT_TRUE(read.Fetch());

        ASSERT_TRUE(ClickUpdateUntilTerminate());

        EXPECT_EQ(Atualizado(), std::vector<std::string>{"NAO"});
        EXPECT_EQ(LoggedStartingWith(" - O BANCO DE DADOS: " + target +
                                     " ESTA SENDO USADO POR OUTRO PROGRAMA: USUARIO [SYSDBA] "
                                     "ENDERECO [127.0.0.1/"),
                  1)
            << Log();
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        EXPECT_TRUE(Appended().filter(QString::fromStdString("] PROGRAMA [" + self + "]")).size() ==
                    1)
            << Log();
        EXPECT_EQ(LoggedStartingWith(" - O BANCO DE DADOS: " + target + " NAO FOI ATUALIZADO: "), 1)
            << Log();
        EXPECT_TRUE(Backups().empty());
        EXPECT_FALSE(fs::exists(updater::TUpdateJournal::PathFor("01.ini")));
    }
    EXPECT_EQ(Snapshot(), before);

    std::optional<std::string> refusal;
    DuringTheChangeScript([&] {
        try {
            fb::Attachment late;
            testsupport::LoginAsAdmin(late, target);
            late.Connect();
            refusal = "";
        } catch (const fb::Error& e) {
            refusal = e.what();
        }
    });

    ASSERT_TRUE(ClickUpdateUntilTerminate());

    EXPECT_EQ(Atualizado(), std::vector<std::string>{"SIM"}) << Log();
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->find("shutdown"), std::string::npos) << *refusal;
    // Open to everyone again, at the reference structure with every row.
    EXPECT_EQ(TableColumns(target, "VERSAO"), std::vector<std::string>{"V3"});
    EXPECT_EQ(QueryValue(target, "SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"), "0");
    EXPECT_EQ(QueryValue(target, kClientesRows), kOldClientes);
    EXPECT_EQ(testsupport::CompareAgain(InstallFile("ATUALIZA/METADATA1.TXT"), target),
              std::vector<std::string>{});
}

// The server dies while the change script runs (the computer lost power):
// the run cannot restore, says where the backup is and keeps its journal,
// which the update button's clean-up of the work folder leaves alone; the
// next press of the button puts the backup back and updates.
TEST_F(DatabaseSafetyTest, AStoppedRunIsUndoneByTheNextUpdate) {
    testsupport::PrivateFirebirdServer server(scratch / "fb");
    UseDatabase(server.Host());
    DuringTheChangeScript([&] { server.Kill(); });

    ASSERT_TRUE(ClickUpdateUntilTerminate());

    EXPECT_EQ(Atualizado(), std::vector<std::string>{"NAO"}) << Log();
    const std::vector<std::string> backups = Backups();
    ASSERT_EQ(backups.size(), 1u) << Log();
    EXPECT_EQ(LoggedStartingWith(" - A RESTAURACAO DO BANCO DE DADOS: " + target + " FALHOU: "), 1)
        << Log();
    EXPECT_EQ(Appended().filter(QString::fromStdString(" O BACKUP ESTA EM: " + backups[0])).size(),
              1)
        << Log();
    const std::optional<updater::TUpdateJournal> journal = updater::TUpdateJournal::Read("01.ini");
    ASSERT_TRUE(journal.has_value());
    EXPECT_EQ(journal->BackupFile, backups[0]);
    EXPECT_TRUE(fs::exists(databasePath));

    server.Start();
    ExpectTheNextStartRestoresAndUpdates(backups[0]);
}

// The restore of a failed run breaks off half-way (the backup file was
// damaged meanwhile): the database stays the file it was, online, the log
// names the backup and the journal stays; with the backup whole again the
// next start restores and updates.
TEST_F(DatabaseSafetyTest, AFailedRestoreKeepsTheDatabaseAndTheJournal) {
    UseDatabase("127.0.0.1");
    std::string backup;
    std::string whole;
    DuringTheChangeScript([&] {
        backup = Backups().at(0);
        whole = ReadFile(backup);
        WriteFile(backup, whole.substr(0, whole.size() / 2));
        throw std::runtime_error("falha simulada");
    });

    ASSERT_TRUE(ClickUpdateUntilTerminate());

    ASSERT_FALSE(whole.empty()) << Log();
    EXPECT_EQ(Atualizado(), std::vector<std::string>{"NAO"});
    EXPECT_EQ(LoggedStartingWith(" - A RESTAURACAO DO BANCO DE DADOS: " + target + " FALHOU: "), 1)
        << Log();
    EXPECT_EQ(Appended().filter(QString::fromStdString(" O BACKUP ESTA EM: " + backup)).size(), 1)
        << Log();
    ASSERT_TRUE(updater::TUpdateJournal::Read("01.ini").has_value());
    EXPECT_FALSE(fs::exists(updater::RestoreSidePath(databasePath)));
    // The file from before the restore: the run had dropped VERSAO, the rows
    // are there, and others may open it.
    EXPECT_TRUE(TableColumns(target, "VERSAO").empty());
    EXPECT_EQ(QueryValue(target, kClientesRows), kOldClientes);
    EXPECT_EQ(QueryValue(target, "SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"), "0");

    WriteFile(backup, whole);
    ExpectTheNextStartRestoresAndUpdates(backup);
}

// The server drops the updater's connection in the middle of the change
// script (it dies and comes back at once): the database goes back to its
// backup, the window closes itself and the step goes on with the next
// database and its end.
TEST_F(DatabaseSafetyTest, ALostConnectionEndsThatDatabaseAndTheStepGoesOn) {
    testsupport::PrivateFirebirdServer server(scratch / "fb");
    UseDatabase(server.Host());
    const std::string second = InstallFile("DADOS/OUTRA.FDB");
    testsupport::CreateFirebirdDatabase(second, testsupport::kOldStructure);
    AddRow("02.ini", second, "SIM", "V2");
    DuringTheChangeScript([&] {
        server.Kill();
        server.Start();
    });

    ClickDatabaseOnly();

    const QStringList lines = Appended();
    EXPECT_EQ(Atualizado(), (std::vector<std::string>{"NAO", "SIM"})) << Log();
    EXPECT_EQ(LoggedStartingWith(" - ERRO NA ATUALIZACAO DO BANCO DE DADOS: " + target), 1)
        << Log();
    EXPECT_EQ(LoggedStartingWith(" - O BANCO DE DADOS: " + target + " FOI RESTAURADO DO BACKUP "),
              1)
        << Log();
    EXPECT_TRUE(Logged(" - BANCO DE DADOS: 127.0.0.1:" + second + " - ATUALIZADO COM SUCESSO!"))
        << Log();
    EXPECT_EQ(lines.back(), "09:05:07 - Desconectado do Servidor.");
    EXPECT_EQ(updater::FrmAtualizadorBanco_IBX, nullptr);
    EXPECT_EQ(TableColumns(target, "VERSAO"), std::vector<std::string>{"V2"});
    EXPECT_EQ(QueryValue(target, kClientesRows), kOldClientes);
    EXPECT_EQ(QueryValue(target, "SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"), "0");
    EXPECT_EQ(TableColumns(second, "VERSAO"), std::vector<std::string>{"V3"});
    EXPECT_FALSE(fs::exists(updater::TUpdateJournal::PathFor("01.ini")));
}

}  // namespace
