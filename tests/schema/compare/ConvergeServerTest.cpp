// Change scripts that converge: a target database with rows, compared with a
// master script, changed by the script the comparer makes and run by the
// executor, reads back as the master (DDL and rows), and a second comparison
// makes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "schema/extract/IBScriptExtract.h"
#include "tests/support/Isql.h"
#include "tests/support/IsqlScript.h"
#include "tests/support/SchemaRoundTrip.h"
#include "tests/support/ScratchDatabase.h"

namespace dbc {
namespace {

using testsupport::LiveSide;

// One row of the case table: the script of the existing database, the master script, the
// statements expected between them, and optionally the rows and warnings to check afterwards. The
// test appends the final COMMIT to both scripts, so a case need not carry one.
struct ConvergeCase {
    // Arguments are positional and the last five have defaults, so a case that checks only
    // statements and DDL stops after `changes`. A later argument needs those before it written
    // out: to pass `reaches` as false, a case must also give `g`, `r`, `e` and `w`, with empty
    // strings where nothing is checked.
    ConvergeCase(std::string n, std::string t, std::string m, std::vector<std::string> c,
                 bool g = true, std::string r = {}, std::string e = {}, std::string w = {},
                 bool reaches = true)
        : name(std::move(n)),
          target(std::move(t)),
          master(std::move(m)),
          changes(std::move(c)),
          golden(g),
          rows(std::move(r)),
          expectedRows(std::move(e)),
          comment(std::move(w)),
          converges(reaches) {}

    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as googletest demands.
    std::string name;
    std::string target;  // structure and rows of the database
    // Used twice: loaded into the `expected` database through isql, and written to a file as the
    // comparer's input.
    std::string master;
    // The change statements, exactly; or, when `golden` is false, texts each
    // of which one statement must contain.
    std::vector<std::string> changes;
    // When true the whole list must be equal, so an empty `changes` asserts that the comparer
    // makes no statement at all. When false, statements that no text names are let through.
    bool golden = true;
    // A query of one text column; its rows after the run, one a line.
    std::string rows;
    // Each row ends with a newline, the last one too: two rows read as "1:0\n2:4\n". It is
    // compared only if `rows` holds a query.
    std::string expectedRows;
    // Comment texts the script must hold (a WARNING), one a line, in order;
    // or empty.
    std::string comment;
    // False where the master cannot be reached without losing data.
    bool converges = true;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConvergeCase. It makes a failure show the case's name instead of a dump of the object's bytes.
void PrintTo(const ConvergeCase& c, std::ostream* os) {
    *os << c.name;
}

// googletest builds a new fixture for each case, so both databases start afresh and no case sees
// the tables of another. `database` is the one that gets changed; `expected` is loaded from the
// master and then only read, as the yardstick for the final DDL.
struct Converge : ::testing::TestWithParam<ConvergeCase> {
    testsupport::ScratchDatabase database{"WIN1252", "target.fdb"};
    testsupport::ScratchDatabase expected{"WIN1252", "expected.fdb"};

    // ASSERT_EQ needs a function that returns void, and on failure it leaves only this function.
    // Callers therefore wrap the call in ASSERT_NO_FATAL_FAILURE, or the test would go on with a
    // half-loaded database.
    static void Load(const testsupport::ScratchDatabase& db, const std::string& text) {
        // The character set is named ahead of the case's text, so it holds for the statements that
        // follow, and it matches the WIN1252 the databases are made with.
        const auto run = testsupport::RunIsqlScript(db.Name(), "SET NAMES WIN1252;\n" + text);
        ASSERT_EQ(run.ExitCode, 0) << run.Output << "\n--- script:\n" << text;
    }

    // Runs a comparison of the target database with the master file and hands back the session,
    // from which the caller reads the changes and the script and which it can let execute them. A
    // failed run is recorded but does not stop the test, since ASSERT cannot be used in a function
    // that returns a value.
    std::unique_ptr<testsupport::ScriptSession> Compare(const std::string& path) {
        auto s = std::make_unique<testsupport::ScriptSession>(database.Name(), path);
        // Run gives back a text, and an empty one is the result expected of a good run; a failure
        // therefore prints what it returned.
        EXPECT_EQ(s->c->Run(), "");
        return s;
    }

