// The database update window on the real server, driven as the database
// step drives it: the main window with its local database list, the
// connection data module, and the first button pressed for the current row.
#include "updater/dbupdate/DatabaseUpdateWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/shell/IniFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataSet.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "schema/compare/TableDataComparer.h"
#include "schema/connect/DBCConnectionIBX.h"
#include "schema/execute/IBSQLExec.h"
#include "schema/execute/Statement.h"
#include "schema/model/DBStructure.h"
#include "schema/model/ErrorHook.h"
#include "schema/model/Objs.h"
#include "tests/platform/fb/TcpRelay.h"
#include "tests/support/Isql.h"
#include "tests/support/TestSettings.h"
#include "tests/updater/support/FailedBackupCloser.h"
#include "tests/updater/support/LocalDatabase.h"
#include "tests/updater/support/MainWindowFixture.h"
#include "updater/dbupdate/BackupWindow.h"
#include "updater/dbupdate/DataModuleIbx.h"
#include "updater/dbupdate/LoginDialog.h"
#include "updater/dbupdate/UpdateJournal.h"

namespace {

namespace fs = std::filesystem;
using updater::TFrmAtualizadorBanco_IBX;

const char kReference[] =
    "CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME VARCHAR(40));\n"
    "CREATE TABLE PRODUTOS (ID INTEGER NOT NULL, DESCRICAO VARCHAR(60));\n";

const QString kDropped =
    "09:05:07 - Banco de dados não esta atualizado, Dropando Tabela \"Versao\" do banco de "
    "dados local... [FrmAtualizadorBanco_IBX..dropaversao]";
const QString kNotDropped =
    "09:05:07 - Erro Dropando Tabela \"Versao\" do banco de dados local... "
    "[FrmAtualizadorBanco_IBX..dropaversao]";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DatabaseUpdateWindowTest : public testsupport::MainWindowFixture {
  protected:
    DatabaseUpdateWindowTest() {
        fs::remove(TFrmAtualizadorBanco_IBX::AtualizaIniPath());
        previousHook = dbc::ErrorHook;
        dbc::ErrorHook = updater::AppendExtractLog;
        CreateWindow();
        database = install.DataPath("LOJA.FDB");
        script = install.Path("ATUALIZA/METADATA1.TXT");
        fs::create_directories(install.Path("ATUALIZA"));
        std::ofstream(script, std::ios::binary) << kReference;
    }
    ~DatabaseUpdateWindowTest() override {
        window.reset();
        dbc::ErrorHook = previousHook;
        fs::remove(TFrmAtualizadorBanco_IBX::AtualizaIniPath());
    }

    void AddRow(const std::string& ip = "127.0.0.1") {
        ui::TClientDataSet& list = *w->ClientDataSet1;
        list.Append();
        list.FieldByName("Nome").SetAsString("01.ini");
        list.FieldByName("Ip").SetAsString(ip);
        list.FieldByName("Endereco").SetAsString(database);
        list.FieldByName("Conectou").SetAsString("SIM");
        list.FieldByName("Atualizado").SetAsString("NAO");
        list.Post();
    }

    std::string Atualizado() const {
        return w->ClientDataSet1->FieldByName("Atualizado").AsString();
    }

    // The window as the database step sets it up.
    void OpenWindow() {
        window = std::make_unique<TFrmAtualizadorBanco_IBX>();
        window->rbMasterFromScript->setChecked(true);
        window->rbFromClick();
        window->fnScriptMaster->setText(QString::fromStdString(script));
        window->fnDatabaseTarget->setText(QString::fromStdString("127.0.0.1:" + database));
    }

    // Presses the first button. A backup window that failed stays open until
    // closed: it is closed here as a user would.
    void Run() {
        QTimer closer;
        testsupport::CloseFailedBackupWindows(closer);
        window->Show();
        window->BtnExtract->Click();
    }

    // The statements of the last comparison that change something.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (int i = 0; i < window->IBSQLExec->Count(); ++i) {
            const dbc::TStatement& st = *window->IBSQLExec->Statements(i);
            if (st.StatType != dbc::TStatType::stComment &&
                st.Operation != dbc::TDbOperation::odbUnknown)
                out.push_back(st.ObjName);
        }
        return out;
    }

    QString BackupFailedLine() const {
        return QString::fromStdString("09:05:07 - O BACKUP DO BANCO DE DADOS: 127.0.0.1:" +
                                      database + " FALHOU. O BANCO DE DADOS NAO FOI ATUALIZADO.");
    }

    std::vector<std::string> BackupFiles() const {
        std::vector<std::string> files;
        if (fs::is_directory(install.Path("BACKUP")))
            for (const auto& entry : fs::directory_iterator(install.Path("BACKUP")))
                files.push_back(entry.path().filename().string());
        return files;
    }

    updater::TDataMdIbx dataModule;
    dbc::TErrorHookProc previousHook;
    std::unique_ptr<TFrmAtualizadorBanco_IBX> window;
    std::string database;
    std::string script;
};

