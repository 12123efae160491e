// The odd cases of live reading on the real server: a packaged routine
// beside a standalone one of the same name, a PSQL function with NUMERIC and
// domain arguments, a DDL trigger, a unique constraint, privileges on a
// function, a generator and an exception, a role granted on, foreign keys
// with rules. Each reads back exactly, and the database compares equal to
// the script that made it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "schema/extract/IBDBExtract.h"
#include "schema/model/DBStructure.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/PkgData.h"
#include "schema/objects/PrcData.h"
#include "schema/objects/TrgData.h"
#include "tests/support/Isql.h"
#include "tests/support/IsqlScript.h"
#include "tests/support/SchemaRoundTrip.h"
#include "tests/support/ScratchDatabase.h"

namespace dbc {
namespace {

using testsupport::Comparison;
using testsupport::LiveSide;

// The same text is the master script and, behind a connect line, the load script, so it holds no
// CONNECT or SET NAMES itself. The two P_SAME bodies differ (A against A + 1), which shows which
// of them was read. RATE has a default of 2 over the 1 of its domain, and FK_CHILD_CODE gives no
// delete rule, so that the left-out case is covered too.
const char* const kScript = R"(CREATE DOMAIN D_RATE AS NUMERIC(15,2) DEFAULT 1;
CREATE GENERATOR G_SEQ;
CREATE EXCEPTION E_FAIL 'It failed';
CREATE ROLE R_BASE;
CREATE TABLE T_PARENT (
  ID INTEGER NOT NULL,
  CODE INTEGER NOT NULL,
  CONSTRAINT PK_PARENT PRIMARY KEY (ID),
  CONSTRAINT UQ_PARENT_CODE UNIQUE (CODE)
);
CREATE TABLE T_CHILD (
  ID INTEGER NOT NULL,
  PARENT_ID INTEGER DEFAULT 0,
  CODE INTEGER,
  CONSTRAINT PK_CHILD PRIMARY KEY (ID),
  CONSTRAINT FK_CHILD_PARENT FOREIGN KEY (PARENT_ID) REFERENCES T_PARENT (ID)
    ON UPDATE CASCADE ON DELETE SET DEFAULT,
  CONSTRAINT FK_CHILD_CODE FOREIGN KEY (CODE) REFERENCES T_PARENT (CODE)
    ON UPDATE SET NULL
);
SET TERM ^ ;
CREATE PROCEDURE P_SAME (A INTEGER)
RETURNS (B INTEGER)
AS
BEGIN
  B = A;
  SUSPEND;
END^
CREATE PACKAGE PK_SAME
AS
BEGIN
  PROCEDURE P_SAME (A INTEGER) RETURNS (B INTEGER);
END^
CREATE PACKAGE BODY PK_SAME
AS
BEGIN
  PROCEDURE P_SAME (A INTEGER) RETURNS (B INTEGER)
  AS
  BEGIN
    B = A + 1;
    SUSPEND;
  END
END^
CREATE FUNCTION F_TOTAL (AMOUNT NUMERIC(15,2) NOT NULL, RATE D_RATE = 2)
RETURNS NUMERIC(15,2)
AS
BEGIN
  RETURN AMOUNT * RATE;
END^
CREATE TRIGGER TR_DDL
ACTIVE BEFORE CREATE TABLE OR ALTER TABLE POSITION 0
AS
BEGIN
  EXIT;
END^
CREATE TRIGGER TR_ANY_DDL
INACTIVE AFTER ANY DDL STATEMENT POSITION 1
AS
BEGIN
  EXIT;
END^
SET TERM ; ^
GRANT EXECUTE ON FUNCTION F_TOTAL TO R_BASE;
GRANT USAGE ON GENERATOR G_SEQ TO R_BASE;
GRANT USAGE ON EXCEPTION E_FAIL TO R_BASE;
GRANT R_BASE TO CLERK;
COMMIT;
)";

// The test framework builds a new fixture for each test, so each one starts from a newly loaded
// database.
struct OddCases : ::testing::Test {
    testsupport::ScratchDatabase database;
    // The initialiser asks the database for its folder, so this member has to stay declared after
    // it.
    std::string scriptPath = database.FolderPath() + "/master.sql";

