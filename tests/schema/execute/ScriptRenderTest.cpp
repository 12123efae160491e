/*
 * Checks how an executor turns its statement list into script text with GetScript, and how
 * passwords are masked in text. The tests fill an executor through AddStatement, AddComment or
 * AddReconnect and compare the rendered lines, blank ones included. For Firebird the rendering
 * carries one piece of state from statement to statement: whether ^ is the terminator in force. A
 * SET TERM pair opens before a procedure, trigger or new package and closes before the next
 * statement that ends in a semicolon, or at the end of the list.
 */
#include <gtest/gtest.h>

#include "schema/execute/IBSQLExec.h"
#include "schema/execute/PasswordClause.h"

using namespace dbc;

namespace {

using Lines = std::vector<std::string>;

// Takes the base class, so tests of both executor types can use it. No terminator is passed; with
// TIBSQLExec the created procedures then end in ^ and the tables in a semicolon.
TStatement* Add(TSQLExec& exec, const std::string& sql, TStatType type, TDbObject kind,
                const std::string& name = "X", TDbOperation op = TDbOperation::odbCreate) {
    return exec.AddStatement(sql, type, name, kind, op);
}

// The body holds a semicolon of its own, which is why a routine cannot end in one and needs ^.
const char* const P1 = "CREATE PROCEDURE P1\r\nAS\r\nBEGIN\r\n  EXIT;\r\nEND";
const char* const P2 = "CREATE PROCEDURE P2\r\nAS\r\nBEGIN\r\nEND";

// The block opened for P1 stays open across the comment and P2, and closes before the table. The
// trigger opens a second block, which the end of the list closes.
TEST(GetScript, TermBlocksViewsAndComments) {
    TIBSQLExec exec;
    exec.AddComment("/* Create procedures */");
    TStatement* p1 = Add(exec, P1, TStatType::stProcedure, TDbObject::dboProcedure, "P1");
    exec.AddComment("/* between */");
    Add(exec, P2, TStatType::stProcedure, TDbObject::dboProcedure, "P2");
    TStatement* t =
        Add(exec, "CREATE TABLE T (A INTEGER)", TStatType::stStatement, TDbObject::dboTable, "T");
    // A comment of just a line break renders as one blank line. With the blank line that follows
    // the table, two stand in a row.
    exec.AddComment("\r\n");
    Add(exec, "DROP VIEW V", TStatType::stStatement, TDbObject::dboView, "V",
        TDbOperation::odbDrop);
    // This text ends in a line break, so its semicolon lands on a line of its own.
    Add(exec, "CREATE VIEW V (A)\r\nAS\r\nSELECT A FROM T\r\n", TStatType::stStatement,
        TDbObject::dboView, "V");
    TStatement* tr = Add(exec, "CREATE TRIGGER TR FOR T\r\nBEFORE INSERT\r\nAS\r\nBEGIN\r\nEND",
                         TStatType::stTrigger, TDbObject::dboTrigger, "TR");

    // GetScript appends to the list it is given: this line stays, and FirstLine counts it.
    Lines out{"kept"};
    exec.GetScript(out, true);
    const Lines expected{"kept",
                         "/* Create procedures */",
                         "SET TERM ^ ;",
                         "",
                         "CREATE PROCEDURE P1",
                         "AS",
                         "BEGIN",
                         "  EXIT;",
                         "END",
                         "^",
                         "",
                         "/* between */",
                         "CREATE PROCEDURE P2",
                         "AS",
                         "BEGIN",
                         "END",
                         "^",
                         "",
                         "SET TERM ; ^",
                         "",
                         "CREATE TABLE T (A INTEGER);",
                         "",
                         "",
                         "DROP VIEW V;",
                         "",
                         "CREATE VIEW V (A)",
                         "AS",
                         "SELECT A FROM T",
                         ";",
                         "",
                         "SET TERM ^ ;",
                         "",
                         "CREATE TRIGGER TR FOR T",
                         "BEFORE INSERT",
                         "AS",
                         "BEGIN",
                         "END",
                         "^",
                         "",
                         "SET TERM ; ^",
                         ""};
    EXPECT_EQ(out, expected);
    // Each statement points at its own first line, past a SET TERM line.
    EXPECT_EQ(exec.Statements(0)->FirstLine, 1);
    EXPECT_EQ(p1->FirstLine, 4);
    EXPECT_EQ(t->FirstLine, 20);
    EXPECT_EQ(tr->FirstLine, 32);
    EXPECT_EQ(out[static_cast<std::size_t>(tr->FirstLine)], "CREATE TRIGGER TR FOR T");

    // Without marking, FirstLine stays as it was.
    p1->FirstLine = 0;
    Lines again;
    exec.GetScript(again, false);
    EXPECT_EQ(p1->FirstLine, 0);
    // The second rendering starts from an empty list, so it equals the first without the kept
    // line. Rendering twice gives the same text.
    EXPECT_EQ(again, Lines(expected.begin() + 1, expected.end()));
}

// A COMMIT WORK follows each of the three SQL statements, but not the comment or the reconnect.
// After the procedure it ends in ^, because it comes before the SET TERM line that restores the
// semicolon.
TEST(GetScript, GenerateCommit) {
    TIBSQLExec exec;
    exec.IBServerOptions.IBCompareOptions().GenerateCOMMIT = true;
    Add(exec, P2, TStatType::stProcedure, TDbObject::dboProcedure, "P2");
    Add(exec, "CREATE TABLE T (A INTEGER)", TStatType::stStatement, TDbObject::dboTable, "T");
    Add(exec, "COMMENT ON TABLE T IS 'x'", TStatType::stDescription, TDbObject::dboTable, "T",
        TDbOperation::odbDescription);
    exec.AddComment("/* no commit after a comment */");
    // With the default options this writes RECONNECT. PasswordNeverRendered turns UseRECONNECT off
    // and gets a full CONNECT instead.
    exec.AddReconnect();
    Lines out;
    exec.GetScript(out, false);
    EXPECT_EQ(out, (Lines{"SET TERM ^ ;",
                          "",
                          "CREATE PROCEDURE P2",
                          "AS",
                          "BEGIN",
                          "END",
                          "^",
                          "",
                          "COMMIT WORK ^",
                          "SET TERM ; ^",
                          "",
                          "CREATE TABLE T (A INTEGER);",
                          "",
                          "COMMIT WORK;",
                          "COMMENT ON TABLE T IS 'x';",
                          "",
                          "COMMIT WORK;",
                          "/* no commit after a comment */",
                          "RECONNECT;",
                          ""}));
}

// A package made by a plain statement renders with "^", so it gets its
// SET TERM pair too, and the block closes after it.
TEST(GetScript, PackageStatementsGetTheirTermPair) {
    TIBSQLExec exec;
    Add(exec, "CREATE PACKAGE PK\r\nAS\r\nBEGIN\r\n  PROCEDURE P;\r\nEND", TStatType::stStatement,
        TDbObject::dboPackage, "PK");
    // The types differ, stStatement above and stPackage here, yet both end in ^. Nothing with a
    // semicolon terminator stands between them, so one block holds both.
    Add(exec, "CREATE PACKAGE BODY PK\r\nAS\r\nBEGIN\r\n  PROCEDURE P AS BEGIN END\r\nEND",
        TStatType::stPackage, TDbObject::dboPackageBody, "PK");
    // The kind is still dboPackage, but a drop has no body and ends in a semicolon. The operation
    // has to count too, and the block closes before this line.
    Add(exec, "DROP PACKAGE PK2", TStatType::stStatement, TDbObject::dboPackage, "PK2",
        TDbOperation::odbDrop);
    Lines out;
    exec.GetScript(out, false);
    EXPECT_EQ(out, (Lines{"SET TERM ^ ;",
                          "",
                          "CREATE PACKAGE PK",
                          "AS",
                          "BEGIN",
                          "  PROCEDURE P;",
                          "END",
                          "^",
                          "",
                          "CREATE PACKAGE BODY PK",
                          "AS",
                          "BEGIN",
                          "  PROCEDURE P AS BEGIN END",
                          "END",
                          "^",
                          "",
                          "SET TERM ; ^",
                          "",
                          "DROP PACKAGE PK2;",
                          ""}));
}

TEST(GetScript, HeaderStatementsAndDoneOnes) {
    TIBSQLExec exec;
    // The line break at the end of a comment adds no blank line: this one renders as exactly two
    // lines.
    exec.AddComment("/* Server version: X \r\n   SQLDialect: 3. */\r\n");
    exec.AddStatement("SET NAMES WIN1252", TStatType::stSetNames, "WIN1252", TDbObject::dboUnknown,
                      TDbOperation::odbUnknown);
    exec.AddStatement("SET SQL DIALECT 3", TStatType::stSqlDialect, "3", TDbObject::dboUnknown,
                      TDbOperation::odbUnknown);
    exec.AddStatement("CONNECT 'h:/d/x.fdb' USER 'SYSDBA' PASSWORD 'pw' ROLE 'R'",
                      TStatType::stConnect, "", TDbObject::dboUnknown, TDbOperation::odbUnknown);
    exec.AddStatement("SET AUTODDL ON", TStatType::stSet, "", TDbObject::dboUnknown,
                      TDbOperation::odbUnknown);
    TStatement* done = Add(exec, "CREATE TABLE OLD (A INTEGER)", TStatType::stStatement,
                           TDbObject::dboTable, "OLD");
    done->Done = true;
    // A statement already done is left out of the script. This procedure would need a SET TERM
    // pair, and none may appear for it.
    TStatement* after = Add(exec, P2, TStatType::stProcedure, TDbObject::dboProcedure, "P2");
    after->Done = true;
    Lines out;
    exec.GetScript(out, true);
    EXPECT_EQ(out, (Lines{"/* Server version: X ", "   SQLDialect: 3. */", "SET NAMES WIN1252;", "",
                          "SET SQL DIALECT 3;", "",
                          "CONNECT 'h:/d/x.fdb' USER 'SYSDBA' PASSWORD '*****' ROLE 'R';", "",
                          "SET AUTODDL ON;", ""}));
    // Ten lines are written, with indexes 0 to 9. A skipped statement gets 10, the place where the
    // next line would go.
    EXPECT_EQ(done->FirstLine, 10);
    EXPECT_EQ(after->FirstLine, 10);
    // The statement itself keeps what the run needs.
    EXPECT_EQ(exec.Statements(3)->SQL[0],
              "CONNECT 'h:/d/x.fdb' USER 'SYSDBA' PASSWORD 'pw' ROLE 'R'");
}

// Oracle scripts end a procedure with a slash and SQL Server scripts with GO, each on its own
// line. SET TERM belongs to Firebird scripts, so neither output may hold it.
TEST(GetScript, OtherServerTypes) {
    struct Case {
        TDatabaseType type;
        Lines expected;
    };
    const Case cases[] = {
        {TDatabaseType::dbOracle,
         {"CREATE PROCEDURE P2", "AS", "BEGIN", "END", "/", "", "CREATE TABLE T (A INTEGER);", ""}},
        {TDatabaseType::dbMSSQL,
         {"CREATE PROCEDURE P2", "AS", "BEGIN", "END", "GO", "", "CREATE TABLE T (A INTEGER);",
          ""}},
    };
    for (const Case& k : cases) {
        TSQLExec exec;
        // The procedure is added without a terminator, so this type alone decides between the
        // slash and GO.
        exec.DatabaseType = k.type;
        Add(exec, P2, TStatType::stProcedure, TDbObject::dboProcedure, "P2");
        // Given its terminator, as a pass for these servers would.
        exec.AddStatement("CREATE TABLE T (A INTEGER)", TStatType::stStatement, "T",
                          TDbObject::dboTable, TDbOperation::odbCreate, "", ";\r\n");
        Lines out;
        exec.GetScript(out, false);
        EXPECT_EQ(out, k.expected);
    }
}

// However the password and user name are written, neither the rendered
// script nor a caption shows the password.
TEST(GetScript, PasswordNeverRendered) {
    TIBSQLExec exec;
    // Makes AddReconnect write a CONNECT built from ConnectionOptions, so the first statement
    // carries the password.
    exec.IBServerOptions.IBCompareOptions().UseRECONNECT = false;
    exec.ConnectionOptions.DatabaseName = "/d/it's.fdb";
    // The keyword stands inside the user name. Its quotes are doubled when written, and masking
    // has to read past the whole literal to reach the real PASSWORD clause.
    exec.ConnectionOptions.UserName = "O' PASSWORD 'x";
    // The quote and the comment marks belong to the value. A scan that ended at the quote, or took
    // the marks for a comment, would leave part of the password showing.
    exec.ConnectionOptions.Password = "it's ZEBRAFISH -- /*";
    exec.ConnectionOptions.RoleName = "R";
    exec.AddReconnect();
    exec.AddStatement("CREATE DATABASE 'x.fdb' USER 'SYSDBA' PASSWORD 'ZEBRAFISH''s'",
                      TStatType::stCreateDb, "", TDbObject::dboUnknown, TDbOperation::odbUnknown);
    // An unquoted password is a plain word, and it is replaced by the quoted mask as well.
    exec.AddStatement("CONNECT x.fdb USER SYSDBA PASSWORD ZEBRAFISH", TStatType::stConnect, "",
                      TDbObject::dboUnknown, TDbOperation::odbUnknown);
    // The value runs over a line break, so masking line by line would miss its second half. That
    // is also why the loop below looks for ZEBRA and FISH separately.
    exec.AddStatement("CONNECT 'x.fdb' USER 'SYSDBA'\r\nPASSWORD 'ZEBRA\r\nFISH'",
                      TStatType::stConnect, "", TDbObject::dboUnknown, TDbOperation::odbUnknown);
    ASSERT_EQ(exec.Count(), 4);
    // The statement itself holds the real password, so its absence from the output below comes
    // from masking.
    EXPECT_NE(exec.Statements(0)->SQL[0].find("ZEBRAFISH"), std::string::npos);

    Lines out;
    exec.GetScript(out, false);
    EXPECT_EQ(out[0], "CONNECT '/d/it''s.fdb' USER 'O'' PASSWORD ''x' PASSWORD '*****' ROLE 'R';");
    // Each of the first three statements takes one line and a blank one, so they start at 0, 2 and
    // 4.
    EXPECT_EQ(out[2], "CREATE DATABASE 'x.fdb' USER 'SYSDBA' PASSWORD '*****';");
    EXPECT_EQ(out[4], "CONNECT x.fdb USER SYSDBA PASSWORD '*****';");
    for (const std::string& line : out) {
        EXPECT_EQ(line.find("ZEBRA"), std::string::npos) << line;
        EXPECT_EQ(line.find("FISH"), std::string::npos) << line;
    }
    for (int i = 0; i < exec.Count(); ++i) {
        // Captions are built apart from GetScript, so they need their own check for the password.
        const std::string caption = StatementCaption(*exec.Statements(i));
        EXPECT_EQ(caption.find("ZEBRA"), std::string::npos) << caption;
        // The last one's first line holds no password at all.
        if (i < 3) {
            EXPECT_NE(caption.find("PASSWORD '*****'"), std::string::npos) << caption;
        }
    }
}

TEST(MaskPasswords, OnlyTheValueAfterTheKeyword) {
    struct Case {
        const char* text;
        // Tells whether an unquoted word after PASSWORD counts as its value. CONNECT D PASSWORD pw
        // stays as it is with False and is masked with True; in a query such as SELECT PASSWORD
        // FROM USERS, the word FROM would otherwise be taken for a password.
        bool login;
        const char* masked;
    };
    // A quoted value is masked even without the login flag, and a doubled quote is part of it:
    // 'a''b' becomes one mask. The keyword must be a whole word outside literals and comments, so
    // PASSWORDS 'x' and a commented PASSWORD 'x' stay. A comment between keyword and value is
    // kept, and a keyword with no value gets no mask.
    const Case cases[] = {
        {"ALTER USER U PASSWORD 'a''b'", false, "ALTER USER U PASSWORD '*****'"},
        {"ALTER USER U password /* c */ \"pw\"", false, "ALTER USER U password /* c */ '*****'"},
        {"SELECT PASSWORD FROM USERS", false, "SELECT PASSWORD FROM USERS"},
        {"SELECT 'PASSWORD ''x''' FROM T", false, "SELECT 'PASSWORD ''x''' FROM T"},
        {"-- PASSWORD 'x'\r\nSELECT 1 FROM T", false, "-- PASSWORD 'x'\r\nSELECT 1 FROM T"},
        {"SELECT PASSWORDS 'x' FROM T", false, "SELECT PASSWORDS 'x' FROM T"},
        {"CONNECT D PASSWORD pw", false, "CONNECT D PASSWORD pw"},
        {"CONNECT D PASSWORD pw", true, "CONNECT D PASSWORD '*****'"},
        {"CONNECT D PASSWORD", true, "CONNECT D PASSWORD"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(MaskPasswords(k.text, k.login), k.masked) << k.text;
}

}  // namespace