TEST_F(DatabaseUpdateWindowTest, HasItsComponentsAndKeepsItsSettingsInAtualizaIni) {
    window = std::make_unique<TFrmAtualizadorBanco_IBX>();
    EXPECT_EQ(updater::FrmAtualizadorBanco_IBX, window.get());
    EXPECT_EQ(window->Caption(), "Atualizador do Banco de Dados");
    EXPECT_EQ(window->size(), QSize(1018, 672));
    EXPECT_EQ(window->BtnExtract->text(), "1 - Preparar atualização");
    EXPECT_FALSE(window->BtnCompare->isEnabled());
    EXPECT_FALSE(window->BtnUpdate->isEnabled());
    EXPECT_EQ(window->EditTUser->text(), "SYSDBA");
    EXPECT_EQ(window->EditTPswd->text().toStdString(), testsupport::AdminPassword());
    EXPECT_EQ(window->EditTPswd->echoMode(), QLineEdit::Password);
    // Defaults: both sides from a database.
    EXPECT_TRUE(window->rbMasterFromDatabase->isChecked());
    EXPECT_TRUE(window->fnDatabaseMaster->isEnabled());
    EXPECT_FALSE(window->fnScriptMaster->isEnabled());

    window->rbMasterFromScript->setChecked(true);
    window->rbFromClick();
    EXPECT_FALSE(window->fnDatabaseMaster->isEnabled());
    EXPECT_FALSE(window->EditMPswd->isEnabled());
    EXPECT_TRUE(window->fnScriptMaster->isEnabled());
    window->fnScriptMaster->setText("/a/METADATA1.TXT");
    window->fnDatabaseTarget->setText("127.0.0.1:/b/LOJA.FDB");
    window.reset();
    EXPECT_EQ(updater::FrmAtualizadorBanco_IBX, nullptr);

    const shell::IniFile ini = shell::IniFile::Load(TFrmAtualizadorBanco_IBX::AtualizaIniPath());
    EXPECT_EQ(ini.ReadString("Databases", "MasterFromDatabase", ""), "0");
    EXPECT_EQ(ini.ReadString("Databases", "TargetFromDatabase", ""), "1");
    EXPECT_EQ(ini.ReadString("Databases", "TargetDB", ""), "127.0.0.1:/b/LOJA.FDB");
    EXPECT_EQ(ini.ReadString("Databases", "MasterScript", ""), "/a/METADATA1.TXT");

    window = std::make_unique<TFrmAtualizadorBanco_IBX>();
    EXPECT_TRUE(window->rbMasterFromScript->isChecked());
    EXPECT_EQ(window->fnDatabaseTarget->text(), "127.0.0.1:/b/LOJA.FDB");
    EXPECT_FALSE(window->fnDatabaseMaster->isEnabled());
}

