// The reference script's texts on the path the update button takes: the
// database step hands each row to the update window's automatic run, which
// reads the reference script before the target's structure. Each database
// must end as isql builds it from the same script, every row kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fb/FbAttachment.h"
#include "schema/extract/IBDBExtract.h"
#include "tests/support/IsqlScript.h"
#include "tests/support/LiveRead.h"
#include "tests/support/SchemaRoundTrip.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/updater/support/DatabaseUpdateFixture.h"
#include "tests/updater/support/LocalDatabase.h"
#include "updater/MainWindow.h"
#include "updater/dbupdate/DataModuleIbx.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

const std::string kVersao = "CREATE TABLE VERSAO(V3 INTEGER);";

// Two databases read live and compared, one as the master: the statements
// that would make the target equal to it.
struct LiveComparison {
    LiveComparison(const std::string& master, const std::string& target)
        : masterSide("127.0.0.1:" + master), targetSide("127.0.0.1:" + target) {
        masterRead.SetDBCConnection(&masterSide.connection);
        targetRead.SetDBCConnection(&targetSide.connection);
        c = std::make_unique<testsupport::Comparison>(masterRead, targetRead,
                                                      targetSide.connection);
    }
    testsupport::LiveSide masterSide, targetSide;
    // The structures outlive the extractors linked to them.
    std::unique_ptr<testsupport::Comparison> c;
    dbc::TIBDBExtract masterRead, targetRead;
};

// Nothing to change between the two databases, either way round.
void ExpectSameStructure(const std::string& a, const std::string& b) {
    for (const auto& [master, target] : {std::pair{a, b}, std::pair{b, a}}) {
        LiveComparison compare(master, target);
        EXPECT_EQ(compare.c->Run(), "");
        EXPECT_EQ(compare.c->Changes(), std::vector<std::string>{})
            << master << " -> " << target << "\n"
            << compare.c->Script();
    }
}

// Every column's nullability and the server's own reading of its default
// and check, as the database states them.
const char kNullability[] =
    "SELECT LIST(N, ',') FROM (SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || "
    "TRIM(RF.RDB$FIELD_NAME) || ':' || COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) AS N "
    "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
    "WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1)";

class ReferenceScriptTexts : public testsupport::DatabaseListFixture {
  protected:
    ReferenceScriptTexts() {
        fs::create_directories(InstallFile("DADOS"));
        updater::CloudVersion = "V3";
    }

    // A database of `charSet` built by isql from `script`, read in
    // `scriptCharSet`.
    void BuildWithIsql(const std::string& path, const std::string& charSet,
                       const std::string& script, const std::string& scriptCharSet) {
        {
            fb::Attachment db;
            testsupport::CreateAsAdmin(db, "127.0.0.1:" + path, charSet);
        }
        const testsupport::IsqlResult run =
            testsupport::RunIsqlScript("127.0.0.1:" + path, script, scriptCharSet);
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
    }

    // The store's database at its old structure, listed at version V2.
    void OldDatabase(const std::string& charSet, const std::string& script,
                     const std::string& scriptCharSet) {
        ASSERT_NO_FATAL_FAILURE(BuildWithIsql(databasePath, charSet, script, scriptCharSet));
        AddRow("01.ini", databasePath, "SIM", "V2");
    }

    // Publishes the reference script and runs the database step; the run
    // must report success.
    void Update(const std::string& reference) {
        updater::CloudMetadataSize = PublishMetadata(reference);
        ClickDatabaseOnly();
        const QStringList lines = Appended();
        ASSERT_EQ(Atualizado(), std::vector<std::string>{"SIM"})
            << lines.join('\n').toStdString() << "\n"
            << ReadFile(InstallFile("UPDATE_SQL.TXT"));
        ASSERT_TRUE(lines.contains(
            QString::fromStdString("09:05:07 - BANCO DE DADOS: 127.0.0.1:" + databasePath +
                                   " - ATUALIZADO COM SUCESSO!")));
    }

    // A second run of the same reference: it finds nothing left to change.
    void ExpectASecondRunChangesNothing() {
        SetVersao("V2");
        ClickDatabaseOnly();
        EXPECT_EQ(Atualizado(), std::vector<std::string>{"SIM"})
            << Appended().join('\n').toStdString();
        const std::string second = ReadFile(InstallFile("UPDATE_SQL.TXT"));
        EXPECT_EQ(testsupport::ChangesBesidesVersao(second, kVersao), std::vector<std::string>{})
            << second;
    }

