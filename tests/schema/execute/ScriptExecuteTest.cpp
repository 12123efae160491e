// Script runs that need no server: the checks before anything runs, blob
// parameter names and the COMMENT ON texts of descriptions.
#include <gtest/gtest.h>

#include "schema/connect/DBCConnectionIBX.h"
#include "schema/execute/IBSQLExec.h"
#include "schema/model/ErrorHook.h"

using namespace dbc;

namespace {

// The empty list is noticed before the connection is: the run returns True with one log line
// although no connection is assigned, which is an error once the list holds a statement.
TEST(ExecuteScript, EmptyListSucceedsWithoutAConnection) {
    TIBSQLExec exec;
    std::vector<std::string> log;
    exec.OnLogNextLine = [&](TObject*, const std::string& text) { log.push_back(text); };
    EXPECT_TRUE(exec.ExecuteScript());
    EXPECT_EQ(log, std::vector<std::string>{"Update script is empty."});
}

// Without a connection nothing runs; without an error handler the text goes
// to the error hook, never to a window.
TEST(ExecuteScript, NoConnectionIsAnErrorThroughTheHook) {
    std::vector<std::string> hooked;
    const TErrorHookProc saved = ErrorHook;
    // The hook is global and this lambda refers to a local vector, so the saved hook goes back
    // right after the run, before the checks.
    ErrorHook = [&](const std::string& text) { hooked.push_back(text); };
    TIBSQLExec exec;
    exec.Name = "Exec1";
    // One statement is needed here, or the run would end early as an empty script.
    exec.AddStatement("CREATE TABLE T (A INTEGER)", TStatType::stStatement, "T",
                      TDbObject::dboTable, TDbOperation::odbCreate);
    const bool result = exec.ExecuteScript();
    ErrorHook = saved;
    EXPECT_FALSE(result);
    EXPECT_EQ(exec.ErrorCount, 1);
    EXPECT_EQ(hooked,
              std::vector<std::string>{"TIBSQLExec(Exec1): Connection property not assigned."});
}

// FullLog is the switch between a one-line caption and the whole statement text in the log.
// Overriding it is enough to get the long form.
class FullLogExec : public TIBSQLExec {
  public:
    bool FullLog() const override { return true; }
};

// Statements already done are skipped; the full log shows their lines, and
// a password as PASSWORD '*****'. Nothing reaches a database.
TEST(ExecuteScript, FullLogOfSkippedStatementsHidesThePassword) {
    TDBCConnectionIBX connection;  // no database behind it
    FullLogExec exec;
    // An assigned connection gets the run past the check for a missing one. With both statements
    // done it is not opened.
    exec.SetDBCConnection(&connection);
    std::vector<std::string> log;
    exec.OnLogNextLine = [&](TObject*, const std::string& text) { log.push_back(text); };
    // The password holds a doubled quote. A mask that stopped at the first inner quote would leave
    // 'cret' in the log.
    exec.AddStatement("CONNECT 'x.fdb' USER 'SYSDBA' PASSWORD 'se''cret'", TStatType::stConnect, {},
                      TDbObject::dboUnknown, TDbOperation::odbUnknown)
        ->Done = true;
    // The line break splits this text into two log lines, each with its own // and with the indent
    // kept.
    exec.AddStatement("CREATE TABLE T (\r\n  A INTEGER)", TStatType::stStatement, "T",
                      TDbObject::dboTable, TDbOperation::odbCreate)
        ->Done = true;
    EXPECT_TRUE(exec.ExecuteScript());
    EXPECT_EQ(log,
              (std::vector<std::string>{"Updating target database...", "< Skipping statement >:",
                                        "// CONNECT 'x.fdb' USER 'SYSDBA' PASSWORD '*****'",
                                        "< Skipping statement >:", "// CREATE TABLE T (",
                                        "//   A INTEGER)", "< Script executed succesfully! >"}));
}

// A blob name is H or h, eight hexadecimal digits of offset, an underscore and eight of length, 18
// characters in all. H00000000_00000010 therefore means 16 bytes from offset 0, not 10. Digits may
// be in either case.
TEST(BlobParamRange, Names) {
    const struct {
        const char* name;
        bool blob;
        // Offset and length are 64 bits wide, so their sum does not wrap: 0xabcd plus 0xffffffff
        // is 0x10000abcc, more than 32 bits hold.
        std::uint64_t offset;
        std::uint64_t length;
    } cases[] = {
        {"H00000000_00000010", true, 0, 16},  {"h0000abCD_FFFFFFFF", true, 0xabcd, 0xffffffff},
        {"H0000000G_00000001", false, 0, 0},  // not hexadecimal
        {"H00000000-00000001", false, 0, 0},  // no underscore
        {"X00000000_00000001", false, 0, 0},  {"H00000000_0000001", false, 0, 0},  // 17 characters
        {"H00000000_000000010", false, 0, 0}, {"ID", false, 0, 0},
    };
    for (const auto& k : cases) {
        // 99 is none of the expected numbers, so an output the function forgot to set would show.
        std::uint64_t offset = 99;
        std::uint64_t length = 99;
        EXPECT_EQ(BlobParamRange(k.name, offset, length), k.blob) << k.name;
        // After False the two outputs are not checked, so callers should read them only after
        // True.
        if (k.blob) {
            EXPECT_EQ(offset, k.offset) << k.name;
            EXPECT_EQ(length, k.length) << k.name;
        }
    }
}

// Names go through the quoting rule and texts through the literal helper.
TEST(IBSQLExec, CommentOnTexts) {
    TIBSQLExec exec;
    exec.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    // Two rows stand apart: the database is written without a name, and a grant has no COMMENT ON
    // form, so its text is empty.
    const struct {
        TDbObject kind;
        // ITEMS stays bare, but v_items needs double quotes, because Firebird folds unquoted names
        // to upper case.
        const char* name;
        // Filled for fields and parameters only, which are written as parent and name joined by a
        // dot, such as ITEMS.QTY.
        const char* parent;
        const char* expected;
    } cases[] = {
        {TDbObject::dboTable, "ITEMS", "", "COMMENT ON TABLE ITEMS IS 'It''s'"},
        {TDbObject::dboView, "v_items", "", "COMMENT ON VIEW \"v_items\" IS 'It''s'"},
        {TDbObject::dboField, "QTY", "ITEMS", "COMMENT ON COLUMN ITEMS.QTY IS 'It''s'"},
        {TDbObject::dboParam, "A", "ADD_ONE", "COMMENT ON PARAMETER ADD_ONE.A IS 'It''s'"},
        {TDbObject::dboProcedure, "ADD_ONE", "", "COMMENT ON PROCEDURE ADD_ONE IS 'It''s'"},
        {TDbObject::dboFunction, "F", "", "COMMENT ON EXTERNAL FUNCTION F IS 'It''s'"},
        {TDbObject::dboGenerator, "G", "", "COMMENT ON GENERATOR G IS 'It''s'"},
        {TDbObject::dboDomain, "D", "", "COMMENT ON DOMAIN D IS 'It''s'"},
        {TDbObject::dboDatabase, "", "", "COMMENT ON DATABASE IS 'It''s'"},
        {TDbObject::dboGrant, "G", "", ""},
    };
    for (const auto& k : cases) {
        // The statement is not added to the executor's list: CommentOnText works from the fields
        // set here.
        TStatement st(&exec);
        st.ObjKind = k.kind;
        st.ObjName = k.name;
        st.ParentName = k.parent;
        st.Description = "It's";
        EXPECT_EQ(exec.CommentOnText(st), k.expected) << k.name;
    }
}

}  // namespace

