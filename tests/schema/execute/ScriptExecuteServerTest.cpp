// Runs of the executor against a scratch database on the test server.
#include <gtest/gtest.h>

#include <fstream>

#include "schema/model/StopFlag.h"
#include "tests/schema/execute/ExecFixture.h"

using namespace dbc;
using exectest::ExecFixture;

namespace {

using RunTest = ExecFixture;

// Session settings and comments reach no server: texts that the server would
// refuse run without an error, and the run never connects.
TEST_F(RunTest, OnlySessionStatementsSendNothing) {
    exec.AddComment("/* Settings */");
    Add("SET NAMES NO_SUCH_CHARSET", TStatType::stSetNames, "WIN1252", TDbObject::dboUnknown,
        TDbOperation::odbUnknown);
    Add("SET SQL DIALECT 99", TStatType::stSqlDialect, "99", TDbObject::dboUnknown,
        TDbOperation::odbUnknown);
    Add("SET NO SUCH THING", TStatType::stSet, "", TDbObject::dboUnknown, TDbOperation::odbUnknown);
    exec.AddComment("\r\n");

    EXPECT_TRUE(exec.ExecuteScript());
    EXPECT_EQ(exec.ErrorCount, 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(connection.GetConnected());
    // SET NAMES takes the charset name the statement carries.
    EXPECT_EQ(exec.IBServerOptions.DBCharSet(), "WIN1252");
    EXPECT_EQ(log, (std::vector<std::string>{"Updating target database...",
                                             "< Script executed succesfully! >"}));
}

// A failing DDL statement in the middle: what ran before stays, the failing
// one is reported and counted, and the run goes on unless told to break.
TEST(FailingDdl, RunsOnOrBreaks) {
    for (const bool breakOnError : {false, true}) {
        SCOPED_TRACE(breakOnError ? "BreakOnError" : "run on");
        exectest::ExecBench b;
        b.exec.BreakOnError = breakOnError;
        b.Add("CREATE TABLE FIRST_T (ID INTEGER)", TStatType::stStatement, "FIRST_T");
        TStatement* bad =
            b.Add("CREATE TABLE BAD_T (ID NO_SUCH_TYPE)", TStatType::stStatement, "BAD_T");
        b.Add("CREATE TABLE THIRD_T (ID INTEGER)", TStatType::stStatement, "THIRD_T");

        EXPECT_FALSE(b.exec.ExecuteScript());
        EXPECT_EQ(b.exec.ErrorCount, 1);
        ASSERT_EQ(b.errors.size(), 1u);
        EXPECT_EQ(bad->ErrorText, b.errors[0]);
        EXPECT_NE(b.errors[0].find("NO_SUCH_TYPE"), std::string::npos) << b.errors[0];
        EXPECT_TRUE(b.TableExists("FIRST_T"));
        EXPECT_FALSE(b.TableExists("BAD_T"));
        EXPECT_EQ(b.TableExists("THIRD_T"), !breakOnError);
        EXPECT_EQ(b.Logged("< Break on Error! >"), breakOnError);
        EXPECT_FALSE(b.Logged("< Script executed succesfully! >"));
        EXPECT_EQ(b.log.back(), "< Script executed: 1 errors... >");
        EXPECT_TRUE(b.Logged("< Exec SQL >: FIRST_T: create"));
        EXPECT_FALSE(b.connection.GetConnected());
    }
}

// Rows inserted before a failing DDL statement are committed before it runs,
// and rows inserted after the last DDL statement at the end of the run.
TEST_F(RunTest, DmlBeforeAFailingDdlKeepsItsRows) {
    Add("CREATE TABLE ITEMS (ID INTEGER)", TStatType::stStatement, "ITEMS");
    Add("INSERT INTO ITEMS (ID) VALUES (1)", TStatType::stInsert, "ITEMS", TDbObject::dboTable,
        TDbOperation::odbInsert);
    Add("INSERT INTO ITEMS (ID) VALUES (2)", TStatType::stInsert, "ITEMS", TDbObject::dboTable,
        TDbOperation::odbInsert);
    Add("CREATE TABLE BAD_T (ID NO_SUCH_TYPE)", TStatType::stStatement, "BAD_T");
    Add("UPDATE ITEMS SET ID = 20 WHERE ID = 2", TStatType::stUpdate, "ITEMS", TDbObject::dboTable,
        TDbOperation::odbUpdate);
    Add("INSERT INTO ITEMS (ID) VALUES ('not a number')", TStatType::stInsert, "ITEMS",
        TDbObject::dboTable, TDbOperation::odbInsert);
    Add("INSERT INTO ITEMS (ID) VALUES (3)", TStatType::stInsert, "ITEMS", TDbObject::dboTable,
        TDbOperation::odbInsert);

    EXPECT_FALSE(exec.ExecuteScript());
    EXPECT_EQ(exec.ErrorCount, 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ITEMS"), 3);
    EXPECT_EQ(Count("SELECT SUM(ID) FROM ITEMS"), 24);
    EXPECT_EQ(log.back(), "< Script executed: 2 errors... >");
}

// A stop set during a run ends it before the next statement: False, and no
// line claims success.
TEST_F(RunTest, StopDuringARun) {
    struct StopReset {
        ~StopReset() { StopFlag = false; }
    } reset;
    Add("CREATE TABLE FIRST_T (ID INTEGER)", TStatType::stStatement, "FIRST_T");
    Add("CREATE TABLE SECOND_T (ID INTEGER)", TStatType::stStatement, "SECOND_T");
    exec.OnAfterStatementExecute = [](TObject*, int index) {
        if (index == 0)
            StopFlag = true;
    };

    EXPECT_FALSE(exec.ExecuteScript());
    StopFlag = false;
    EXPECT_EQ(exec.ErrorCount, 0);
    EXPECT_TRUE(TableExists("FIRST_T"));
    EXPECT_FALSE(TableExists("SECOND_T"));
    EXPECT_FALSE(Logged("< Script executed succesfully! >"));
    EXPECT_EQ(log.back(), "< Script stopped! >");
}

// A CONNECT statement fills the connection options, reports database,
// dialect and charset, and no log line shows its password.
TEST_F(RunTest, ConnectStatementRunsWithoutShowingThePassword) {
    const std::string password = testsupport::AdminPassword();
    Add("CONNECT '" + scratch.Name() + "' USER 'SYSDBA' PASSWORD '" + password + "'",
        TStatType::stConnect, {}, TDbObject::dboUnknown, TDbOperation::odbUnknown);
    Add("CREATE TABLE AFTER_CONNECT (ID INTEGER)", TStatType::stStatement, "AFTER_CONNECT");
    exec.IBServerOptions.SetDBCharSet("WIN1252");

    EXPECT_TRUE(exec.ExecuteScript()) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(exec.ConnectionOptions.DatabaseName, scratch.Name());
    EXPECT_EQ(exec.ConnectionOptions.UserName, "SYSDBA");
    EXPECT_EQ(exec.ConnectionOptions.Password, password);
    EXPECT_EQ(exec.ConnectionOptions.RoleName, "");
    EXPECT_TRUE(Logged("Connect: \"" + scratch.Name() + "\""));
    EXPECT_TRUE(Logged("Dialect: 3. DBCharSet: WIN1252."));
    EXPECT_TRUE(TableExists("AFTER_CONNECT"));
    // The run leaves the connection as it found it.
    EXPECT_FALSE(connection.GetConnected());

    // A second run skips the statements marked done; neither the caption nor
    // the full log shows the password.
    exec.Statements(0)->Done = true;
    exec.Statements(1)->Done = true;
    exec.ExecuteScript();
    EXPECT_TRUE(LoggedStartingWith("< Skipping statement >: CONNECT '"));
    for (const std::string& line : log)
        EXPECT_EQ(line.find(password), std::string::npos) << line;
}

// A CONNECT that cannot connect is an error and ends the run: nothing runs
// against no database.
TEST_F(RunTest, FailedConnectEndsTheRun) {
    db.SetDatabaseName(scratch.FolderPath() + "/missing.fdb");
    Add("CONNECT '" + scratch.FolderPath() + "/missing.fdb' USER 'SYSDBA'", TStatType::stConnect,
        {}, TDbObject::dboUnknown, TDbOperation::odbUnknown);
    Add("CREATE TABLE NEVER_T (ID INTEGER)", TStatType::stStatement, "NEVER_T");

    EXPECT_FALSE(exec.ExecuteScript());
    EXPECT_EQ(exec.ErrorCount, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(LoggedStartingWith("< Exec SQL >"));
    EXPECT_FALSE(LoggedStartingWith("Connect: "));
    EXPECT_EQ(log.back(), "< Script executed: 1 errors... >");
    db.SetDatabaseName(scratch.Name());
    EXPECT_FALSE(TableExists("NEVER_T"));
}

// A RECONNECT that cannot connect again ends the run as well.
TEST_F(RunTest, FailedReconnectEndsTheRun) {
    Add("CREATE TABLE BEFORE_T (ID INTEGER)", TStatType::stStatement, "BEFORE_T");
    Add("RECONNECT", TStatType::stReconnect, {}, TDbObject::dboUnknown, TDbOperation::odbUnknown);
    Add("CREATE TABLE NEVER_T (ID INTEGER)", TStatType::stStatement, "NEVER_T");
    exec.OnAfterStatementExecute = [this](TObject*, int index) {
        if (index == 0)
            db.SetDatabaseName(scratch.FolderPath() + "/missing.fdb");
    };
    EXPECT_FALSE(exec.ExecuteScript());
    EXPECT_EQ(exec.ErrorCount, 1);
    EXPECT_TRUE(Logged("ReConnect..."));
    EXPECT_EQ(log.back(), "< Script executed: 1 errors... >");
    db.SetDatabaseName(scratch.Name());
    EXPECT_TRUE(TableExists("BEFORE_T"));
    EXPECT_FALSE(TableExists("NEVER_T"));
}

// CREATE DATABASE creates the database of the connection options and the
// statements after it run there.
TEST_F(RunTest, CreateDatabaseThenRunThere) {
    const std::string created = scratch.FolderPath() + "/created.fdb";
    exec.ConnectionOptions.DatabaseName = "127.0.0.1:" + created;
    exec.ConnectionOptions.UserName = "SYSDBA";
    exec.ConnectionOptions.Password = testsupport::AdminPassword();
    exec.IBServerOptions.SetDBCharSet("WIN1252");
    Add("CREATE DATABASE '127.0.0.1:" + created + "' USER 'SYSDBA'", TStatType::stCreateDb, {},
        TDbObject::dboUnknown, TDbOperation::odbUnknown);
    Add("CREATE TABLE IN_NEW (ID INTEGER)", TStatType::stStatement, "IN_NEW");
    EXPECT_TRUE(exec.ExecuteScript()) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(db.DatabaseName(), "127.0.0.1:" + created);
    EXPECT_TRUE(TableExists("IN_NEW"));
    db.SetDatabaseName(scratch.Name());
    EXPECT_FALSE(TableExists("IN_NEW"));
}

// RECONNECT closes and opens the connection again; the run goes on.
TEST_F(RunTest, ReconnectRunsOn) {
    Add("CREATE TABLE BEFORE_T (ID INTEGER)", TStatType::stStatement, "BEFORE_T");
    Add("RECONNECT", TStatType::stReconnect, {}, TDbObject::dboUnknown, TDbOperation::odbUnknown);
    Add("CREATE TABLE AFTER_T (ID INTEGER)", TStatType::stStatement, "AFTER_T");
    EXPECT_TRUE(exec.ExecuteScript()) << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(Logged("ReConnect..."));
    EXPECT_TRUE(TableExists("AFTER_T"));
}

// On Firebird 3 the system tables are read-only: descriptions arrive as
// COMMENT ON whatever the mode, and land in RDB$DESCRIPTION.
TEST(Description, LandsInTheSystemTablesOnFirebird3) {
    const struct {
        TUpdateDescriptionType mode;
        const char* tableText;  // what the description statement carries
    } cases[] = {
        {TUpdateDescriptionType::udSysTables,
         "UPDATE RDB$RELATIONS SET RDB$DESCRIPTION = 'ignored' WHERE RDB$RELATION_NAME = 'ITEMS'"},
        {TUpdateDescriptionType::udComment,
         "COMMENT ON TABLE ITEMS IS 'Stock ''items''\r\nsecond line'"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.tableText);
        exectest::ExecBench b;
        b.exec.IBServerOptions.IBCompareOptions().UpdateDescriptionMode = k.mode;
        b.Add("CREATE TABLE ITEMS (ID INTEGER, \"qty\" INTEGER)", TStatType::stStatement, "ITEMS");
        b.Add("CREATE GENERATOR \"g_items\"", TStatType::stStatement, "g_items",
              TDbObject::dboGenerator);
        b.Add(k.tableText, TStatType::stDescription, "ITEMS", TDbObject::dboTable,
              TDbOperation::odbDescription)
            ->Description = "Stock 'items'\r\nsecond line";
        b.Add("COMMENT ON COLUMN ITEMS.\"qty\" IS 'Quantity: :x'", TStatType::stDescription, "qty",
              TDbObject::dboField, TDbOperation::odbDescription, "ITEMS")
            ->Description = "Quantity: :x";
        b.Add("COMMENT ON GENERATOR \"g_items\" IS 'Numbers'", TStatType::stDescription, "g_items",
              TDbObject::dboGenerator, TDbOperation::odbDescription)
            ->Description = "Numbers";

        EXPECT_TRUE(b.exec.ExecuteScript()) << (b.errors.empty() ? "" : b.errors[0]);
        EXPECT_TRUE(b.Logged("<Update Description>"));
        EXPECT_EQ(b.Scalar("SELECT RDB$DESCRIPTION FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                           "'ITEMS'"),
                  "Stock 'items'\r\nsecond line");
        EXPECT_EQ(b.Scalar("SELECT RDB$DESCRIPTION FROM RDB$RELATION_FIELDS WHERE "
                           "RDB$RELATION_NAME = 'ITEMS' AND RDB$FIELD_NAME = 'qty'"),
                  "Quantity: :x");
        EXPECT_EQ(b.Scalar("SELECT RDB$DESCRIPTION FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = "
                           "'g_items'"),
                  "Numbers");
    }
}

// SET BLOBFILE names a file beside the script; a parameter named
// H<offset>_<length> takes those bytes of it, any other parameter the value
// of OnGetParamValue.
TEST_F(RunTest, DmlTakesBlobsFromTheBlobFile) {
    std::ofstream(scratch.FolderPath() + "/data.lob", std::ios::binary) << "helloWORLD";
    exec.ScriptFileName = scratch.FolderPath() + "/update.sql";
    exec.OnGetParamValue = [](TObject*, TDBCParam* param) {
        param->SetAsString("plain " + param->Name);
    };
    Add("CREATE TABLE DOCS (ID INTEGER, BODY BLOB SUB_TYPE 0, NOTE VARCHAR(40), EMPTY_B BLOB)",
        TStatType::stStatement, "DOCS");
    Add("SET BLOBFILE 'data.lob'", TStatType::stSetBlobFile, "data.lob", TDbObject::dboUnknown,
        TDbOperation::odbUnknown);
    Add("INSERT INTO DOCS (ID, BODY, NOTE, EMPTY_B) VALUES (1, :H00000005_00000005, "
        ":H0000000G_00000001, :h00000000_00000000)",
        TStatType::stInsert, "DOCS", TDbObject::dboTable, TDbOperation::odbInsert);
    // A range beyond the file is refused, not read.
    Add("INSERT INTO DOCS (ID, BODY) VALUES (2, :H00000008_FFFFFFFF)", TStatType::stInsert, "DOCS",
        TDbObject::dboTable, TDbOperation::odbInsert);

    EXPECT_FALSE(exec.ExecuteScript());
    EXPECT_EQ(exec.ErrorCount, 1);
    EXPECT_EQ(Scalar("SELECT BODY FROM DOCS WHERE ID = 1"), "WORLD");
    EXPECT_EQ(Scalar("SELECT NOTE FROM DOCS WHERE ID = 1"), "plain H0000000G_00000001");
    EXPECT_EQ(Scalar("SELECT OCTET_LENGTH(EMPTY_B) FROM DOCS WHERE ID = 1") != "<none>", true);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DOCS WHERE ID = 2"), 0);
}

TEST_F(RunTest, MissingBlobFileIsAnError) {
    exec.ScriptFileName = scratch.FolderPath() + "/update.sql";
    Add("SET BLOBFILE 'none.lob'", TStatType::stSetBlobFile, "none.lob", TDbObject::dboUnknown,
        TDbOperation::odbUnknown);
    EXPECT_FALSE(exec.ExecuteScript());
    EXPECT_EQ(errors, std::vector<std::string>{"BlobFile not found: " + scratch.FolderPath() +
                                               "/none.lob"});
}

// One statement run alone is marked done; a run afterwards skips it.
TEST_F(RunTest, ExecuteStatementMarksDone) {
    TStatement* st = Add("CREATE TABLE ALONE (ID INTEGER)", TStatType::stStatement, "ALONE");
    connection.SetConnected(true);
    exec.ExecuteStatement(st);
    EXPECT_TRUE(st->Done);
    EXPECT_EQ(exec.ErrorCount, 0);
    EXPECT_TRUE(TableExists("ALONE"));
    connection.SetConnected(false);

    log.clear();
    EXPECT_TRUE(exec.ExecuteScript());
    EXPECT_EQ(log, (std::vector<std::string>{"Updating target database...",
                                             "< Skipping statement >: ALONE: create",
                                             "< Script executed succesfully! >"}));
}

// A script file loads through the parser and runs: its CONNECT names the
// database, its blob file lies beside it.
TEST_F(RunTest, LoadedScriptRuns) {
    const std::string folder = scratch.FolderPath();
    std::ofstream(folder + "/data.lob", std::ios::binary) << "BLOB!";
    {
        std::ofstream script(folder + "/update.sql", std::ios::binary);
        script << "SET SQL DIALECT 3;\r\n"
                  "SET NAMES WIN1252;\r\n"
                  "CONNECT '"
               << scratch.Name()
               << "' USER 'SYSDBA';\r\n"
                  "/* tables */\r\n"
                  "CREATE TABLE DOCS (ID INTEGER, BODY BLOB SUB_TYPE 0);\r\n"
                  "SET BLOBFILE 'data.lob';\r\n"
                  "INSERT INTO DOCS (ID, BODY) VALUES (1, :H00000000_00000005);\r\n"
                  "CREATE GENERATOR G_DOCS;\r\n"
                  "SET GENERATOR G_DOCS TO 5;\r\n";
    }
    exec.LoadFromFile(folder + "/update.sql");
    EXPECT_EQ(exec.ScriptFileName, folder + "/update.sql");
    EXPECT_FALSE(exec.Messages.HasErrors());
    EXPECT_EQ(exec.Count(), 8);

    EXPECT_TRUE(exec.ExecuteScript()) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(Scalar("SELECT BODY FROM DOCS WHERE ID = 1"), "BLOB!");
    EXPECT_EQ(Count("SELECT GEN_ID(G_DOCS, 0) FROM RDB$DATABASE"), 5);
}

}  // namespace