    void SetUp() override {
        // The stream is a temporary: it is closed at the end of the statement, so the file is
        // complete before anything reads it. Binary mode keeps the line ends as they are in the
        // literal.
        std::ofstream(scriptPath, std::ios::binary) << kScript;
        const std::string load = database.FolderPath() + "/load.sql";
        std::ofstream(load, std::ios::binary)
            << "SET NAMES WIN1252;\nCONNECT '" << database.Name() << "';\n"
            << kScript;
        const testsupport::IsqlRun run = testsupport::RunIsql(load);
        // A fatal failure in SetUp keeps the test body from running, so a script that does not
        // load is reported here with isql's output, not as a wrong comparison later.
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
};

// Gives the texts in the order of the list, so a comparison with it checks the order of the
// objects as well as their SQL.
std::vector<std::string> Texts(TObjList& list) {
    std::vector<std::string> texts;
    for (const TDbObj* obj : list.Items())
        texts.push_back(obj->CreateSQL());
    return texts;
}

TEST_F(OddCases, ReadBackExactly) {
    LiveSide live(database.Name());
    TDBStructure structure;
    TIBDBExtract x;
    std::vector<std::string> errors;
    x.SetDBCConnection(&live.connection);
    x.SetDBStructure(&structure);
    x.SetOnErrorMessage([&errors](TObject*, const std::string& t) { errors.push_back(t); });
    ASSERT_TRUE(x.ExtractDatabase());
    // Checked besides the result of the extraction, because a body that cannot be parsed is
    // reported through this callback without ending the reading.
    EXPECT_EQ(errors, std::vector<std::string>{});
    // Functions and procedures share one list, so F_TOTAL is expected in Procedures() ahead of
    // P_SAME.
    TObjs& objs = *structure.Objs();

    // The standalone routine is the procedure; the packaged one of the same
    // name stays inside its package.
    EXPECT_EQ(Texts(objs.Procedures()),
              (std::vector<std::string>{"CREATE FUNCTION F_TOTAL(AMOUNT NUMERIC(15,2) NOT NULL,\r\n"
                                        "RATE D_RATE = 2)\r\n"
                                        " RETURNS NUMERIC(15,2)\r\n"
                                        " AS\r\n"
                                        "BEGIN\r\n  RETURN AMOUNT * RATE;\r\nEND",
                                        "CREATE PROCEDURE P_SAME(A INTEGER)\r\n"
                                        " RETURNS(B INTEGER)\r\n"
                                        " AS\r\n"
                                        "BEGIN\r\n  B = A;\r\n  SUSPEND;\r\nEND"}));
    auto* package = dynamic_cast<TPkgData*>(objs.FindPackage("PK_SAME"));
    ASSERT_NE(package, nullptr);
    // The header starts at BEGIN, without the AS before it, and its lines end in CR LF although
    // the script was written with LF alone.
    EXPECT_EQ(package->Header,
              "BEGIN\r\n  PROCEDURE P_SAME (A INTEGER) RETURNS (B INTEGER);\r\nEND");
    EXPECT_EQ(package->Source,
              "BEGIN\r\n  PROCEDURE P_SAME (A INTEGER) RETURNS (B INTEGER)\r\n  AS\r\n  BEGIN\r\n"
              "    B = A + 1;\r\n    SUSPEND;\r\n  END\r\nEND");

    auto* trigger = dynamic_cast<TTrgData*>(objs.FindTrigger("TR_DDL"));
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->CreateSQL(),
              "CREATE TRIGGER TR_DDL\r\n"
              "ACTIVE BEFORE CREATE TABLE OR ALTER TABLE POSITION 0 \r\n"
              "AS\r\nBEGIN\r\n  EXIT;\r\nEND");
    TDbObj* any = objs.FindTrigger("TR_ANY_DDL");
    ASSERT_NE(any, nullptr);
    // Only the start is compared: the point here is that INACTIVE, AFTER and the single ANY DDL
    // STATEMENT event come back, the body being the same as that of TR_DDL.
    EXPECT_TRUE(any->CreateSQL().starts_with(
        "CREATE TRIGGER TR_ANY_DDL\r\nINACTIVE AFTER ANY DDL STATEMENT POSITION 1 \r\n"));