// Each select button fills the edit of its side and kind with the chosen
// file, offering databases or scripts; a cancelled dialog changes nothing.
TEST_F(DatabaseUpdateWindowTest, SelectButtonsFillTheirEdits) {
    const std::string chosen = install.Path("ESCOLHIDO.FDB");
    std::ofstream(chosen) << "any";
    window = std::make_unique<TFrmAtualizadorBanco_IBX>();
    struct Case {
        ui::TButton* button;
        ui::TEdit* edit;
        const char* firstFilter;
    };
    const char* const databases = "InterBase Databases (*.GDB) (*.gdb)";
    const char* const scripts = "SQL Script (*.SQL) (*.sql)";
    const Case cases[] = {
        {window->BtnSelDatabaseMaster, window->fnDatabaseMaster, databases},
        {window->BtnSelScriptMaster, window->fnScriptMaster, scripts},
        {window->BtnSelDatabaseTarget, window->fnDatabaseTarget, databases},
        {window->BtnSelScriptTarget, window->fnScriptTarget, scripts},
    };
    QFileDialog* dialog = window->OpenDialog1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        c.edit->setText("antes");
        for (const bool accept : {false, true}) {
            QTimer::singleShot(0, dialog, [&] {
                EXPECT_EQ(dialog->nameFilters().value(0), c.firstFilter);
                if (accept) {
                    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                    ASSERT_NE(name, nullptr);
                    name->setText(QString::fromStdString(chosen));
                    static_cast<QDialog*>(dialog)->accept();
                }
                if (dialog->isVisible())
                    dialog->reject();
            });
            window->BtnSelFileClick(c.button);
            EXPECT_EQ(c.edit->text().toStdString(), accept ? chosen : "antes");
        }
    }
}

// The connection takes name, user and password from the window at each
// connect.
TEST_F(DatabaseUpdateWindowTest, ConnectionsTakeTheWindowsTextsAtEachConnect) {
    testsupport::CreateFirebirdDatabase(database);
    const std::string second = install.DataPath("OUTRO.FDB");
    testsupport::CreateFirebirdDatabase(second);
    window = std::make_unique<TFrmAtualizadorBanco_IBX>();
    for (const std::string& name : {database, second}) {
        window->fnDatabaseMaster->setText(QString::fromStdString("127.0.0.1:" + name));
        dataModule.DBCConnection1->SetConnected(true);
        EXPECT_TRUE(dataModule.DBCConnection1->GetConnected());
        EXPECT_EQ(dataModule.IBDatabase1->DatabaseName(), "127.0.0.1:" + name);
        EXPECT_EQ(dataModule.IBDatabase1->Params().Get("user_name"), "SYSDBA");
        dataModule.DBCConnection1->SetConnected(false);
    }
}

// The target side asks for a login when the window's user or password is
// empty, and never when both are filled; a cancelled login is a failed
// connect.
TEST_F(DatabaseUpdateWindowTest, AnEmptyTargetLoginIsAskedFor) {
    testsupport::CreateFirebirdDatabase(database);
    window = std::make_unique<TFrmAtualizadorBanco_IBX>();
    window->fnDatabaseTarget->setText(QString::fromStdString("127.0.0.1:" + database));
    int asked = 0;
    bool accept = true;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* login = dynamic_cast<updater::TLoginDialog*>(QApplication::activeModalWidget());
        if (!login)
            return;
        ++asked;
        EXPECT_EQ(login->DatabaseName->text().toStdString(), "127.0.0.1:" + database);
        EXPECT_EQ(login->UserName->text(), window->EditTUser->text());
        login->Password->setText(QString::fromStdString(testsupport::AdminPassword()));
        accept ? login->accept() : login->reject();
    });
    answer.start(20);
    dbc::TDBCConnectionIBX& target = *dataModule.DBCConnection2;

    window->EditTPswd->clear();
    target.SetConnected(true);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dataModule.IBDatabase2LoginPrompt);
    EXPECT_TRUE(target.GetConnected());
    target.SetConnected(false);

    window->EditTPswd->setText(QString::fromStdString(testsupport::AdminPassword()));
    target.SetConnected(true);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(dataModule.IBDatabase2LoginPrompt);
    EXPECT_TRUE(target.GetConnected());
    target.SetConnected(false);

    window->EditTUser->clear();
    accept = false;
    EXPECT_THROW(target.SetConnected(true), std::runtime_error);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(target.GetConnected());
}

