/*
 * Builds a change script statement by statement, has isql run it on a scratch database, and reads
 * the outcome back through the IBX connection layer. The statements go in by dependency, so that
 * each object exists before another one names it, and a single final query checks values that
 * several of those objects produce together. The second test runs no script: it drives the
 * executor's Connect and Disconnect through a connection object and compares the logged lines.
 * Both tests need a running server and log in as SYSDBA with the password from the test settings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "schema/connect/DBCConnectionIBX.h"
#include "schema/execute/IBSQLExec.h"
#include "tests/support/Isql.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TestSettings.h"

using namespace dbc;

namespace {

// Runs isql-fb on `script` against `database`; the login goes through the
// environment, never the command line. Returns the exit code; the output
// lands in `log`.
int RunIsql(const std::string& database, const std::string& script, const std::string& log) {
    // The support function takes the script before the database, the reverse of this wrapper. Both
    // are strings, so swapped arguments would still compile.
    const testsupport::IsqlRun run = testsupport::RunIsql(script, database);
    // The temporary stream is closed at the end of this statement, so the log is complete on disk
    // before the caller reads it for a failure message.
    std::ofstream(log, std::ios::binary) << run.output;
    return run.exitCode;
}

// Returns the bytes unchanged. A file that can't be opened gives an empty string, not an error,
// because the stream iterator is then at its end from the start.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fixes the operation to odbCreate. Statements that set, describe or insert call AddStatement
// directly with their own operation.
void Add(TIBSQLExec& exec, const std::string& sql, TStatType type, TDbObject kind,
         const std::string& name) {
    exec.AddStatement(sql, type, name, kind, TDbOperation::odbCreate);
}

// A rendered change script with procedures, a package and triggers, run by
// isql-fb, creates what it says; read back through the connection layer.
TEST(ScriptRun, IsqlRunsARenderedScript) {
    testsupport::ScratchDatabase scratch;
    TIBSQLExec exec;
    exec.AddStatement("SET NAMES WIN1252", TStatType::stSetNames, "WIN1252", TDbObject::dboUnknown,
                      TDbOperation::odbUnknown);
    exec.AddStatement("SET SQL DIALECT 3", TStatType::stSqlDialect, "3", TDbObject::dboUnknown,
                      TDbOperation::odbUnknown);
    // With AUTODDL on, isql commits each DDL statement by itself, so the table and the trigger are
    // in place when the later INSERT runs.
    exec.AddStatement("SET AUTODDL ON", TStatType::stSet, "", TDbObject::dboUnknown,
                      TDbOperation::odbUnknown);
    exec.AddComment("/* Create tables... */");
    Add(exec, "CREATE TABLE ITEMS (\r\n  ID INTEGER NOT NULL,\r\n  QTY INTEGER)",
        TStatType::stStatement, TDbObject::dboTable, "ITEMS");
    exec.AddComment("\r\n");
    exec.AddComment("/* Create procedures... */");
    // The body holds semicolons of its own, which isql would take for the end of the statement
    // under its default terminator. The run succeeds only if the rendered script keeps such a body
    // whole.
    Add(exec,
        "CREATE PROCEDURE ADD_ONE (A INTEGER)\r\nRETURNS (B INTEGER)\r\nAS\r\nBEGIN\r\n"
        "  B = :A + 1;\r\n  SUSPEND;\r\nEND",
        TStatType::stProcedure, TDbObject::dboProcedure, "ADD_ONE");
    // Calls ADD_ONE, so it has to come after it. For A = 42, ADD_ONE gives 43 and the extra step
    // makes 44, the value expected for TWO below.
    Add(exec,
        "CREATE PROCEDURE ADD_TWO (A INTEGER)\r\nRETURNS (B INTEGER)\r\nAS\r\nBEGIN\r\n"
        "  SELECT B FROM ADD_ONE(:A) INTO :B;\r\n  B = B + 1;\r\n  SUSPEND;\r\nEND",
        TStatType::stProcedure, TDbObject::dboProcedure, "ADD_TWO");
    exec.AddComment("\r\n");
    Add(exec, "CREATE VIEW BIG_ITEMS (ID)\r\nAS\r\nSELECT ID FROM ITEMS WHERE QTY > 10",
        TStatType::stStatement, TDbObject::dboView, "BIG_ITEMS");
    // The header declares TWICE and must exist before the body that implements it. It is added as
    // stStatement, the body as stPackage.
    Add(exec,
        "CREATE PACKAGE STOCK\r\nAS\r\nBEGIN\r\n  FUNCTION TWICE (A INTEGER) RETURNS INTEGER;\r\n"
        "END",
        TStatType::stStatement, TDbObject::dboPackage, "STOCK");
    Add(exec,
        "CREATE PACKAGE BODY STOCK\r\nAS\r\nBEGIN\r\n  FUNCTION TWICE (A INTEGER) RETURNS "
        "INTEGER\r\n  AS\r\n  BEGIN\r\n    RETURN A * 2;\r\n  END\r\nEND",
        TStatType::stPackage, TDbObject::dboPackageBody, "STOCK");
    // Fills QTY only when the insert leaves it null, and calls STOCK.TWICE to do so, which is why
    // the package comes earlier in the script.
    Add(exec,
        "CREATE TRIGGER ITEMS_BI FOR ITEMS\r\nACTIVE BEFORE INSERT POSITION 0\r\nAS\r\nBEGIN\r\n"
        "  IF (NEW.QTY IS NULL) THEN NEW.QTY = STOCK.TWICE(NEW.ID);\r\nEND",
        TStatType::stTrigger, TDbObject::dboTrigger, "ITEMS_BI");
    Add(exec,
        "CREATE TRIGGER ITEMS_BU FOR ITEMS\r\nACTIVE BEFORE UPDATE POSITION 0\r\nAS\r\nBEGIN\r\n"
        "  NEW.QTY = COALESCE(NEW.QTY, 0);\r\nEND",
        TStatType::stTrigger, TDbObject::dboTrigger, "ITEMS_BU");
    exec.AddStatement("COMMENT ON TABLE ITEMS IS 'Stock items'", TStatType::stDescription, "ITEMS",
                      TDbObject::dboTable, TDbOperation::odbDescription);
    // Gives only the ID, so QTY arrives as null and the insert trigger sets it to 21 * 2 = 42.
    // That is above 10, so the row also shows up in BIG_ITEMS.
    exec.AddStatement("INSERT INTO ITEMS (ID) VALUES (21)", TStatType::stInsert, "ITEMS",
                      TDbObject::dboTable, TDbOperation::odbInsert);
    std::vector<std::string> lines;
    exec.GetScript(lines, true);
    // AUTODDL doesn't cover the INSERT, so the script commits the row itself. This line is added
    // after rendering and therefore carries its own semicolon.
    lines.push_back("COMMIT;");

    const std::string script = scratch.FolderPath() + "/update.sql";
    const std::string log = scratch.FolderPath() + "/update.log";
    {
        // The block closes the stream, and so flushes it, before isql opens the script. Binary
        // mode keeps the written CR LF pairs as they are on every platform.
        std::ofstream out(script, std::ios::binary);
        for (const std::string& line : lines)
            out << line << "\r\n";
    }
    // Stops the test on a failed run, since the query below needs the created objects, and prints
    // both the isql output and the script that caused it.
    ASSERT_EQ(RunIsql(scratch.Name(), script, log), 0) << ReadFile(log) << ReadFile(script);

    // Declared before the connection that is given its address, so it is destroyed after it.
    TIBDatabase db;
    db.SetDatabaseName(scratch.Name());
    db.Params().Set("user_name", "SYSDBA");
    db.Params().Set("password", testsupport::AdminPassword());
    TDBCConnectionIBX c;
    c.SetDatabase(&db);
    c.SetConnected(true);
    ASSERT_TRUE(c.GetConnected());
    auto q = c.CreateQuery();
    // One row carries all the checks. The trigger count uses the prefix ITEMS_B, which covers both
    // ITEMS_BI and ITEMS_BU, hence 2. The text is set before ParamByName because the ID parameter
    // comes from it.
    q->SQL()->SetText(
        "SELECT I.QTY, (SELECT B FROM ADD_TWO(I.QTY)) AS TWO, "
        "(SELECT COUNT(*) FROM BIG_ITEMS) AS BIG, "
        "(SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME STARTING WITH 'ITEMS_B') "
        "AS TRIGGERS, "
        "(SELECT TRIM(RDB$DESCRIPTION) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ITEMS') "
        "AS DESCR "
        "FROM ITEMS I WHERE I.ID = :ID");
    q->ParamByName("ID")->SetAsInteger(21);
    q->Open();
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->FieldByName("QTY")->AsInteger(), 42);  // the trigger called the package
    EXPECT_EQ(q->FieldByName("TWO")->AsInteger(), 44);
    EXPECT_EQ(q->FieldByName("BIG")->AsInteger(), 1);
    EXPECT_EQ(q->FieldByName("TRIGGERS")->AsInteger(), 2);
    EXPECT_EQ(q->FieldByName("DESCR")->AsString(), "Stock items");
    q->Close();
    c.SetConnected(false);
}