    // The old database as the run's backup holds it, changed by isql running
    // the run's UPDATE_SQL.TXT. The file connects with a masked password:
    // isql gets the database and the login itself.
    std::string OldDatabaseChangedByIsql(const std::string& charSet) {
        std::vector<std::string> backups;
        for (const auto& entry : fs::directory_iterator(InstallFile("BACKUP")))
            backups.push_back(entry.path().string());
        EXPECT_EQ(backups.size(), 1u);
        const std::string copy = InstallFile("DADOS/COPIA.FDB");
        const testsupport::IsqlRun restore =
            testsupport::RunAsAdmin({"gbak", "-c", backups.at(0), "127.0.0.1:" + copy});
        EXPECT_EQ(restore.exitCode, 0) << restore.output;
        // The run drops VERSAO before it compares, outside the change script.
        testsupport::Execute(copy, "DROP TABLE VERSAO");
        std::istringstream lines(ReadFile(InstallFile("UPDATE_SQL.TXT")));
        std::string script, line;
        while (std::getline(lines, line))
            if (!line.starts_with("CONNECT "))
                script += line + "\n";
        const testsupport::IsqlResult run =
            testsupport::RunIsqlScript("127.0.0.1:" + copy, script, charSet);
        EXPECT_EQ(run.ExitCode, 0) << run.Output << "\n" << script;
        return copy;
    }

    updater::TDataMdIbx dataModule;
    const std::string databasePath = InstallFile("DADOS/LOJA.FDB");
    const std::string isqlPath = InstallFile("DADOS/ISQL.FDB");
};

// --- Character sets -------------------------------------------------------

// The old structure: the customers with their rows, in the database's set.
std::string OldCustomers(const std::string& conceicao) {
    return "CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME VARCHAR(40),\n"
           "  CONSTRAINT PK_CLIENTES PRIMARY KEY (ID));\n"
           "CREATE TABLE VERSAO (\"V2\" INTEGER);\n"
           "INSERT INTO CLIENTES VALUES (1, '" +
           conceicao +
           "');\n"
           "INSERT INTO CLIENTES VALUES (2, NULL);\n"
           "COMMIT;\n";
}

// Accented words: w[0] "Conceição", w[1] "João", w[2] "Ângela", w[3]
// "Situação", w[4] "O caixa está fechado.", w[5] "Olá, preço €", w[6]
// "Clientes da loja — ação".
const char kException[] = "CREATE EXCEPTION E_CAIXA";
const char kMessage[] =
    "SELECT RDB$MESSAGE FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = 'E_CAIXA'";
// The character sets of the UTF8 column and of the UTF8 BLOB parameter.
const char kApelidoSet[] =
    "SELECT TRIM(C.RDB$CHARACTER_SET_NAME) FROM RDB$RELATION_FIELDS R "
    "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
    "JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
    "WHERE R.RDB$RELATION_NAME = 'CLIENTES' AND R.RDB$FIELD_NAME = 'APELIDO'";
const char kTextoSet[] =
    "SELECT TRIM(C.RDB$CHARACTER_SET_NAME) FROM RDB$PROCEDURE_PARAMETERS P "
    "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
    "JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
    "WHERE P.RDB$PROCEDURE_NAME = 'SAUDACAO' AND P.RDB$PARAMETER_NAME = 'TEXTO'";

// `text` without its lines that contain `fragment`.
std::string WithoutLine(const std::string& text, const std::string& fragment) {
    std::istringstream lines(text);
    std::string kept, line;
    while (std::getline(lines, line))
        if (line.find(fragment) == std::string::npos)
            kept += line + "\n";
    return kept;
}

struct Words {
    const char* charSet;
    std::vector<std::string> w;
};

const Words kUtf8 = {
    "UTF8",
    {"Concei\xC3\xA7\xC3\xA3o", "Jo\xC3\xA3o", "\xC3\x82ngela", "Situa\xC3\xA7\xC3\xA3o",
     "O caixa est\xC3\xA1 fechado.", "Ol\xC3\xA1, pre\xC3\xA7o \xE2\x82\xAC",
     "Clientes da loja \xE2\x80\x94 a\xC3\xA7\xC3\xA3o"}};
const Words kWin1252 = {
    "WIN1252",
    {"Concei\xE7\xE3o", "Jo\xE3o", "\xC2ngela", "Situa\xE7\xE3o", "O caixa est\xE1 fechado.",
     "Ol\xE1, pre\xE7o \x80", "Clientes da loja \x97 a\xE7\xE3o"}};