// No change without a backup: the version table stays, the row keeps "NAO".
TEST_F(DatabaseUpdateWindowTest, AFailedBackupEndsTheRunBeforeAnyChange) {
    testsupport::CreateVersionedDatabase(database, "V1");
    const std::vector<std::string> versionColumns = testsupport::TableColumns(database, "VERSAO");
    ASSERT_FALSE(versionColumns.empty());
    AddRow();
    fs::remove_all(install.Path("BACKUP"));
    std::ofstream(install.Path("BACKUP")) << "not a folder";
    OpenWindow();

    Run();

    EXPECT_EQ(Atualizado(), "NAO");
    EXPECT_EQ(testsupport::TableColumns(database, "VERSAO"), versionColumns);
    const QStringList lines = Appended();
    EXPECT_TRUE(lines.contains(BackupFailedLine())) << lines.join('\n').toStdString();
    EXPECT_FALSE(lines.contains(kDropped));
    EXPECT_FALSE(window->MemoExtr->Lines().contains("< Extracao concluida. >"));
    EXPECT_FALSE(fs::exists(install.Path("UPDATE_SQL.TXT")));
}

// A backup whose stream breaks off half-way (the backup window reaches the
// server through a relay that drops the connection) is no backup: no file,
// no change, the row stays "NAO".
TEST_F(DatabaseUpdateWindowTest, ABackupStreamCutHalfWayEndsTheRunBeforeAnyChange) {
    std::vector<std::string> statements = testsupport::BulkTable(6);
    statements.push_back("CREATE TABLE VERSAO (\"V1\" INTEGER)");
    testsupport::CreateFirebirdDatabase(database, statements);
    fbtest::TcpRelay relay(3050, 3'000'000);
    AddRow("127.0.0.1/" + std::to_string(relay.Port()));
    OpenWindow();

    Run();

    EXPECT_EQ(Atualizado(), "NAO");
    EXPECT_EQ(testsupport::TableColumns(database, "VERSAO"), std::vector<std::string>{"V1"});
    const QStringList lines = Appended();
    EXPECT_TRUE(lines.contains(BackupFailedLine())) << lines.join('\n').toStdString();
    EXPECT_FALSE(lines.contains(kDropped));
    EXPECT_TRUE(BackupFiles().empty());
}

// A reference script that is not there: nothing compared, the row stays
// "NAO"; a target without VERSAO only logs the failed drop.
TEST_F(DatabaseUpdateWindowTest, AMissingReferenceScriptEndsTheRunAfterTheExtractions) {
    testsupport::CreateVersionedDatabase(database, std::nullopt);
    AddRow();
    fs::remove(script);
    OpenWindow();

    Run();

    EXPECT_EQ(Atualizado(), "NAO");
    const QStringList lines = Appended();
    EXPECT_TRUE(lines.contains(kNotDropped)) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("09:05:07 - Backup do Banco de Dados."));
    const QStringList log = window->MemoExtr->Lines();
    // The name expands to no file at all, and the extractor says so.
    EXPECT_TRUE(log.contains("ScriptFileName(s) is empty. (TIBScriptExtract) IBScriptExtract1"))
        << log.join('\n').toStdString();
    EXPECT_EQ(log.back(), "< Extracao concluida. >");
    EXPECT_TRUE(window->MemoResult->Lines().isEmpty());
    EXPECT_FALSE(fs::exists(install.Path("UPDATE_SQL.TXT")));
    EXPECT_EQ(BackupFiles().size(), 1u);
}