    auto* unique = dynamic_cast<TCtrData*>(objs.Constraints().Find("UQ_PARENT_CODE"));
    ASSERT_NE(unique, nullptr);
    // The script declares the constraint inside CREATE TABLE, but it is read back as an object of
    // its own, with an ALTER TABLE statement.
    EXPECT_EQ(unique->CreateSQL(),
              "ALTER TABLE T_PARENT ADD CONSTRAINT UQ_PARENT_CODE UNIQUE (CODE)");
    auto* cascade = dynamic_cast<TCtrData*>(objs.Constraints().Find("FK_CHILD_PARENT"));
    ASSERT_NE(cascade, nullptr);
    // The rules are kept as numbers, and the script shows which is which: CASCADE gives 2 and SET
    // DEFAULT 3 here, while on the other key SET NULL gives 4 and a rule that is not written gives
    // 0.
    EXPECT_EQ(cascade->UpdateRule, 2);
    EXPECT_EQ(cascade->DeleteRule, 3);
    EXPECT_EQ(cascade->CreateSQL(),
              "ALTER TABLE T_CHILD ADD CONSTRAINT FK_CHILD_PARENT FOREIGN KEY (PARENT_ID) "
              "REFERENCES T_PARENT (ID) ON UPDATE CASCADE ON DELETE SET DEFAULT");
    auto* setNull = dynamic_cast<TCtrData*>(objs.Constraints().Find("FK_CHILD_CODE"));
    ASSERT_NE(setNull, nullptr);
    EXPECT_EQ(setNull->UpdateRule, 4);
    EXPECT_EQ(setNull->DeleteRule, 0);

