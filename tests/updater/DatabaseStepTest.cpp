// The database step: the reference archive from a real file server on
// 127.0.0.1, its size check, and the walk over the local database list.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QRadioButton>
#include <filesystem>
#include <fstream>

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbService.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataSet.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "schema/execute/IBSQLExec.h"
#include "schema/execute/Statement.h"
#include "tests/support/Isql.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TestSettings.h"
#include "tests/updater/support/CloudTable.h"
#include "tests/updater/support/DatabaseUpdateFixture.h"
#include "tests/updater/support/LocalDatabase.h"
#include "tests/updater/support/UpdateFixture.h"
#include "updater/MainWindow.h"
#include "updater/dbupdate/BackupWindow.h"
#include "updater/dbupdate/DataModuleIbx.h"
#include "updater/dbupdate/DatabaseUpdateWindow.h"
#include "updater/dbupdate/UpdateJournal.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

const char* const kScript = "CREATE TABLE CLIENTES (ID INTEGER NOT NULL);\n";
const QString kNotNeeded = "09:05:07 - Não é necessário atualizar o banco de dados";
const QString kNeeded =
    "09:05:07 - Banco de dados não esta atualizado, criando interface do atualizador... "
    "[FrmAtualizadorBanco_IBX]";

struct Row {
    const char* nome;
    const char* conectou;
    const char* versao;
    const char* atualizadoAfter;
    const QString* line;  // the row's line in the log, if any
};

// CloudVersion is "V2". A row that was never reached is neither checked nor
// updated: it stays "NAO".
const Row kRows[] = {
    {"01.ini", "SIM", "V2", "SIM", &kNotNeeded},  // current
    {"02.ini", "NAO", "V1", "NAO", nullptr},      // did not connect
    {"03.ini", "", "", "NAO", nullptr},           // not pinged
    {"04.ini", "SIM", "V1", "NAO", &kNeeded},     // older version
    {"05.ini", "SIM", "", "NAO", &kNeeded},       // version not read
    {"06.ini", "SIM", "   ", "NAO", &kNeeded},    // only blanks
    {"PD.INI", "SIM", "v2", "NAO", &kNeeded},     // compared exactly
};

using testsupport::DatabaseListFixture;

class DatabaseStepTest : public DatabaseListFixture {
  protected:
    DatabaseStepTest() {
        updater::CloudVersion = "V2";
        for (const Row& row : kRows)
            AddRow(row.nome, installDir + "/DADOS/" + row.nome + ".FDB", row.conectou, row.versao);
    }
};