    // Reads the target through a connection of its own, apart from the session that changed it,
    // and so sees what other connections see. Only the first column is taken, which is why the
    // cases join their columns with || and wrap nullable ones in COALESCE: in SQL, one NULL
    // operand would make the whole text NULL.
    std::string Rows(const std::string& sql) {
        LiveSide side(database.Name());
        side.connection.SetConnected(true);
        std::string rows;
        auto q = side.connection.CreateQuery();
        q->SQL()->SetText(sql);
        // The loop depends on Open placing the query on its first row; an empty result skips the
        // loop and gives an empty string.
        q->Open();
        for (; !q->Eof(); q->Next())
            rows += q->Fields()->Fields(0)->AsString() + "\n";
        // The query is closed while its connection is still up, and only then is the connection
        // dropped.
        q->Close();
        side.connection.SetConnected(false);
        return rows;
    }
};

// The index of the first statement from `from` on that holds `text`, or -1.
int Find(const std::vector<std::string>& statements, const std::string& text, int from) {
    // `from` must not be negative, as it is cast to an unsigned type. The test keeps to this by
    // asserting on each result before passing it back as the next start.
    for (std::size_t i = static_cast<std::size_t>(from); i < statements.size(); ++i)
        if (statements[i].find(text) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

// The steps build on each other: load both databases, write the master file, compare, check the
// script, run it, check the rows, then compare the DDL and run the comparer again. The later
// checks mean something only on the database as the script left it.
TEST_P(Converge, TheDatabaseReachesTheMaster) {
    const ConvergeCase& c = GetParam();
    // The target gets its rows here, before the comparison, so the changes have to work on a
    // filled table and not just on an empty one.
    ASSERT_NO_FATAL_FAILURE(Load(database, c.target + "COMMIT;\n"));
    ASSERT_NO_FATAL_FAILURE(Load(expected, c.master + "COMMIT;\n"));
    // The file lies in the folder of the target's scratch database, so the cases do not overwrite
    // each other's master.
    const std::string path = database.FolderPath() + "/master.sql";
    // Binary mode keeps line ends as the case wrote them, which matters because source texts are
    // compared to the letter. The stream is a temporary: it is flushed and closed at the end of
    // this statement, before Compare reads the file.
    std::ofstream(path, std::ios::binary) << c.master << "COMMIT;\n";
    {
        // The block bounds the life of this session: it is destroyed before the rows and the DDL
        // are read and before the second comparison opens its own.
        auto s = Compare(path);
        // The statements and the script are copied before anything is executed, so the checks and
        // the failure messages show what the comparison produced.
        const std::vector<std::string> changes = s->c->Changes();
        const std::string script = s->c->Script();
        if (c.golden) {
            EXPECT_EQ(changes, c.changes) << script;
        } else {
            // In this order.
            for (int at = 0; const std::string& text : c.changes) {
                // The search starts at the statement found last, not after it, so two neighbouring
                // texts may be met by the same statement. A text may also appear twice in the
                // list: in ADroppedColumnTakesItsUsersAlong the second "ALTER PROCEDURE P" is
                // looked for only from the "CREATE VIEW V" statement on, which the first one
                // precedes.
                at = Find(changes, text, at);
                ASSERT_GE(at, 0) << text << "\n--- script:\n" << script;
            }
        }
        // Each line of `comment`, in this order.
        for (std::size_t at = 0, from = 0; from < c.comment.size();) {
            // The last line of `comment` has no newline, so find gives npos and min turns that
            // into the length of the text. For "ab\ncd" the lines end at 2 and 5.
            const std::size_t end = std::min(c.comment.find('\n', from), c.comment.size());
            // Warnings are sought in the full script, because `changes` need not hold the
            // comments. Each search starts where the previous match began, which keeps the order;
            // the assertion below stops the test before npos could be used as a start.
            at = script.find(c.comment.substr(from, end - from), at);
            ASSERT_NE(at, std::string::npos) << c.comment.substr(from, end - from) << script;
            // Steps over the newline. After the last line this is one past the size, which ends
            // the loop.
            from = end + 1;
        }
        // Both checks are needed to tell how the run went: the result of the executor, and the
        // messages gathered on the way. Neither stops the test, so the rows are still compared
        // after a failure.
        EXPECT_TRUE(s->c->exec.ExecuteScript()) << script;
        EXPECT_EQ(s->c->errors, std::vector<std::string>{}) << script;
    }
    // Rows are checked even for a case that does not converge, to show that the data was kept.
    if (!c.rows.empty()) {
        EXPECT_EQ(Rows(c.rows), c.expectedRows);
    }
    // Where a column was left out, the DDL must differ and a second comparison would ask for it
    // again, so the checks below cannot hold.
    if (!c.converges)
        return;
    // Both sides go through the same extraction, so layout cannot cause a difference. The right
    // side was built by isql straight from the master, without the comparer, and is thus
    // independent of what is tested.
    EXPECT_EQ(testsupport::ExtractDdl(database.Name()), testsupport::ExtractDdl(expected.Name()));
    // A new session reads the changed database from the start, with the same master file. An empty
    // list shows that no change is made over and over, for example because a source text was
    // stored differently from how the master spells it.
    auto again = Compare(path);
    EXPECT_EQ(again->c->Changes(), std::vector<std::string>{}) << again->c->Script();
}

// Only ID gets a value, so the other columns without a default stay NULL. The cases that make a
// column NOT NULL depend on that: these are the rows that must be filled.
const std::string kRows =
    "INSERT INTO T (ID) VALUES (1);\n"
    "INSERT INTO T (ID) VALUES (2);\n";

// A is nullable and ID is not, so a case can tighten A to NOT NULL or drop it while ID identifies
// the rows.
const std::string kTable = "CREATE TABLE T (ID INTEGER NOT NULL, A INTEGER);\n";

// P calls FN, so a new body for FN has to be applied while another object depends on it. The
// terminator is switched because the bodies contain semicolons, at which isql would otherwise cut
// the statement.
const std::string kProcedures =
    "SET TERM ^ ;\n"
    "CREATE FUNCTION FN (X INTEGER) RETURNS INTEGER AS BEGIN RETURN X; END^\n"
    "CREATE PROCEDURE P RETURNS (R INTEGER) AS BEGIN R = FN(1); SUSPEND; END^\n"
    "SET TERM ; ^\n";

// Replaces the first occurrence only. If `from` is not found the text comes back unchanged; master
// and target would then be alike and a case that expects a change would fail.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The texts above must stay above: they are set up in order of definition, and this table is built
// from them. Fill cases show the pattern to keep: in SetNotNullFillsOnlyTheNulls row 1 holds 5 and
// keeps it, row 2 is NULL and becomes 0 before SET NOT NULL. A column on a NOT NULL domain is
// added with its plain type, filled, then moved to the domain. Where the domain's check is VALUE >
// 0, the filler 0 would break it, so the column is left out, no statement is expected and the case
// does not converge.
const std::vector<ConvergeCase> kCases = {
    {"SourceTextsAsTheMasterWroteThem",
     "CREATE DOMAIN D AS INTEGER;\n"
     "CREATE TABLE T (ID INTEGER NOT NULL, A D);\n" +
         kRows,
     "CREATE DOMAIN D AS INTEGER default  0 check (value >= 0);\n"
     "CREATE TABLE T (ID INTEGER NOT NULL, A D, B VARCHAR(5) default 'x',\n"
     "  C computed by (id + 1), CONSTRAINT CK_T CHECK (ID  > 0));\n",
     {"ALTER DOMAIN D ADD check (value >= 0)", "ALTER DOMAIN D SET default  0",
      "ALTER TABLE T ADD B VARCHAR(5) default 'x'", "CONSTRAINT CK_T CHECK (ID  > 0)"},
     false,
     "SELECT ID || ':' || COALESCE(B, '-') || ':' || C FROM T ORDER BY ID",
     // A nullable column added with a default leaves the old rows NULL.
     "1:-:2\n2:-:3\n"},
    {"ANewNotNullColumnIsFilled",
     "CREATE TABLE T (ID INTEGER NOT NULL, CONSTRAINT PK_T PRIMARY KEY (ID));\n" + kRows,
     "CREATE TABLE T (ID INTEGER NOT NULL, N INTEGER NOT NULL, S VARCHAR(5) NOT NULL,\n"
     "  D DATE NOT NULL, TS TIMESTAMP NOT NULL, B BOOLEAN NOT NULL,\n"
     "  CONSTRAINT PK_T PRIMARY KEY (ID, N));\n",
     {"ALTER TABLE T ADD N INTEGER", "UPDATE T SET N = 0 WHERE N IS NULL",
      "ALTER TABLE T ALTER N SET NOT NULL", "UPDATE T SET S = '' WHERE S IS NULL",
      "UPDATE T SET D = DATE '1900-01-01' WHERE D IS NULL",
      "UPDATE T SET TS = TIMESTAMP '1900-01-01 00:00' WHERE TS IS NULL",
      "UPDATE T SET B = FALSE WHERE B IS NULL", "PRIMARY KEY (ID, N)"},
     false,
     "SELECT ID || ':' || N || ':[' || S || ']:' || D || ':' || TS || ':' || B FROM T "
     "ORDER BY ID",
     "1:0:[]:1900-01-01:1900-01-01 00:00:00.0000:FALSE\n"
     "2:0:[]:1900-01-01:1900-01-01 00:00:00.0000:FALSE\n",
     "/* WARNING: Column T.N (INTEGER NOT NULL): rows without a value filled with 0 */"},
    {"ADomainCheckRefusingZeroLeavesTheColumnOut",
     "CREATE DOMAIN D_POS AS INTEGER CHECK (VALUE > 0);\n" + kTable + kRows,
     "CREATE DOMAIN D_POS AS INTEGER CHECK (VALUE > 0);\n"
     "CREATE TABLE T (ID INTEGER NOT NULL, A INTEGER, P D_POS NOT NULL);\n",
     {},
     true,
     "SELECT ID FROM T ORDER BY ID",
     "1\n2\n",
     "/* WARNING: Column T.P (D_POS NOT NULL): not added",
     false},
    {"AColumnOnANotNullDomainIsFilled",
     "CREATE DOMAIN D_NN AS VARCHAR(3) NOT NULL;\n" + kTable + kRows,
     "CREATE DOMAIN D_NN AS VARCHAR(3) NOT NULL;\n"
     "CREATE TABLE T (ID INTEGER NOT NULL, A INTEGER, N D_NN);\n",
     {"ALTER TABLE T ADD N VARCHAR(3)", "UPDATE T SET N = '' WHERE N IS NULL",
      "ALTER TABLE T ALTER N TYPE D_NN"},
     true,
     "SELECT ID || ':[' || N || ']' FROM T ORDER BY ID",
     "1:[]\n2:[]\n",
     "filled with ''"},
    {"ADomainMadeNotNullFillsItsColumns",
     "CREATE DOMAIN D AS INTEGER;\n"
     "CREATE TABLE T (ID INTEGER NOT NULL, A D);\n" +
         kRows + "UPDATE T SET A = 4 WHERE ID = 2;\n",
     "CREATE DOMAIN D AS INTEGER NOT NULL;\n"
     "CREATE TABLE T (ID INTEGER NOT NULL, A D);\n",
     {"UPDATE T SET A = 0 WHERE A IS NULL", "ALTER DOMAIN D SET NOT NULL"},
     true,
     "SELECT ID || ':' || A FROM T ORDER BY ID",
     "1:0\n2:4\n",
     "filled with 0"},
    {"SetNotNullFillsOnlyTheNulls",
     kTable + kRows + "UPDATE T SET A = 5 WHERE ID = 1;\n",
     "CREATE TABLE T (ID INTEGER NOT NULL, A INTEGER NOT NULL);\n",
     {"UPDATE T SET A = 0 WHERE A IS NULL", "ALTER TABLE T ALTER A SET NOT NULL"},
     true,
     "SELECT ID || ':' || A FROM T ORDER BY ID",
     "1:5\n2:0\n",
     "filled with 0"},
    {"SetNotNullWithoutNulls",
     kTable + "INSERT INTO T VALUES (1, 7);\n",
     "CREATE TABLE T (ID INTEGER NOT NULL, A INTEGER NOT NULL);\n",
     {"UPDATE T SET A = 0 WHERE A IS NULL", "ALTER TABLE T ALTER A SET NOT NULL"},
     true,
     "SELECT ID || ':' || A FROM T ORDER BY ID",
     "1:7\n"},
    {"OneMoveForAColumnPlacedFirst",
     "CREATE TABLE T (ID INTEGER NOT NULL, A INTEGER, B INTEGER, C INTEGER);\n" + kRows,
     "CREATE TABLE T (N INTEGER, ID INTEGER NOT NULL, A INTEGER, B INTEGER, C INTEGER);\n",
     {"ALTER TABLE T ADD N INTEGER", "ALTER TABLE T ALTER COLUMN N POSITION 1"},
     true,
     "SELECT ID FROM T ORDER BY ID",
     "1\n2\n"},
    {"OneMoveForALastColumnMovedFirst",
     "CREATE TABLE T (ID INTEGER NOT NULL, A INTEGER, B INTEGER, C INTEGER);\n" + kRows,
     "CREATE TABLE T (C INTEGER, ID INTEGER NOT NULL, A INTEGER, B INTEGER);\n",
     {"ALTER TABLE T ALTER COLUMN C POSITION 1"},
     true,
     "SELECT ID FROM T ORDER BY ID",
     "1\n2\n"},
    {"ANewBodyLeavesTheCallers",
     kTable + kProcedures,
     Replaced(kTable + kProcedures, "RETURN X;", "RETURN X + 1;"),
     {"ALTER FUNCTION FN(X INTEGER)\r\n RETURNS INTEGER\r\n AS\r\nBEGIN RETURN X + 1; END"},
     true},
    {"AnAlterKeepsTheDescriptions",
     kTable + "SET TERM ^ ;\n"
              "CREATE PROCEDURE Q (X INTEGER) AS BEGIN END^\n"
              "CREATE TRIGGER T_BI FOR T BEFORE INSERT AS BEGIN END^\n"
              "SET TERM ; ^\n"
              "COMMENT ON PROCEDURE Q IS 'q';\nCOMMENT ON PARAMETER Q.X IS 'x';\n"
              "COMMENT ON TRIGGER T_BI IS 't';\n",
     kTable + "SET TERM ^ ;\n"
              "CREATE PROCEDURE Q (X INTEGER) AS BEGIN EXIT; END^\n"
              "CREATE TRIGGER T_BI FOR T BEFORE INSERT AS BEGIN NEW.A = 1; END^\n"
              "SET TERM ; ^\n"
              "COMMENT ON PROCEDURE Q IS 'q';\nCOMMENT ON PARAMETER Q.X IS 'x';\n"
              "COMMENT ON TRIGGER T_BI IS 't';\n",
     {"ALTER PROCEDURE Q(X INTEGER)\r\n AS\r\nBEGIN EXIT; END",
      "ALTER TRIGGER T_BI\r\nAS BEGIN NEW.A = 1; END"}},
    {"AFunctionsDescription",
     kTable + kProcedures,
     kTable + kProcedures + "COMMENT ON FUNCTION FN IS 'doubles nothing';\n",
     {"COMMENT ON FUNCTION FN IS\r\n'doubles nothing'"},
     true},
    {"APackagesDescription",
     kTable + "SET TERM ^ ;\n"
              "CREATE PACKAGE PK AS BEGIN FUNCTION F RETURNS INTEGER; END^\n"
              "CREATE PACKAGE BODY PK AS BEGIN FUNCTION F RETURNS INTEGER AS BEGIN RETURN 1; END "
              "END^\n"
              "SET TERM ; ^\n",
     kTable + "SET TERM ^ ;\n"
              "CREATE PACKAGE PK AS BEGIN FUNCTION F RETURNS INTEGER; END^\n"
              "CREATE PACKAGE BODY PK AS BEGIN FUNCTION F RETURNS INTEGER AS BEGIN RETURN 1; END "
              "END^\n"
              "SET TERM ; ^\n"
              "COMMENT ON PACKAGE PK IS 'tools';\n",
     {"COMMENT ON PACKAGE PK IS\r\n'tools'"},
     true},
    {"AChangedDefaultKeepsTheDependents",
     "CREATE TABLE T (ID INTEGER NOT NULL, A INTEGER DEFAULT 1);\n"
     "CREATE VIEW V AS SELECT ID, A FROM T;\n" +
         kRows,
     "CREATE TABLE T (ID INTEGER NOT NULL, A INTEGER DEFAULT 2);\n"
     "CREATE VIEW V AS SELECT ID, A FROM T;\n",
     {"ALTER TABLE T ALTER COLUMN A SET DEFAULT 2"},
     true},
    {"ANameWithLeadingBlanks",
     "CREATE TABLE \" T\" (A INTEGER);\nINSERT INTO \" T\" VALUES (1);\n",
     "CREATE TABLE \" T\" (A INTEGER);\n",
     {},
     true,
     "SELECT A FROM \" T\"",
     "1\n"},
    {"AChangedInactiveIndexStaysInactive",
     "CREATE TABLE T (ID INTEGER NOT NULL, A INTEGER, B INTEGER);\n"
     "CREATE INDEX IX_T ON T (A);\nALTER INDEX IX_T INACTIVE;\n",
     "CREATE TABLE T (ID INTEGER NOT NULL, A INTEGER, B INTEGER);\n"
     "CREATE INDEX IX_T ON T (A, B);\nALTER INDEX IX_T INACTIVE;\n",
     {"ALTER INDEX IX_T INACTIVE"},
     false},
    {"ASurplusFunctionCalledByAKeptDomainsCheck",
     "SET TERM ^ ;\n"
     "CREATE FUNCTION OK (X INTEGER) RETURNS BOOLEAN AS BEGIN RETURN X > 0; END^\n"
     "SET TERM ; ^\n"
     "CREATE DOMAIN D AS INTEGER CHECK (OK(VALUE));\n"
     "CREATE TABLE T (ID INTEGER NOT NULL, A D);\n" +
         kRows,
     "CREATE DOMAIN D AS INTEGER CHECK (VALUE > 0);\n"
     "CREATE TABLE T (ID INTEGER NOT NULL, A D);\n",
     {"ALTER DOMAIN D DROP CONSTRAINT", "DROP FUNCTION OK", "ALTER DOMAIN D ADD CHECK (VALUE > 0)"},
     false},
    {"AViewMadeAgainAsADependencyKeepsItsDescription",
     "CREATE TABLE T (ID INTEGER NOT NULL, A INTEGER);\n"
     "CREATE VIEW V1 AS SELECT ID, A FROM T;\n"
     "CREATE VIEW V2 AS SELECT ID FROM V1;\n"
     "COMMENT ON VIEW V2 IS 'second';\n",
     "CREATE TABLE T (ID INTEGER NOT NULL, A INTEGER);\n"
     "CREATE VIEW V1 AS SELECT ID, A, A + 1 AS B FROM T;\n"
     "CREATE VIEW V2 AS SELECT ID FROM V1;\n"
     "COMMENT ON VIEW V2 IS 'second';\n",
     {"COMMENT ON VIEW V2 IS"},
     false},
    {"AViewMadeForAComputedColumnGetsItsDescription",
     kTable + kRows,
     "CREATE TABLE U (ID INTEGER);\n"
     "CREATE VIEW V AS SELECT ID FROM U;\n"
     "COMMENT ON VIEW V IS 'ids';\n"
     "CREATE TABLE T (ID INTEGER NOT NULL, A INTEGER,\n"
     "  N COMPUTED BY ((SELECT COUNT(*) FROM V)));\n",
     {"CREATE VIEW V", "COMMENT ON VIEW V IS", "ALTER TABLE T ADD N COMPUTED BY"},
     false,
     "SELECT ID || ':' || N FROM T ORDER BY ID",
     "1:0\n2:0\n"},
    {"ACollatedDomainIsWidened",
     "CREATE DOMAIN D_NAME AS VARCHAR(10) CHARACTER SET WIN1252 DEFAULT 'n' NOT NULL "
     "COLLATE PXW_INTL;\n"
     "CREATE TABLE T (ID INTEGER NOT NULL, NAME D_NAME);\n"
     "INSERT INTO T VALUES (1, 'Ana');\nINSERT INTO T VALUES (2, 'Bo');\n"
     "GRANT SELECT ON T TO PUBLIC;\n",
     "CREATE DOMAIN D_NAME AS VARCHAR(20) CHARACTER SET WIN1252 DEFAULT 'n' NOT NULL "
     "COLLATE PXW_INTL;\n"
     "CREATE TABLE T (ID INTEGER NOT NULL, NAME D_NAME);\n"
     "GRANT SELECT ON T TO PUBLIC;\n",
     {"ALTER TABLE T ALTER COLUMN NAME TYPE IBC$TEMP_D_NAME", "DROP DOMAIN D_NAME",
      "CREATE DOMAIN D_NAME AS VARCHAR(20)", "ALTER TABLE T ALTER COLUMN NAME TYPE D_NAME",
      "DROP DOMAIN IBC$TEMP_D_NAME"},
     false,
     "SELECT ID || ':' || NAME FROM T ORDER BY ID",
     "1:Ana\n2:Bo\n"},
    {"ANewDomainAfterTheFunctionItsCheckCalls",
     kTable,
     "DECLARE EXTERNAL FUNCTION F_ABS DOUBLE PRECISION RETURNS DOUBLE PRECISION BY VALUE\n"
     "  ENTRY_POINT 'IB_UDF_abs' MODULE_NAME 'ib_udf';\n"
     "CREATE DOMAIN D_ABS AS INTEGER CHECK (F_ABS(VALUE) < 100);\n" +
         kTable,
     {"DECLARE EXTERNAL FUNCTION F_ABS", "CREATE DOMAIN D_ABS"},
     false},
    // A dropped domain takes the view that casts to it along; the master's
    // view is made again right after.
    {"ADroppedDomainMakesItsViewAgain",
     "CREATE DOMAIN D_OLD AS INTEGER;\n" + kTable +
         "CREATE VIEW V AS SELECT ID, CAST(A AS D_OLD) AS X FROM T;\n" + kRows,
     kTable + "CREATE VIEW V AS SELECT ID, CAST(A AS INTEGER) AS X FROM T;\n",
     {"DROP VIEW V", "DROP DOMAIN D_OLD", "CREATE VIEW V"},
     false,
     "SELECT ID || ':' || COALESCE(X, '-') FROM V ORDER BY ID",
     "1:-\n2:-\n",
     "/* Drop domains... */\n/* Drop: D_OLD (TDmnData) */\n"
     "/* Create view: V (ViwData.CreateDependDef) */"},
    // A dropped column takes its users first: the procedure that reads it is
    // emptied, the computed field on it dropped, the view on its table
    // dropped and made again.
    {"ADroppedColumnTakesItsUsersAlong",
     "CREATE TABLE T (ID INTEGER NOT NULL, A INTEGER, B INTEGER, D COMPUTED BY (B * 2));\n"
     "CREATE VIEW V AS SELECT ID, A FROM T;\n"
     "SET TERM ^ ;\n"
     "CREATE PROCEDURE P RETURNS (R INTEGER) AS BEGIN SELECT MAX(B) FROM T INTO :R; SUSPEND; "
     "END^\n"
     "SET TERM ; ^\n" +
         kRows,
     "CREATE TABLE T (ID INTEGER NOT NULL, A INTEGER);\n"
     "CREATE VIEW V AS SELECT ID, A FROM T;\n"
     "SET TERM ^ ;\n"
     "CREATE PROCEDURE P RETURNS (R INTEGER) AS BEGIN SELECT MAX(A) FROM T INTO :R; SUSPEND; "
     "END^\n"
     "SET TERM ; ^\n",
     {"ALTER PROCEDURE P", "DROP VIEW V", "ALTER TABLE T DROP D", "ALTER TABLE T DROP B",
      "CREATE VIEW V", "ALTER PROCEDURE P"},
     false,
     "SELECT ID || ':' || COALESCE(A, '-') FROM V ORDER BY ID",
     "1:-\n2:-\n",
     "/* Empty P for drop T(B) */\n/* Drop T(D) for drop T(B) */"},
};

// The generator puts the case's own name in place of an index, so one case can be picked with a
// test filter and stays the same when others are inserted before it.
INSTANTIATE_TEST_SUITE_P(Converge, Converge, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace dbc