// A reference script that does not parse is never compared: the database
// keeps its tables, the row stays "NAO".
TEST_F(DatabaseUpdateWindowTest, AReferenceScriptThatDoesNotParseIsNeverCompared) {
    testsupport::CreateFirebirdDatabase(
        database, {"CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME VARCHAR(40))",
                   "CREATE TABLE ANTIGA (ID INTEGER)", "CREATE TABLE VERSAO (\"V1\" INTEGER)"});
    std::ofstream(script, std::ios::binary | std::ios::trunc)
        << "CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME VARCHAR(40));\n"
           "CREATE TABLE PRODUTOS (ID INTEGER NOT NULL,, DESCRICAO);\n";
    AddRow();
    OpenWindow();

    Run();

    EXPECT_EQ(Atualizado(), "NAO");
    EXPECT_EQ(window->MemoExtr->Lines().back(), "< Extracao concluida. >");
    EXPECT_TRUE(window->MemoResult->Lines().isEmpty());
    EXPECT_FALSE(fs::exists(install.Path("UPDATE_SQL.TXT")));
    EXPECT_EQ(testsupport::TableColumns(database, "ANTIGA"), std::vector<std::string>{"ID"});
    EXPECT_TRUE(testsupport::TableColumns(database, "PRODUTOS").empty());
    // The main log says why, and the dropped VERSAO came back with the backup.
    const QString result = QString::fromStdString(
        "09:05:07 - O BANCO DE DADOS: 127.0.0.1:" + database + " NAO FOI ATUALIZADO: ");
    EXPECT_EQ(Appended().filter(result).size(), 1) << Appended().join('\n').toStdString();
    EXPECT_EQ(testsupport::TableColumns(database, "VERSAO"), std::vector<std::string>{"V1"});
}

// A target that cannot be reached: the run ends when it looks for other
// programs in it, before the backup; nothing is tried on it, the row stays
// "NAO" and the main log gives the server's reason.
TEST_F(DatabaseUpdateWindowTest, AnUnreachableTargetEndsTheRunBeforeTheBackup) {
    AddRow();
    OpenWindow();

    EXPECT_NO_THROW(Run());

    EXPECT_EQ(Atualizado(), "NAO");
    EXPECT_EQ(Appended()
                  .filter(QString::fromStdString("09:05:07 - O BANCO DE DADOS: 127.0.0.1:" +
                                                 database + " NAO FOI ATUALIZADO: "))
                  .size(),
              1)
        << Appended().join('\n').toStdString();
    EXPECT_FALSE(Appended().contains("09:05:07 - Backup do Banco de Dados."));
    EXPECT_FALSE(Appended().contains(kNotDropped));
    EXPECT_TRUE(BackupFiles().empty());
}