// The executor connects through its connection and logs both ends; it
// forgets a connection that goes away.
TEST(IBSQLExec, ConnectDisconnectAndAConnectionThatGoes) {
    testsupport::ScratchDatabase scratch;
    TIBDatabase db;
    db.SetDatabaseName(scratch.Name());
    db.Params().Set("user_name", "SYSDBA");
    db.Params().Set("password", testsupport::AdminPassword());
    TIBSQLExec exec;
    std::vector<std::string> log;
    exec.OnLogNextLine = [&](TObject*, const std::string& text) { log.push_back(text); };
    {
        // The inner scope destroys the connection while the executor still refers to it. The
        // executor must then report a null connection instead of keeping a dangling pointer.
        TDBCConnectionIBX c;
        c.SetDatabase(&db);
        exec.SetDBCConnection(&c);
        exec.ConnectionOptions.DatabaseName = scratch.Name();
        // The character set is given to the executor only; once Connect has returned, the
        // connection's own options show it as well.
        exec.IBServerOptions.SetDBCharSet("WIN1252");
        exec.Connect();
        EXPECT_TRUE(c.GetConnected());
        EXPECT_EQ(c.IBServerOptions.DBCharSet(), "WIN1252");
        exec.Disconnect();
        EXPECT_FALSE(c.GetConnected());
        // A second Disconnect finds nothing to close: it adds no log line and no error, so the log
        // below has just two entries.
        exec.Disconnect();
    }
    EXPECT_EQ(exec.DBCConnection(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"Connect: \"" + scratch.Name() + "\"",
                                             "Disconnect: \"" + scratch.Name() + "\""}));
    EXPECT_EQ(exec.ErrorCount, 0);
}

}  // namespace