TEST_F(DatabaseStepTest, BitBtn2MarksCurrentAndUnreachableDatabasesAndFindsTheOthers) {
    updater::CloudMetadataSize = PublishMetadata(kScript);
    WriteFile(InstallFile("METADATA1.TXT"), "old");
    WriteFile(InstallFile("NET_METADATA1.TXT"), "old");

    ClickDatabaseOnly();

    EXPECT_EQ(updater::ReadyForDatabaseUpdate, 1);
    EXPECT_FALSE(fs::exists(InstallFile("METADATA1.TXT")));
    EXPECT_FALSE(fs::exists(InstallFile("NET_METADATA1.TXT")));
    EXPECT_EQ(ReadFile(InstallFile("ATUALIZA/METADATA1.TXT")), kScript);

    std::vector<std::string> expected;
    QStringList rowLines;
    for (const Row& row : kRows) {
        expected.push_back(row.atualizadoAfter);
        if (row.line)
            rowLines << *row.line;
    }
    EXPECT_EQ(Atualizado(), expected);

    const QStringList lines = Appended();
    const int first = lines.indexOf("09:05:07 - Atualização do Banco de Dados.");
    const int check =
        lines.indexOf("09:05:07 - Chamando atualizador e mandando comparar as duas estruturas...");
    ASSERT_EQ(first, 0) << lines.join('\n').toStdString();
    ASSERT_GT(check, first);
    // Each row's line in order; the update window's own lines follow a
    // row that needs an update (its backup fails: the files do not exist).
    QStringList seen;
    for (const QString& line : lines.mid(check + 1))
        if (line == kNeeded || line == kNotNeeded)
            seen << line;
    EXPECT_EQ(seen, rowLines);
    // Every row that was not updated has its reason in the log: here the
    // database that cannot be opened (the files do not exist), or the
    // connection never made.
    for (const Row& row : kRows) {
        if (row.line == &kNotNeeded)
            continue;
        const std::string target = "127.0.0.1:" + installDir + "/DADOS/" + row.nome + ".FDB";
        const QString result = QString::fromStdString(
            "09:05:07 - O BANCO DE DADOS: " + target +
            " NAO FOI ATUALIZADO: " + (row.line ? "" : "não foi possível conectar."));
        EXPECT_EQ(row.line ? lines.filter(result).size() : lines.count(result), 1)
            << result.toStdString() << "\n"
            << lines.join('\n').toStdString();
    }
    EXPECT_EQ(lines.back(), "09:05:07 - Desconectado do Servidor.");
    EXPECT_EQ(Requests("/files/ultimaatualizacao/metadata1.zip"), 1);
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(DatabaseStepTest, AnArchiveOneByteShortOfTheCloudSizeEndsTheStep) {
    const std::int32_t size = PublishMetadata(kScript);
    updater::CloudMetadataSize = size + 1;

    ClickDatabaseOnly();

    EXPECT_EQ(Appended().back(),
              QString::fromStdString("09:05:07 - TAMANHO DO ARQUIVO [" + installDir +
                                     "/ATUALIZA/METADATA1.ZIP] não corresponde ao tamanho "
                                     "informado na nuvem. Impossível continuar a atualização. "
                                     "Nuvem: [" +
                                     std::to_string(size + 1) + "] Arquivo em disco: [" +
                                     std::to_string(size) + "]"));
    EXPECT_FALSE(Appended().contains(kNotNeeded));
    EXPECT_FALSE(Appended().contains(kNeeded));
    EXPECT_EQ(Atualizado(), std::vector<std::string>(std::size(kRows), "NAO"));
}

TEST_F(DatabaseStepTest, AnArchiveThatCannotBeFetchedEndsTheStepWithTheUnpackingError) {
    updater::CloudMetadataSize = 100;

    ClickDatabaseOnly();

    const QStringList lines = Appended();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("09:05:07 - Erro: "))
        << lines.join('\n').toStdString();
    EXPECT_EQ(Atualizado(), std::vector<std::string>(std::size(kRows), "NAO"));
}

}  // namespace

// The whole path on the real servers: the cloud table on MariaDB, a local
// Firebird database listed by its configuration file, the start-up sequence's
// second step, then the database step alone.
class DatabaseStepOnServersTest : public DatabaseListFixture {
  protected:
    DatabaseStepOnServersTest() {
        testsupport::CreateVersionedDatabase(databasePath, "V2");
        columnsBefore = VersionTableColumns();
        // The one configuration without an audit database.
        WriteFile(InstallFile("PD.INI"),
                  "[GENERAL]\r\nDATABASE=127.0.0.1:" + databasePath + "\r\n");
    }

    static void SetCloudRow(std::int32_t metadataSize, const std::string& version) {
        testsupport::SetCloudRow(0, metadataSize, 0, version);
    }
    std::vector<std::string> VersionTableColumns() const {
        return testsupport::TableColumns(databasePath, "VERSAO");
    }

    const std::string databasePath = InstallFile("PD.FDB");
    std::vector<std::string> columnsBefore;
};