// The reference script in the set of `words`, declared by SET NAMES: an
// exception's message, a description, literals in a procedure's and a
// trigger's body and in a view, a CHECK and a DEFAULT with accents, a column
// and a BLOB parameter of UTF8.
// Its lines end in CR LF, as the stores' scripts do (and as the update
// writes bodies), so that isql's database holds the same bytes.
std::string AccentedReference(const Words& words) {
    const auto& w = words.w;
    return std::string("SET SQL DIALECT 3;\r\n") + "SET NAMES " + words.charSet +
           ";\r\n"
           "CREATE DOMAIN D_NOME AS VARCHAR(40) DEFAULT '" +
           w[1] + "' CHECK (VALUE <> '" + w[2] +
           "');\r\n"
           "CREATE TABLE CLIENTES (ID INTEGER NOT NULL, NOME VARCHAR(40),\r\n"
           "  APELIDO VARCHAR(120) CHARACTER SET UTF8, CIDADE D_NOME,\r\n"
           "  CONSTRAINT PK_CLIENTES PRIMARY KEY (ID),\r\n"
           "  CONSTRAINT CK_CLIENTES_NOME CHECK (NOME <> '" +
           w[3] +
           "'));\r\n"
           "CREATE TABLE VERSAO (\"V3\" INTEGER);\r\n"
           "CREATE VIEW V_CLIENTES (ID, NOME) AS\r\n"
           "SELECT ID, NOME FROM CLIENTES WHERE NOME <> '" +
           w[2] +
           "';\r\n"
           "CREATE EXCEPTION E_CAIXA '" +
           w[4] +
           "';\r\n"
           "SET TERM ^ ;\r\n"
           "CREATE PROCEDURE SAUDACAO (TEXTO BLOB SUB_TYPE TEXT CHARACTER SET UTF8)\r\n"
           "RETURNS (R VARCHAR(40)) AS\r\n"
           "BEGIN\r\n"
           "  R = '" +
           w[5] +
           "';\r\n"
           "  SUSPEND;\r\n"
           "END^\r\n"
           "CREATE TRIGGER CLIENTES_BI FOR CLIENTES BEFORE INSERT AS\r\n"
           "BEGIN\r\n"
           "  IF (NEW.CIDADE IS NULL) THEN NEW.CIDADE = '" +
           w[3] +
           "';\r\n"
           "END^\r\n"
           "SET TERM ; ^\r\n"
           "COMMENT ON TABLE CLIENTES IS '" +
           w[6] + "';\r\n";
}

class ScriptCharsets : public ReferenceScriptTexts {
  protected:
    // A script in the set of `script` into a database of the set of
    // `database`: every text byte for byte as isql stores it, the sets the
    // script names included, the rows kept; a second run changes nothing.
    void Run(const Words& script, const Words& database) {
        const std::string dbCharSet = database.charSet;
        ASSERT_NO_FATAL_FAILURE(OldDatabase(dbCharSet, OldCustomers(database.w[0]), dbCharSet));
        const std::string reference = AccentedReference(script);
        ASSERT_NO_FATAL_FAILURE(BuildWithIsql(isqlPath, dbCharSet, reference, script.charSet));

        ASSERT_NO_FATAL_FAILURE(Update(reference));

        // Every text byte for byte as isql stores it from the script in the
        // database's own set, the sets the script names included.
        const std::string ownSetPath = InstallFile("DADOS/ISQL_OWN_SET.FDB");
        ASSERT_NO_FATAL_FAILURE(
            BuildWithIsql(ownSetPath, dbCharSet, AccentedReference(database), dbCharSet));
        const std::string updated = testsupport::ExtractDdl("127.0.0.1:" + databasePath, dbCharSet);
        const std::string expected = testsupport::ExtractDdl("127.0.0.1:" + ownSetPath, dbCharSet);
        EXPECT_EQ(updated, expected);
        // The words of the structure (the first is a row's).
        for (std::size_t i = 1; i < database.w.size(); ++i)
            EXPECT_NE(expected.find(database.w[i]), std::string::npos) << database.w[i];
        // And as isql stores the script as written, but for an exception's
        // message: the one text isql stores as its connection sent it (the
        // system column has no character set). The run stores it in the
        // database's set, which is what the store's programs read.
        EXPECT_EQ(
            WithoutLine(updated, kException),
            WithoutLine(testsupport::ExtractDdl("127.0.0.1:" + isqlPath, dbCharSet), kException));
        EXPECT_EQ(testsupport::QueryValue(databasePath, kMessage), database.w[4]);
        EXPECT_EQ(testsupport::QueryValue(databasePath, kApelidoSet), "UTF8");
        EXPECT_EQ(testsupport::QueryValue(databasePath, kTextoSet), "UTF8");
        // The rows, in the database's set.
        EXPECT_EQ(testsupport::QueryValue(databasePath,
                                          "SELECT LIST(ID || ':' || COALESCE(NOME, '-'), ',') FROM "
                                          "(SELECT * FROM CLIENTES ORDER BY ID)"),
                  "1:" + database.w[0] + ",2:-");
        ExpectSameStructure(ownSetPath, databasePath);
        ExpectASecondRunChangesNothing();
    }
};