// The comparison of the database with the reference script: the backup
// first, VERSAO dropped, the master read with the target's server version,
// the change script in the memo and in UPDATE_SQL.TXT without the password.
TEST_F(DatabaseUpdateWindowTest, TheChangeScriptIsComparedAndSavedWithoutThePassword) {
    testsupport::CreateFirebirdDatabase(
        database,
        {"CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME VARCHAR(40))",
         "INSERT INTO CLIENTES VALUES (1, 'Ana')", "CREATE TABLE VERSAO (\"V1\" INTEGER)"});
    AddRow();
    OpenWindow();

    Run();

    const QStringList lines = Appended();
    EXPECT_TRUE(lines.contains(kDropped)) << lines.join('\n').toStdString();
    EXPECT_TRUE(testsupport::TableColumns(database, "VERSAO").empty());
    EXPECT_EQ(BackupFiles().size(), 1u);
    EXPECT_EQ(window->DBStructure1->Objs()->IBServerOptions.SQLServerVersion,
              window->DBStructure2->Objs()->IBServerOptions.SQLServerVersion);
    const QString memo = window->MemoResult->Lines().join('\n');
    EXPECT_TRUE(memo.contains("CREATE TABLE PRODUTOS"))
        << memo.toStdString() << window->MemoExtr->Lines().join('\n').toStdString();
    EXPECT_FALSE(memo.contains("CREATE TABLE CLIENTES")) << memo.toStdString();
    const std::string saved = ReadAll(install.Path("UPDATE_SQL.TXT"));
    EXPECT_NE(saved.find("CREATE TABLE PRODUTOS"), std::string::npos) << saved;
    EXPECT_EQ(saved.find(testsupport::AdminPassword()), std::string::npos);
    EXPECT_TRUE(window->MemoExtr->Lines().contains("< Compare finished. >"));
    // The log's lines are shown per frame, every one as it is.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window->MemoExtr->toPlainText().split('\n') == window->MemoExtr->Lines(); },
        5000));
    EXPECT_TRUE(window->TimerClose->Enabled());
    EXPECT_EQ(testsupport::QueryValue(database, "SELECT NOME FROM CLIENTES WHERE ID = 1"), "Ana");

    // The script ran: the row is "SIM" and a second run finds nothing to do.
    EXPECT_EQ(Atualizado(), "SIM") << window->Erros->Lines().join('\n').toStdString();
    EXPECT_EQ(lines.back(), QString::fromStdString("09:05:07 - BANCO DE DADOS: 127.0.0.1:" +
                                                   database + " - ATUALIZADO COM SUCESSO!"));
    EXPECT_EQ(testsupport::TableColumns(database, "PRODUTOS"),
              (std::vector<std::string>{"ID", "DESCRICAO"}));
    window.reset();
    // The settings of the automatic run stay for the next window.
    const shell::IniFile ini = shell::IniFile::Load(TFrmAtualizadorBanco_IBX::AtualizaIniPath());
    EXPECT_EQ(ini.ReadString("Databases", "MasterFromDatabase", ""), "0");
    EXPECT_EQ(ini.ReadString("Databases", "TargetDB", ""), "127.0.0.1:" + database);
    EXPECT_EQ(ini.ReadString("Databases", "MasterScript", ""), script);
    OpenWindow();
    Run();
    EXPECT_EQ(Changes(), std::vector<std::string>{});
    EXPECT_EQ(Atualizado(), "SIM");
}

// A target without VERSAO: the failed drop is only logged, the update goes
// on and the reference creates the table.
TEST_F(DatabaseUpdateWindowTest, ATargetWithoutVersaoIsUpdatedAfterTheFailedDrop) {
    testsupport::CreateVersionedDatabase(database, std::nullopt);
    std::ofstream(script, std::ios::binary | std::ios::trunc)
        << "CREATE TABLE CLIENTES (ID INTEGER);\n"
           "CREATE TABLE VERSAO (\"V2\" INTEGER);\n";
    AddRow();
    OpenWindow();

    Run();

    const QStringList lines = Appended();
    EXPECT_TRUE(lines.contains(kNotDropped)) << lines.join('\n').toStdString();
    EXPECT_EQ(Atualizado(), "SIM") << window->Erros->Lines().join('\n').toStdString();
    EXPECT_EQ(testsupport::TableColumns(database, "VERSAO"), std::vector<std::string>{"V2"});
}

