// The database step: the reference archive from a real file server on
// 127.0.0.1, its size check, and the walk over the local database list.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QTest>
#include <filesystem>

#include "platform/ui/Button.h"
#include "platform/ui/DataSet.h"
#include "tests/updater/support/CloudTable.h"
#include "tests/updater/support/LocalDatabase.h"
#include "tests/updater/support/UpdateFixture.h"
#include "updater/MainWindow.h"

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
    bool needsUpdate;
};

// CloudVersion is "V2".
const Row kRows[] = {
    {"01.ini", "SIM", "V2", "SIM", false},  // current
    {"02.ini", "NAO", "V1", "SIM", false},  // did not connect
    {"03.ini", "", "", "SIM", false},       // not pinged
    {"04.ini", "SIM", "V1", "NAO", true},   // older version
    {"05.ini", "SIM", "", "NAO", true},     // version not read
    {"06.ini", "SIM", "   ", "NAO", true},  // only blanks
    {"PD.INI", "SIM", "v2", "NAO", true},   // compared exactly
};

// The local database list and the button that runs the step alone.
class DatabaseListFixture : public testsupport::UpdateFixture {
  protected:
    DatabaseListFixture() { w->groupadvanced->setVisible(true); }

    std::vector<std::string> Atualizado() const {
        std::vector<std::string> values;
        ui::TClientDataSet& list = *w->ClientDataSet1;
        for (list.First(); !list.Eof(); list.Next())
            values.push_back(list.FieldByName("Atualizado").AsString());
        return values;
    }

    void ClickDatabaseOnly() { QTest::mouseClick(w->BitBtn2, Qt::LeftButton); }
};

class DatabaseStepTest : public DatabaseListFixture {
  protected:
    DatabaseStepTest() {
        updater::CloudVersion = "V2";
        ui::TClientDataSet& list = *w->ClientDataSet1;
        for (const Row& row : kRows) {
            list.Append();
            list.FieldByName("Nome").SetAsString(row.nome);
            list.FieldByName("Ip").SetAsString("127.0.0.1");
            list.FieldByName("Endereco").SetAsString(installDir + "/DADOS/" + row.nome + ".FDB");
            list.FieldByName("Conectou").SetAsString(row.conectou);
            list.FieldByName("Versao").SetAsString(row.versao);
            list.FieldByName("Atualizado").SetAsString("NAO");
            list.Post();
        }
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
        rowLines << (row.needsUpdate ? kNeeded : kNotNeeded);
    }
    EXPECT_EQ(Atualizado(), expected);

    const QStringList lines = Appended();
    const int first = lines.indexOf("09:05:07 - Atualização do Banco de Dados.");
    const int check =
        lines.indexOf("09:05:07 - Chamando atualizador e mandando comparar as duas estruturas...");
    ASSERT_EQ(first, 0) << lines.join('\n').toStdString();
    ASSERT_GT(check, first);
    EXPECT_EQ(lines.mid(check + 1), rowLines + QStringList{"09:05:07 - Desconectado do Servidor."});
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
        EXPECT_EQ(lines[lines.size() - 2], c.line);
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