namespace {

// A script loads into typed statements; its CONNECT and SET statements set
// the options, which a load does not reset beforehand.
TEST(LoadFromStrings, StatementsAndOptions) {
    TIBSQLExec exec;
    std::vector<std::string> log;
    exec.OnLogNextLine = [&](TObject*, const std::string& text) { log.push_back(text); };
    // No line of the script names a server version. If this value changed, the load would have
    // reset the options.
    exec.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    // A load replaces the list. If this comment survived it, Count would be 7 and not 6, as
    // comments are statements too.
    exec.AddComment("/* an earlier list */");
    exec.LoadFromStrings({
        "SET SQL DIALECT 3;",
        "SET NAMES WIN1252;",
        "CONNECT 'h:/x.fdb' USER 'SYSDBA' PASSWORD 'pw' ROLE 'R';",
        "CREATE TABLE ITEMS (ID INTEGER);",
        "INSERT INTO ITEMS (ID) VALUES (1);",
        "SET BLOBFILE 'x.lob';",
    });
    struct Expected {
        TStatType type;
        // For session statements the name carries the value: 3 for the dialect, WIN1252 for the
        // charset, the database for CONNECT and the file for SET BLOBFILE.
        const char* name;
        const char* text;
    };
    const Expected expected[] = {
        {TStatType::stSqlDialect, "3", "SET SQL DIALECT 3"},
        {TStatType::stSetNames, "WIN1252", "SET NAMES WIN1252"},
        {TStatType::stConnect, "h:/x.fdb",
         "CONNECT 'h:/x.fdb' USER 'SYSDBA' PASSWORD 'pw' ROLE 'R'"},
        {TStatType::stStatement, "ITEMS", "CREATE TABLE ITEMS (ID INTEGER)"},
        {TStatType::stInsert, "ITEMS", "INSERT INTO ITEMS (ID) VALUES (1)"},
        {TStatType::stSetBlobFile, "x.lob", "SET BLOBFILE 'x.lob'"},
    };
    // ASSERT ends the test on a wrong count, since the loop below runs to Count and indexes
    // expected with it.
    ASSERT_EQ(exec.Count(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < exec.Count(); ++i) {
        const TStatement& st = *exec.Statements(i);
        EXPECT_EQ(st.StatType, expected[i].type) << i;
        EXPECT_EQ(st.ObjName, expected[i].name) << i;
        EXPECT_EQ(StatementText(st), expected[i].text) << i;
        // The semicolon is cut from the statement text and kept here, with a line break added.
        EXPECT_EQ(st.Terminator, ";\r\n") << i;
    }
    // Loading alone fills these options; ExecuteScript has not been called.
    EXPECT_EQ(exec.ConnectionOptions.DatabaseName, "h:/x.fdb");
    EXPECT_EQ(exec.ConnectionOptions.UserName, "SYSDBA");
    EXPECT_EQ(exec.ConnectionOptions.Password, "pw");
    EXPECT_EQ(exec.ConnectionOptions.RoleName, "R");
    EXPECT_EQ(exec.IBServerOptions.SQLDialect, 3);
    EXPECT_EQ(exec.IBServerOptions.DBCharSet(), "WIN1252");
    EXPECT_EQ(exec.IBServerOptions.SQLServerVersion, TIBSQLServerVersionType::st_Firebird_30);
    EXPECT_EQ(log.front(), "Loading script...");
    EXPECT_EQ(log.back(), "Script loaded.");
    EXPECT_FALSE(exec.Messages.HasErrors());
}

// The parser's errors land in the executor's messages.
TEST(LoadFromStrings, ParseErrorsInMessages) {
    TIBSQLExec exec;
    std::vector<std::string> errors;
    exec.OnErrorMessage = [&](TObject*, const std::string& text) { errors.push_back(text); };
    // LoadFromStrings is given no file name, so the one in the error text has to come from this
    // field.
    exec.ScriptFileName = "update.sql";
    exec.LoadFromStrings({"CREATE TABLE ITEMS (ID INTEGER);", "FOO BAR;"});
    EXPECT_TRUE(exec.Messages.HasErrors());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Script: update.sql"), std::string::npos) << errors[0];
    // The line that cannot be parsed adds no statement, while the table before it is kept.
    EXPECT_EQ(exec.Count(), 1);
}

// Routine and trigger bodies are read as well: a fault inside one is told
// before the script runs, naming the routine; a sound body is no error.
TEST(LoadFromStrings, BodyErrorsInMessages) {
    TIBSQLExec exec;
    exec.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    // With ^ as terminator the semicolons inside the bodies do not end the statements. The two SET
    // TERM lines make no statements of their own, and BAD stays in the list despite its fault, so
    // Count is 2.
    exec.LoadFromStrings({"SET TERM ^ ;", "CREATE PROCEDURE GOOD AS BEGIN EXIT; END^",
                          "CREATE PROCEDURE BAD AS BEGIN SET FOO; END^", "SET TERM ; ^"});
    EXPECT_TRUE(exec.Messages.HasErrors());
    std::string texts;
    // The texts are joined, so the checks do not depend on which message names the routine.
    for (std::size_t i = 0; i < exec.Messages.Count(); ++i)
        texts += exec.Messages.Items(i).Text + "\n";
    EXPECT_NE(texts.find("Procedure BAD: Unknown SET-statement"), std::string::npos) << texts;
    EXPECT_EQ(texts.find("GOOD"), std::string::npos) << texts;
    EXPECT_EQ(exec.Count(), 2);
}

}  // namespace