TEST_F(ScriptCharsets, AUtf8ScriptIntoAWin1252Database) {
    Run(kUtf8, kWin1252);
}

TEST_F(ScriptCharsets, AWin1252ScriptIntoAUtf8Database) {
    Run(kWin1252, kUtf8);
}

// --- Comments and literals inside clauses ----------------------------------

const char kOldProducts[] =
    "CREATE TABLE PRODUTOS (ID INTEGER NOT NULL, DESCRICAO VARCHAR(60),\n"
    "  CONSTRAINT PK_PRODUTOS PRIMARY KEY (ID));\n"
    "CREATE TABLE VERSAO (\"V2\" INTEGER);\n"
    "INSERT INTO PRODUTOS VALUES (1, 'arroz');\n"
    "INSERT INTO PRODUTOS VALUES (2, 'feijao');\n"
    "COMMIT;\n";

// Annotated columns and domains as hand-kept scripts have them (line and
// block comments after a DEFAULT, before NOT NULL, before the comma, before
// a CHECK) and every form of numeric literal the server reads.
const char kAnnotatedReference[] =
    "SET SQL DIALECT 3;\n"
    "CREATE DOMAIN D_PRECO AS NUMERIC(15,2) DEFAULT 0 -- zero until priced\n"
    "  NOT NULL /* never empty */ CHECK (VALUE >= 0) -- no negative prices\n"
    ";\n"
    "CREATE DOMAIN D_QTD AS INTEGER DEFAULT 1 /* one */ NOT NULL;\n"
    "CREATE TABLE PRODUTOS (ID INTEGER NOT NULL, DESCRICAO VARCHAR(60),\n"
    "  CUSTO NUMERIC(15,2) DEFAULT 0 -- cost, filled by purchasing\n"
    "    NOT NULL,\n"
    "  MARGEM NUMERIC(9,4) DEFAULT .5 /* half */ ,\n"
    "  ESTOQUE INTEGER DEFAULT -- counted at night\n"
    "    0 NOT NULL,\n"
    "  PESO DOUBLE PRECISION DEFAULT 1E3 -- grams\n"
    "  , FATOR NUMERIC(9,2) DEFAULT 1. /* before the check */ CHECK (FATOR > 0) -- positive\n"
    "  , CODIGO BIGINT DEFAULT 0x1F,\n"
    "  ESCALA NUMERIC(9,2) DEFAULT 1.E2 NOT NULL,\n"
    "  MINIMO NUMERIC(9,2) DEFAULT -0.5 -- may be negative\n"
    "  , PRECO D_PRECO,\n"
    "  QTD D_QTD,\n"
    "  CONSTRAINT PK_PRODUTOS PRIMARY KEY (ID),\n"
    "  CONSTRAINT CK_PRODUTOS_CUSTO -- cost is never above the price\n"
    "    CHECK (CUSTO <= PRECO) -- checked on every change\n"
    ");\n"
    "CREATE TABLE VERSAO (\"V3\" INTEGER);\n";

TEST_F(ReferenceScriptTexts, CommentsAndLiteralsInClausesBuildWhatIsqlBuilds) {
    ASSERT_NO_FATAL_FAILURE(OldDatabase("WIN1252", kOldProducts, "WIN1252"));
    ASSERT_NO_FATAL_FAILURE(BuildWithIsql(isqlPath, "WIN1252", kAnnotatedReference, "WIN1252"));

    ASSERT_NO_FATAL_FAILURE(Update(kAnnotatedReference));

    // No line comment of the change script swallows what follows it.
    const std::string script = ReadFile(InstallFile("UPDATE_SQL.TXT"));
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        if (const std::size_t at = line.find("--"); at != std::string::npos)
            ADD_FAILURE() << "a line comment in the change script: " << line << "\n" << script;
    const std::string nullability = testsupport::QueryValue(isqlPath, kNullability);
    EXPECT_NE(nullability.find("PRODUTOS.CUSTO:1"), std::string::npos) << nullability;
    EXPECT_EQ(testsupport::QueryValue(databasePath, kNullability), nullability);
    ExpectSameStructure(isqlPath, databasePath);
    // The defaults act as isql's do on a new row.
    const char rowThree[] =
        "SELECT CUSTO || ':' || COALESCE(MARGEM, '-') || ':' || ESTOQUE || ':' || "
        "COALESCE(PESO, '-') || ':' || COALESCE(FATOR, '-') || ':' || COALESCE(CODIGO, '-') || "
        "':' || ESCALA || ':' || COALESCE(MINIMO, '-') || ':' || PRECO || ':' || QTD "
        "FROM PRODUTOS WHERE ID = 3";
    for (const std::string& path : {isqlPath, databasePath})
        testsupport::Execute(path, "INSERT INTO PRODUTOS (ID) VALUES (3)");
    EXPECT_EQ(testsupport::QueryValue(databasePath, rowThree),
              testsupport::QueryValue(isqlPath, rowThree));
    EXPECT_EQ(testsupport::QueryValue(databasePath,
                                      "SELECT LIST(ID || ':' || DESCRICAO, ',') FROM "
                                      "(SELECT * FROM PRODUTOS WHERE ID < 3 ORDER BY ID)"),
              "1:arroz,2:feijao");

    // The change script as the run saved it, run by isql on the old
    // database, builds the same.
    const std::string copy = OldDatabaseChangedByIsql("WIN1252");
    EXPECT_EQ(testsupport::QueryValue(copy, kNullability), nullability);
    ExpectSameStructure(isqlPath, copy);
}