TEST_F(DatabaseStepOnServersTest, RowsFollowTheCloudVersion) {
    struct Case {
        const char* cloudVersion;
        const char* atualizado;
        QString line;
    };
    const std::int32_t size = PublishMetadata(kScript);
    for (const Case& c : {Case{"V2", "SIM", kNotNeeded}, Case{"V3", "NAO", kNeeded}}) {
        SCOPED_TRACE(c.cloudVersion);
        SetCloudRow(size, c.cloudVersion);
        w->TIMERSEQUENCIACREATETimer();
        ui::TClientDataSet& list = *w->ClientDataSet1;
        ASSERT_EQ(list.RecordCount(), 1);
        list.First();
        ASSERT_EQ(list.FieldByName("Conectou").AsString(), "SIM")
            << Appended().join('\n').toStdString();
        ASSERT_EQ(list.FieldByName("Versao").AsString(), "V2");

        ClickDatabaseOnly();

        EXPECT_EQ(Atualizado(), std::vector<std::string>{c.atualizado});
        const QStringList lines = Appended();
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(lines.contains(c.line)) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.back(), "09:05:07 - Desconectado do Servidor.");
    }
    EXPECT_EQ(VersionTableColumns(), columnsBefore);
}

TEST_F(DatabaseStepOnServersTest, TheCloudSizeOfTheArchiveGuardsEveryDatabase) {
    const std::int32_t size = PublishMetadata(kScript);
    SetCloudRow(size + 1, "V3");
    w->TIMERSEQUENCIACREATETimer();

    ClickDatabaseOnly();

    EXPECT_TRUE(Appended().back().endsWith(
        QString::fromStdString("Nuvem: [" + std::to_string(size + 1) + "] Arquivo em disco: [" +
                               std::to_string(size) + "]")));
    EXPECT_EQ(Atualizado(), std::vector<std::string>{"NAO"});
    EXPECT_EQ(VersionTableColumns(), columnsBefore);
}

namespace {

using testsupport::Execute;
using testsupport::kClientesRows;
using testsupport::kNewStructure;
using testsupport::kOldClientes;
using testsupport::kOldPedidos;
using testsupport::kOldStructure;
using testsupport::kPedidosRows;

// The whole update from the main window: the database step, the update
// window, the backup, the comparison and the script run on the server.
class DatabaseUpdateEndToEndTest : public DatabaseListFixture {
  protected:
    DatabaseUpdateEndToEndTest() {
        fs::create_directories(InstallFile("DADOS"));
        testsupport::CreateFirebirdDatabase(databasePath, kOldStructure);
        updater::CloudVersion = "V3";
        AddRow("01.ini", databasePath, "SIM", "V2");
    }

    std::vector<std::string> Backups() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(InstallFile("BACKUP")))
            files.push_back(entry.path().string());
        return files;
    }

    std::vector<std::string> CompareAgain() {
        return testsupport::CompareAgain(InstallFile("ATUALIZA/METADATA1.TXT"),
                                         "127.0.0.1:" + databasePath);
    }

    updater::TDataMdIbx dataModule;
    const std::string databasePath = InstallFile("DADOS/LOJA.FDB");
};