// The table data comparer rides along: named, set to the executor, its log
// into MemoExtr, its master progress on Gauge1 and its target progress on
// Gauge2. Nothing starts it, so a whole run leaves Gauge2 alone.
TEST_F(DatabaseUpdateWindowTest, CarriesTheTableDataComparerWiredToItsLogAndGauges) {
    testsupport::CreateFirebirdDatabase(
        database, {"CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME VARCHAR(40))",
                   "CREATE TABLE VERSAO (\"V1\" INTEGER)"});
    AddRow();
    OpenWindow();
    dbc::TTableDataComparer& comparer = *window->TableDataComparer;
    EXPECT_EQ(comparer.Name, "TableDataComparer");
    EXPECT_EQ(comparer.SQLExec(), window->IBSQLExec.get());
    EXPECT_EQ(comparer.DBCConnectionMaster(), nullptr);
    EXPECT_EQ(comparer.DBCConnectionTarget(), nullptr);
    EXPECT_FALSE(comparer.UpdateImmediately());
    EXPECT_TRUE(comparer.ScriptOptions().GenerateScript);
    EXPECT_EQ(fs::path(comparer.ScriptFileName()).filename(), "Result.SQL");
    EXPECT_EQ(fs::path(comparer.BlobFileName).filename(), "Result.LOB");

    Run();

    ASSERT_EQ(Atualizado(), "SIM") << window->Erros->Lines().join('\n').toStdString();
    EXPECT_EQ(comparer.SQLExec(), window->IBSQLExec.get());
    EXPECT_EQ(window->Gauge2->value(), 0);
    EXPECT_EQ(window->Gauge2->maximum(), 100);
    EXPECT_GT(window->Gauge1->maximum(), 0);  // the schema components moved it

    comparer.OnProgressUpdateTarget(&comparer, 3, 8);
    EXPECT_EQ(window->Gauge2->maximum(), 8);
    EXPECT_EQ(window->Gauge2->value(), 3);
    comparer.OnProgressUpdateMaster(&comparer, 5, 6);
    EXPECT_EQ(window->Gauge1->maximum(), 6);
    EXPECT_EQ(window->Gauge1->value(), 5);
    EXPECT_EQ(window->Gauge2->value(), 3);
    comparer.OnLogNextLine(&comparer, "linha do comparador");
    comparer.OnErrorMessage(&comparer, "erro do comparador");
    EXPECT_EQ(window->MemoExtr->Lines().mid(window->MemoExtr->Count() - 2),
              (QStringList{"linha do comparador", "erro do comparador"}));
    EXPECT_TRUE(window->Erros->Lines().isEmpty());
}

}  // namespace