// --- Attributes through isql -x ------------------------------------------

// isql -x writes each function first with an empty body and then ALTER
// with its own; DETERMINISTIC stands in both. A new function and one that
// becomes deterministic keep it.
TEST_F(ReferenceScriptTexts, AFunctionOfAnIsqlDumpStaysDeterministic) {
    const std::string old =
        "CREATE TABLE CLIENTES (ID INTEGER NOT NULL);\n"
        "CREATE TABLE VERSAO (\"V2\" INTEGER);\n"
        "SET TERM ^ ;\n"
        "CREATE FUNCTION F_UM RETURNS INTEGER AS BEGIN RETURN 1; END^\n"
        "SET TERM ; ^\n"
        "INSERT INTO CLIENTES VALUES (7);\n"
        "COMMIT;\n";
    ASSERT_NO_FATAL_FAILURE(OldDatabase("WIN1252", old, "WIN1252"));
    const std::string source =
        "CREATE TABLE CLIENTES (ID INTEGER NOT NULL);\n"
        "CREATE TABLE VERSAO (\"V3\" INTEGER);\n"
        "SET TERM ^ ;\n"
        "CREATE FUNCTION F_UM RETURNS INTEGER DETERMINISTIC AS BEGIN RETURN 1; END^\n"
        "CREATE FUNCTION F_DOBRO (X INTEGER) RETURNS INTEGER DETERMINISTIC\n"
        "AS BEGIN RETURN X * 2; END^\n"
        "CREATE FUNCTION F_AGORA RETURNS TIMESTAMP AS BEGIN RETURN CURRENT_TIMESTAMP; END^\n"
        "SET TERM ; ^\n";
    ASSERT_NO_FATAL_FAILURE(BuildWithIsql(isqlPath, "WIN1252", source, "WIN1252"));
    const testsupport::IsqlResult dump =
        testsupport::RunIsqlArgs({"-x", "-ch", "WIN1252", "127.0.0.1:" + isqlPath});
    ASSERT_EQ(dump.ExitCode, 0) << dump.Output;
    ASSERT_NE(dump.Output.find("CREATE OR ALTER FUNCTION F_DOBRO"), std::string::npos)
        << dump.Output;
    ASSERT_NE(dump.Output.find("ALTER FUNCTION F_DOBRO"), std::string::npos) << dump.Output;

    ASSERT_NO_FATAL_FAILURE(Update(dump.Output));

    const char flags[] =
        "SELECT LIST(N, ',') FROM (SELECT TRIM(RDB$FUNCTION_NAME) || ':' || "
        "COALESCE(RDB$DETERMINISTIC_FLAG, 0) AS N FROM RDB$FUNCTIONS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1)";
    EXPECT_EQ(testsupport::QueryValue(isqlPath, flags), "F_AGORA:0,F_DOBRO:1,F_UM:1");
    EXPECT_EQ(testsupport::QueryValue(databasePath, flags), "F_AGORA:0,F_DOBRO:1,F_UM:1");
    EXPECT_EQ(testsupport::QueryValue(databasePath, "SELECT F_DOBRO(21) FROM RDB$DATABASE"), "42");
    EXPECT_EQ(testsupport::QueryValue(databasePath, "SELECT ID FROM CLIENTES"), "7");
    ExpectSameStructure(isqlPath, databasePath);
    ExpectASecondRunChangesNothing();
}

}  // namespace
