/*
 * Supplies the data and the steps for testing the update of a local database from an old structure
 * to a new one. The SQL constants give the starting database, the reference script and the row
 * values to compare before and after. The fixture fills the main window's database list and clicks
 * its button, while a timer closes backup windows that failed. CompareAgain then checks the
 * outcome independently, by comparing database and script afresh in a separate update window.
 */
#include "tests/updater/support/DatabaseUpdateFixture.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

#include "platform/ui/Button.h"
#include "platform/ui/DataSet.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "schema/execute/IBSQLExec.h"
#include "schema/execute/Statement.h"
#include "updater/MainWindow.h"
#include "updater/dbupdate/BackupWindow.h"
#include "updater/dbupdate/DatabaseUpdateWindow.h"

namespace testsupport {

// The order matters: the trigger comes after the inserts, so the cities keep their mixed case. Row
// 3 leaves NOME out and so stores the domain's default, and its city fills VARCHAR(20) exactly
// with 20 characters.
const std::vector<std::string> kOldStructure = {
    "CREATE DOMAIN D_NOME AS VARCHAR(40) DEFAULT 'sem nome'",
    "CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME D_NOME, CIDADE VARCHAR(20), "
    "CONSTRAINT PK_CLIENTES PRIMARY KEY (ID))",
    "CREATE TABLE PEDIDOS (ID INTEGER NOT NULL, CLIENTE INTEGER, DATA DATE, "
    "VALOR NUMERIC(15,2), OBS BLOB SUB_TYPE TEXT, CONSTRAINT PK_PEDIDOS PRIMARY KEY (ID))",
    "CREATE TABLE VERSAO (\"V2\" INTEGER)",
    "INSERT INTO CLIENTES VALUES (1, 'Ana', 'Lisboa')",
    "INSERT INTO CLIENTES VALUES (2, 'Bruno', NULL)",
    "INSERT INTO CLIENTES (ID, CIDADE) VALUES (3, 'Vila Nova de Gaia 12')",
    "INSERT INTO PEDIDOS VALUES (10, 1, '2026-01-02', 123.45, 'primeiro pedido')",
    "INSERT INTO PEDIDOS VALUES (11, 3, NULL, 0.10, NULL)",
    "CREATE PROCEDURE TOTAL_CLIENTES RETURNS (N INTEGER) AS BEGIN SELECT COUNT(*) FROM CLIENTES "
    "INTO :N; SUSPEND; END",
    "CREATE TRIGGER CLIENTES_BI FOR CLIENTES BEFORE INSERT AS BEGIN NEW.CIDADE = "
    "UPPER(NEW.CIDADE); END",
};

// SET TERM switches the terminator to ^ around the procedures and the trigger, because their
// bodies contain semicolons. PEDIDOS is declared as in the old structure.
const char kNewStructure[] =
    "SET SQL DIALECT 3;\r\n"
    "CREATE DOMAIN D_NOME AS VARCHAR(40) DEFAULT 'anonimo';\r\n"
    "CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME D_NOME, CIDADE VARCHAR(40),\r\n"
    "  EMAIL VARCHAR(80), CONSTRAINT PK_CLIENTES PRIMARY KEY (ID));\r\n"
    "CREATE TABLE PEDIDOS (ID INTEGER NOT NULL, CLIENTE INTEGER, DATA DATE,\r\n"
    "  VALOR NUMERIC(15,2), OBS BLOB SUB_TYPE TEXT, CONSTRAINT PK_PEDIDOS PRIMARY KEY (ID));\r\n"
    "CREATE TABLE PRODUTOS (ID INTEGER NOT NULL, DESCRICAO VARCHAR(60));\r\n"
    "CREATE TABLE VERSAO (\"V3\" INTEGER);\r\n"
    "CREATE VIEW V_CLIENTES (ID, NOME) AS SELECT ID, NOME FROM CLIENTES;\r\n"
    "SET TERM ^ ;\r\n"
    "CREATE PROCEDURE TOTAL_CLIENTES RETURNS (N INTEGER) AS BEGIN SELECT COUNT(*) FROM CLIENTES "
    "WHERE ID > 0 INTO :N; SUSPEND; END^\r\n"
    "CREATE PROCEDURE TOTAL_PRODUTOS RETURNS (N INTEGER) AS BEGIN SELECT COUNT(*) FROM PRODUTOS "
    "INTO :N; SUSPEND; END^\r\n"
    "CREATE TRIGGER CLIENTES_BI FOR CLIENTES BEFORE INSERT AS BEGIN NEW.CIDADE = "
    "LOWER(NEW.CIDADE); END^\r\n"
    "SET TERM ; ^\r\n"
    "GRANT SELECT ON CLIENTES TO PUBLIC;\r\n"
    "COMMENT ON TABLE CLIENTES IS 'Clientes da loja';\r\n";

// COALESCE is needed because joining a NULL gives NULL, and LIST skips NULLs, so the whole row
// would vanish: Bruno, without a city, reads 2:Bruno:-. The inner ORDER BY fixes the order of the
// rows, and naming the columns keeps the text the same when the table gains EMAIL.
const char kClientesRows[] =
    "SELECT LIST(ID || ':' || COALESCE(NOME, '-') || ':' || COALESCE(CIDADE, '-'), ',') "
    "FROM (SELECT * FROM CLIENTES ORDER BY ID)";
const char kOldClientes[] = "1:Ana:Lisboa,2:Bruno:-,3:sem nome:Vila Nova de Gaia 12";
// CLIENTE and VALOR have no COALESCE, so a row with NULL in either would drop out of the text.
const char kPedidosRows[] =
    "SELECT LIST(ID || ':' || CLIENTE || ':' || COALESCE(CAST(DATA AS VARCHAR(10)), '-') || ':' "
    "|| VALOR || ':' || COALESCE(OBS, '-'), ',') FROM (SELECT * FROM PEDIDOS ORDER BY ID)";
const char kOldPedidos[] = "10:1:2026-01-02:123.45:primeiro pedido,11:3:-:0.10:-";

// Uses w, so the base fixture must have created the window by now. The closer is a timer and acts
// only while an event loop runs.
DatabaseListFixture::DatabaseListFixture() {
    w->groupadvanced->setVisible(true);
    CloseFailedBackupWindows(backupCloser);
}

// Walks the list's own cursor and leaves it at the end, so the current row is no longer the one it
// was before the call.
std::vector<std::string> DatabaseListFixture::Atualizado() const {
    std::vector<std::string> values;
    ui::TClientDataSet& list = *w->ClientDataSet1;
    for (list.First(); !list.Eof(); list.Next())
        values.push_back(list.FieldByName("Atualizado").AsString());
    return values;
}

void DatabaseListFixture::ClickDatabaseOnly() {
    QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
}

void DatabaseListFixture::AddRow(const std::string& nome, const std::string& path,
                                 const std::string& conectou, const std::string& versao,
                                 const std::string& ip) {
    ui::TClientDataSet& list = *w->ClientDataSet1;
    list.Append();
    list.FieldByName("Nome").SetAsString(nome);
    list.FieldByName("Ip").SetAsString(ip);
    list.FieldByName("Endereco").SetAsString(path);
    list.FieldByName("Conectou").SetAsString(conectou);
    list.FieldByName("Versao").SetAsString(versao);
    list.FieldByName("Atualizado").SetAsString("NAO");
    list.Post();
}

// Goes to the first row explicitly, because AddRow and Atualizado move the cursor.
void DatabaseListFixture::SetVersao(const std::string& versao) {
    ui::TClientDataSet& list = *w->ClientDataSet1;
    list.First();
    list.Edit();
    list.FieldByName("Versao").SetAsString(versao);
    list.Post();
}

// An empty result means the database already matches the script. Both structures must be extracted
// before the comparison; the expectations record a failure without stopping the run.
std::vector<std::string> CompareAgain(const std::string& script, const std::string& target) {
    updater::TFrmAtualizadorBanco_IBX window;
    window.rbMasterFromScript->setChecked(true);
    // Called by hand because setChecked does not emit the clicked signal.
    window.rbFromClick();
    window.fnScriptMaster->setText(QString::fromStdString(script));
    window.fnDatabaseTarget->setText(QString::fromStdString(target));
    EXPECT_TRUE(window.ExtractTargetFromDatabase());
    EXPECT_TRUE(window.ExtractMasterFromScript());
    window.BtnCompareClick();
    EXPECT_FALSE(window.MemoResult->Lines().filter("Error: ").size() > 0)
        << window.MemoResult->Lines().join('\n').toStdString();
    std::vector<std::string> changes;
    // Comments and statements with an unknown operation are left out, since they don't count as
    // changes.
    for (int i = 0; i < window.IBSQLExec->Count(); ++i) {
        const dbc::TStatement& st = *window.IBSQLExec->Statements(i);
        if (st.StatType != dbc::TStatType::stComment &&
            st.Operation != dbc::TDbOperation::odbUnknown)
            changes.push_back(dbc::StatementText(st));
    }
    return changes;
}

// Cuts the first occurrence of versao from its own copy of the script, then reports each keyword
// found at most once, in the order of the list below rather than of the script. If versao is not
// found, its own statements are reported too.
std::vector<std::string> ChangesBesidesVersao(std::string script, const std::string& versao) {
    const std::size_t at = script.find(versao);
    if (at != std::string::npos)
        script.erase(at, versao.size());
    std::vector<std::string> changes;
    for (const char* change : {"CREATE ", "ALTER ", "DROP ", "GRANT ", "COMMENT ", "UPDATE "})
        if (script.find(change) != std::string::npos)
            changes.push_back(change);
    return changes;
}

}  // namespace testsupport