namespace {

// The structure of a database as isql writes it and the rows of CLIENTES:
// what a restore must give back exactly.
std::string Snapshot(const std::string& path) {
    const testsupport::IsqlRun x = testsupport::RunAsAdmin({"isql-fb", "-x", "127.0.0.1:" + path});
    EXPECT_EQ(x.exitCode, 0) << x.output;
    return x.output + testsupport::QueryValue(path,
                                              "SELECT LIST(ID || ':' || NOME, ',') FROM (SELECT * "
                                              "FROM CLIENTES ORDER BY ID)");
}

// One statement of the change script fails on the data, in the middle of the
// script: the run goes back to its backup, so the database has exactly its
// old structure and rows; the version mark never ran; the row stays "NAO"
// and the log says the database was restored.
TEST_F(DatabaseUpdateWindowTest, AFailingStatementRestoresTheDatabaseFromItsBackup) {
    testsupport::CreateFirebirdDatabase(
        database,
        {"CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME VARCHAR(40))",
         "INSERT INTO CLIENTES VALUES (1, 'Ana')", "INSERT INTO CLIENTES VALUES (2, 'Ana')",
         "CREATE TABLE VERSAO (\"V1\" INTEGER)"});
    const std::string before = Snapshot(database);
    // VERSAO comes first in the reference; the failing key in the middle.
    std::ofstream(script, std::ios::binary | std::ios::trunc)
        << "CREATE TABLE VERSAO (\"V2\" INTEGER);\n"
           "CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME VARCHAR(40),\n"
           "  CONSTRAINT UQ_CLIENTES_NOME UNIQUE (NOME));\n"
           "CREATE TABLE PRODUTOS (ID INTEGER NOT NULL);\n";
    AddRow();
    OpenWindow();

    Run();

    EXPECT_EQ(Atualizado(), "NAO");
    EXPECT_TRUE(window->Erros->Text().contains("UQ_CLIENTES_NOME"))
        << window->Erros->Text().toStdString();
    EXPECT_EQ(Snapshot(database), before);
    const QStringList lines = Appended();
    const QString errorLine = QString::fromStdString(
        "09:05:07 - ERRO NA ATUALIZACAO DO BANCO DE DADOS: 127.0.0.1:" + database + " ==== ");
    ASSERT_FALSE(window->Erros->Lines().isEmpty());
    EXPECT_TRUE(lines.contains(errorLine + window->Erros->Lines().first()))
        << lines.join('\n').toStdString();
    ASSERT_EQ(BackupFiles().size(), 1u);
    EXPECT_EQ(lines.back(),
              QString::fromStdString("09:05:07 - O BANCO DE DADOS: 127.0.0.1:" + database +
                                     " FOI RESTAURADO DO BACKUP " +
                                     install.Path("BACKUP/" + BackupFiles()[0]) +
                                     " (a atualização falhou: erro no script de alteração)."))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(window->TimerClose->Enabled());
    EXPECT_FALSE(fs::exists(updater::TUpdateJournal::PathFor("01.ini")));

    // The version mark is the last part of the script and was skipped.
    const std::string saved = ReadAll(install.Path("UPDATE_SQL.TXT"));
    EXPECT_GT(saved.find("CREATE TABLE VERSAO"), saved.find("CREATE TABLE PRODUTOS")) << saved;
    EXPECT_TRUE(window->MemoExtr->Lines().contains("< Skipping statement >: VERSAO: create"))
        << window->MemoExtr->Lines().join('\n').toStdString();
}

// The database step's run refuses a reference script of another version than
// the cloud's before anything is changed or written: VERSAO stays, no backup,
// no journal, no change script, and the main log says why.
TEST_F(DatabaseUpdateWindowTest, AReferenceScriptOfAnotherVersionIsRefused) {
    testsupport::CreateFirebirdDatabase(
        database, {"CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME VARCHAR(40), EMAIL "
                   "VARCHAR(80))",
                   "INSERT INTO CLIENTES VALUES (1, 'Ana', 'ana@loja')",
                   "CREATE TABLE VERSAO (\"V2\" INTEGER)"});
    const std::string before = Snapshot(database);
    AddRow();
    // Last year's script (without EMAIL), and one that declares no version.
    struct Case {
        const char* script;
        const char* declared;
    };
    for (const Case& c :
         {Case{"CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME VARCHAR(40));\n"
               "CREATE TABLE VERSAO (\"V1\" INTEGER);\n",
               "V1"},
          Case{"CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME VARCHAR(40));\n", ""}}) {
        SCOPED_TRACE(c.declared);
        std::ofstream(script, std::ios::binary | std::ios::trunc) << c.script;
        OpenWindow();
        window->ExpectedVersion = "V2";

        Run();

        EXPECT_EQ(Atualizado(), "NAO");
        EXPECT_EQ(Snapshot(database), before);
        EXPECT_EQ(Appended().back(),
                  QString::fromStdString("09:05:07 - O SCRIPT DE REFERENCIA DECLARA A VERSAO [" +
                                         std::string(c.declared) +
                                         "] E A NUVEM A VERSAO [V2]. O BANCO DE DADOS: 127.0.0.1:" +
                                         database + " NAO FOI ALTERADO."))
            << Appended().join('\n').toStdString();
        EXPECT_FALSE(Appended().contains(kDropped));
        EXPECT_FALSE(Appended().contains("09:05:07 - Backup do Banco de Dados."));
        EXPECT_TRUE(BackupFiles().empty());
        EXPECT_FALSE(fs::exists(install.Path("UPDATE_SQL.TXT")));
        EXPECT_FALSE(fs::exists(updater::TUpdateJournal::PathFor("01.ini")));
        EXPECT_TRUE(window->TimerClose->Enabled());
        window.reset();
    }
}

}  // namespace