TEST_F(DatabaseUpdateEndToEndTest, AnOldDatabaseIsBroughtUpToTheReferenceStructure) {
    updater::CloudMetadataSize = PublishMetadata(kNewStructure);

    ClickDatabaseOnly();

    const QStringList lines = Appended();
    ASSERT_EQ(Atualizado(), std::vector<std::string>{"SIM"}) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QString::fromStdString(
        "09:05:07 - BANCO DE DADOS: 127.0.0.1:" + databasePath + " - ATUALIZADO COM SUCESSO!")));
    EXPECT_EQ(lines.back(), "09:05:07 - Desconectado do Servidor.");
    EXPECT_EQ(testsupport::TableColumns(databasePath, "VERSAO"), std::vector<std::string>{"V3"});
    EXPECT_EQ(testsupport::TableColumns(databasePath, "CLIENTES"),
              (std::vector<std::string>{"ID", "NOME", "CIDADE", "EMAIL"}));
    EXPECT_EQ(testsupport::TableColumns(databasePath, "PRODUTOS"),
              (std::vector<std::string>{"ID", "DESCRICAO"}));
    EXPECT_EQ(testsupport::TableColumns(databasePath, "V_CLIENTES"),
              (std::vector<std::string>{"ID", "NOME"}));
    EXPECT_EQ(testsupport::QueryValue(databasePath,
                                      "SELECT F.RDB$FIELD_LENGTH FROM RDB$RELATION_FIELDS R JOIN "
                                      "RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE "
                                      "R.RDB$RELATION_NAME = 'CLIENTES' AND R.RDB$FIELD_NAME = "
                                      "'CIDADE'"),
              "40");
    // Every old row with its values.
    EXPECT_EQ(testsupport::QueryValue(databasePath, kClientesRows), kOldClientes);
    EXPECT_EQ(testsupport::QueryValue(databasePath, kPedidosRows), kOldPedidos);
    EXPECT_EQ(testsupport::QueryValue(databasePath,
                                      "SELECT TRIM(RDB$DESCRIPTION) FROM RDB$RELATIONS WHERE "
                                      "RDB$RELATION_NAME = 'CLIENTES'"),
              "Clientes da loja");
    EXPECT_EQ(testsupport::QueryValue(databasePath,
                                      "SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE "
                                      "RDB$USER = 'PUBLIC' AND RDB$RELATION_NAME = 'CLIENTES'"),
              "1");
    // The changed procedure and the new one run.
    EXPECT_EQ(testsupport::QueryValue(databasePath, "SELECT N FROM TOTAL_CLIENTES"), "3");
    EXPECT_EQ(testsupport::QueryValue(databasePath, "SELECT N FROM TOTAL_PRODUTOS"), "0");
    // The changed trigger and the domain's new default act on a new row, which
    // the widened column holds whole.
    Execute(databasePath,
            "INSERT INTO CLIENTES (ID, CIDADE) VALUES (4, 'Santa Maria da Feira Centro')");
    EXPECT_EQ(testsupport::QueryValue(databasePath,
                                      "SELECT NOME || ':' || CIDADE FROM CLIENTES WHERE ID = 4"),
              "anonimo:santa maria da feira centro");
    EXPECT_EQ(ReadFile(InstallFile("UPDATE_SQL.TXT")).find(testsupport::AdminPassword()),
              std::string::npos);

    // The backup was made before the change, and it restores: the old
    // structure with every old row.
    const std::vector<std::string> backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    // The tests run with the C locale's date (12/14/26).
    EXPECT_EQ(fs::path(backups[0]).filename(), "UPDATE_DB_01121426_090507.FBK");
    const std::string restored = InstallFile("DADOS/RESTAURADO.FDB");
    const testsupport::IsqlRun restore =
        testsupport::RunAsAdmin({"gbak", "-c", backups[0], "127.0.0.1:" + restored});
    ASSERT_EQ(restore.exitCode, 0) << restore.output;
    EXPECT_EQ(testsupport::TableColumns(restored, "VERSAO"), std::vector<std::string>{"V2"});
    EXPECT_EQ(testsupport::TableColumns(restored, "CLIENTES"),
              (std::vector<std::string>{"ID", "NOME", "CIDADE"}));
    EXPECT_EQ(testsupport::QueryValue(restored, kClientesRows), kOldClientes);
    EXPECT_EQ(testsupport::QueryValue(restored, kPedidosRows), kOldPedidos);

    // The database now equals the reference: a new comparison finds nothing.
    EXPECT_EQ(CompareAgain(), std::vector<std::string>{});

    // A second run finds the database current: nothing left to change.
    SetVersao("V2");
    const std::string firstScript = ReadFile(InstallFile("UPDATE_SQL.TXT"));
    ClickDatabaseOnly();
    EXPECT_EQ(Atualizado(), std::vector<std::string>{"SIM"});
    // Each run drops VERSAO first, so the reference creates it again; that
    // is the only change left.
    const std::string second = ReadFile(InstallFile("UPDATE_SQL.TXT"));
    const std::string versao = "CREATE TABLE VERSAO(V3 INTEGER);";
    ASSERT_NE(second.find(versao), std::string::npos) << second;
    EXPECT_EQ(testsupport::ChangesBesidesVersao(second, versao), std::vector<std::string>{})
        << second;
    EXPECT_NE(firstScript.find("CREATE TABLE PRODUTOS"), std::string::npos) << firstScript;
}