    // The order is not that of the script, which grants on the generator before the exception and
    // grants the role last.
    EXPECT_EQ(Texts(objs.Grants()), (std::vector<std::string>{
                                        "GRANT EXECUTE ON FUNCTION F_TOTAL TO R_BASE",
                                        "GRANT R_BASE TO CLERK",
                                        "GRANT USAGE ON EXCEPTION E_FAIL TO R_BASE",
                                        "GRANT USAGE ON GENERATOR G_SEQ TO R_BASE",
                                    }));
}

// The script that made the database, as master, finds nothing to change.
TEST_F(OddCases, TheScriptComparesEqual) {
    testsupport::ExpectTheScriptChangesNothing(scriptPath, database.Name());
}

// With procedures left out of the comparison and only compared kinds read,
// the packages are still read on both sides: nothing to change.
TEST_F(OddCases, PackagesAreComparedWithoutProcedures) {
    // Both sides read the same database, each through its own connection, so any change found
    // would come from the reading or the comparison itself.
    LiveSide masterSide(database.Name()), targetSide(database.Name());
    TIBDBExtract master, target;
    master.SetDBCConnection(&masterSide.connection);
    target.SetDBCConnection(&targetSide.connection);
    Comparison c(master, target, targetSide.connection);
    // The option and the set of kinds have to be in place before Run, which does the reading.
    c.comparer.IBServerOptions().IBCompareOptions().ExtractOnlyComparedObjects = true;
    TCmpObjSetType kinds = AllCmpObjTypes();
    kinds.Exclude(TCmpObjType::coProcedure);
    c.comparer.SetCompareObjects(kinds);
    EXPECT_EQ(c.Run(), "");
    EXPECT_EQ(c.Changes(), std::vector<std::string>{}) << c.Script();
    // An empty list of changes would also come out if neither side had read its packages, so their
    // presence is checked on each side.
    EXPECT_NE(c.masterStructure.Objs()->FindPackage("PK_SAME"), nullptr);
    EXPECT_NE(c.targetStructure.Objs()->FindPackage("PK_SAME"), nullptr);
}

// A body the parser cannot read (deeper than its nesting cap, which the
// server takes) costs only its own links: the procedure parsed after it
// still uses the column the master drops, so it is emptied before the drop
// and the script runs.
TEST(BodyLinksServer, ABodyAfterAnUnreadableOneIsEmptiedBeforeItsColumnIsDropped) {
    // The value is still 1 whatever the depth, so the server compiles the procedure while the
    // parser gives up on it.
    const std::string deep = std::string(201, '(') + "1" + std::string(201, ')');
    // Makes both schemas from one text: `columns` is added to the table after ID, and `used` is
    // the column that P_B reads. P_A sorts before P_B, so the unreadable body is met first.
    auto schema = [&](const std::string& columns, const std::string& used) {
        return "CREATE TABLE T_STOCK (ID INTEGER NOT NULL" + columns +
               ");\nSET TERM ^ ;\n"
               "CREATE PROCEDURE P_A RETURNS (V INTEGER) AS\nBEGIN\n  V = " +
               deep +
               ";\n  SUSPEND;\nEND^\n"
               "CREATE PROCEDURE P_B RETURNS (V INTEGER) AS\nBEGIN\n  SELECT MAX(" +
               used + ") FROM T_STOCK INTO :V;\n  SUSPEND;\nEND^\nSET TERM ; ^\nCOMMIT;\n";
    };
    testsupport::ScratchDatabase masterDb("WIN1252", "master.fdb");
    testsupport::ScratchDatabase targetDb("WIN1252", "target.fdb");
    auto load = [](const testsupport::ScratchDatabase& db, const std::string& script) {
        const auto r = testsupport::RunIsqlScript(db.Name(), script);
        ASSERT_EQ(r.ExitCode, 0) << r.Output;
    };
    load(masterDb, schema(", QTY INTEGER", "QTY"));
    // The target has one column more than the master and its P_B reads that column, so the update
    // has to change the procedure and drop the column.
    load(targetDb, schema(", QTY INTEGER, OLD_QTY INTEGER", "OLD_QTY"));

    // Both sides read live; the structures outlive the extractors.
    struct Run {
        // The error callbacks keep a pointer to this object, so a Run has to stay where it was
        // built and must not be copied or moved.
        Run(const std::string& masterName, const std::string& targetName)
            : masterSide(masterName), targetSide(targetName) {
            for (TIBDBExtract* x : {&master, &target}) {
                x->SetDBCConnection(x == &master ? &masterSide.connection : &targetSide.connection);
                x->SetOnErrorMessage(
                    [this](TObject*, const std::string& t) { parseErrors.push_back(t); });
            }
            // Created in the body and not in the initialiser list: `c` is declared before the two
            // extractors it refers to, and they are only constructed once the body starts.
            c = std::make_unique<Comparison>(master, target, targetSide.connection);
            EXPECT_EQ(c->Run(), "");
            // The unreadable body is reported on each side, and is not fatal.
            EXPECT_EQ(parseErrors.size(), 2u);
            for (const std::string& error : parseErrors)
                EXPECT_TRUE(error.starts_with("Procedure P_A: Nesting deeper")) << error;
        }
        // Declared first and so destroyed last, after the extractors whose callbacks write to it.
        std::vector<std::string> parseErrors;
        LiveSide masterSide, targetSide;
        std::unique_ptr<Comparison> c;
        TIBDBExtract master, target;
    };
    {
        // The inner block ends this run, and with it its two connections, before the databases are
        // read again below.
        Run run(masterDb.Name(), targetDb.Name());
        const std::string script = run.c->Script();
        const auto emptied = script.find("ALTER PROCEDURE P_B");
        const auto dropped = script.find("ALTER TABLE T_STOCK DROP OLD_QTY");
        ASSERT_NE(emptied, std::string::npos) << script;
        ASSERT_NE(dropped, std::string::npos) << script;
        // The server refuses to drop a column that a procedure still uses, so the statement that
        // alters P_B has to stand earlier in the script.
        EXPECT_LT(emptied, dropped) << script;
        EXPECT_TRUE(run.c->exec.ExecuteScript()) << script;
    }
    // Reads both databases afresh after the script has run. The constructor's checks apply here
    // too, so P_A is again expected to be reported twice.
    Run again(masterDb.Name(), targetDb.Name());
    EXPECT_EQ(again.c->Changes(), std::vector<std::string>{}) << again.c->Script();
}

}  // namespace
}  // namespace dbc