// A run that died half-way (the updater or the server stopped) left its
// journal, a half-changed database and the new VERSAO, which the start read
// as the cloud's version: the next start still takes the database for out of
// date, puts the journal's backup back and updates it.
TEST_F(DatabaseUpdateEndToEndTest, AnUnfinishedRunIsRestoredAndRunAgain) {
    updater::CloudMetadataSize = PublishMetadata(kNewStructure);
    const std::string backup = InstallFile("BACKUP/UPDATE_DB_0114122026_080000.FBK");
    {
        fs::create_directories(InstallFile("BACKUP"));
        std::ofstream out(backup, std::ios::binary);
        fb::Service service;
        service.Attach("127.0.0.1", "SYSDBA", testsupport::AdminPassword());
        service.BackupToStream(databasePath, {}, [&](const char* data, std::size_t size) {
            out.write(data, static_cast<std::streamsize>(size));
        });
    }
    updater::TUpdateJournal{"127.0.0.1:" + databasePath, backup, "2026-12-14T08:00:00"}.Write(
        "01.ini");
    for (const char* change :
         {"ALTER TABLE CLIENTES ADD EMAIL VARCHAR(80)", "DROP TABLE VERSAO",
          "CREATE TABLE VERSAO (\"V3\" INTEGER)", "DELETE FROM PEDIDOS WHERE ID = 11"})
        Execute(databasePath, change);
    SetVersao("V3");

    ClickDatabaseOnly();

    const QStringList lines = Appended();
    ASSERT_EQ(Atualizado(), std::vector<std::string>{"SIM"}) << lines.join('\n').toStdString();
    const std::string target = "127.0.0.1:" + databasePath;
    EXPECT_TRUE(lines.contains(
        QString::fromStdString("09:05:07 - A ATUALIZACAO DO BANCO DE DADOS: " + target +
                               " INICIADA EM 2026-12-14T08:00:00 NAO TERMINOU.")))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QString::fromStdString(
        "09:05:07 - O BANCO DE DADOS: " + target + " FOI RESTAURADO DO BACKUP " + backup + ".")));
    EXPECT_TRUE(lines.contains(QString::fromStdString("09:05:07 - BANCO DE DADOS: " + target +
                                                      " - ATUALIZADO COM SUCESSO!")));
    EXPECT_EQ(CompareAgain(), std::vector<std::string>{});
    EXPECT_EQ(testsupport::QueryValue(databasePath, kPedidosRows), kOldPedidos);
    EXPECT_EQ(testsupport::QueryValue(databasePath, kClientesRows), kOldClientes);
    EXPECT_FALSE(fs::exists(updater::TUpdateJournal::PathFor("01.ini")));
}

// A reference script the parser cannot read (nesting deeper than it
// follows) is found before the first change: the database is untouched and
// the main log gives that database's reason.
TEST_F(DatabaseUpdateEndToEndTest, AnUnreadableReferenceScriptIsReportedInTheMainLog) {
    const std::string deep =
        "CREATE TABLE VERSAO (\"V3\" INTEGER);\r\n"
        "CREATE VIEW FUNDA (N) AS SELECT " +
        std::string(300, '(') + "1" + std::string(300, ')') + " FROM RDB$DATABASE;\r\n";
    updater::CloudMetadataSize = PublishMetadata(deep);

    ClickDatabaseOnly();

    const QStringList lines = Appended();
    EXPECT_EQ(Atualizado(), std::vector<std::string>{"NAO"});
    EXPECT_EQ(lines
                  .filter(QString::fromStdString("09:05:07 - O BANCO DE DADOS: 127.0.0.1:" +
                                                 databasePath + " NAO FOI ATUALIZADO: "))
                  .size(),
              1)
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.back(), "09:05:07 - Desconectado do Servidor.");
    EXPECT_EQ(testsupport::TableColumns(databasePath, "VERSAO"), std::vector<std::string>{"V2"});
    EXPECT_TRUE(testsupport::TableColumns(databasePath, "FUNDA").empty());
    EXPECT_FALSE(fs::exists(updater::TUpdateJournal::PathFor("01.ini")));
}

}  // namespace
