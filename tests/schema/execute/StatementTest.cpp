/*
 * Checks the statement list of TSQLExec and the captions made from its entries, without a server.
 * The tests add statements to a local executor and read them back by index, looking at line
 * splitting, terminators, the accept handler and the reset done by Clear. The executor's options
 * matter at the moment a statement is added, so the tests change them between calls.
 */
#include <gtest/gtest.h>

#include "schema/execute/SQLExec.h"
#include "schema/model/Objs.h"

using namespace dbc;

namespace {

TEST(AddStatement, TextsTypesAndTerminators) {
    TSQLExec exec;
    exec.DatabaseType = TDatabaseType::dbInterBase;
    EXPECT_EQ(exec.AddStatement("", TStatType::stStatement, "X", TDbObject::dboTable,
                                TDbOperation::odbCreate),
              nullptr);
    // Empty text is refused for an ordinary statement but kept for a comment, which then has no
    // lines and no terminator.
    TStatement* comment = exec.AddStatement("", TStatType::stComment, "", TDbObject::dboUnknown,
                                            TDbOperation::odbComment);
    ASSERT_NE(comment, nullptr);
    EXPECT_TRUE(comment->SQL.empty());
    EXPECT_EQ(comment->Terminator, "");
    TStatement* st = exec.AddStatement("CREATE TABLE T (\r\nA INTEGER)\r\n", TStatType::stStatement,
                                       "T", TDbObject::dboTable, TDbOperation::odbCreate, "P");
    ASSERT_NE(st, nullptr);
    // The text is split at its CR LF pairs, and the trailing one adds no empty third line.
    EXPECT_EQ(st->SQL, (std::vector<std::string>{"CREATE TABLE T (", "A INTEGER)"}));
    EXPECT_EQ(st->LineCount, 2);
    EXPECT_EQ(st->Terminator, ";\r\n");
    EXPECT_EQ(st->ParentName, "P");
    // A lone line break gives one empty line, unlike the empty comment above, which has none.
    EXPECT_EQ(exec.AddComment("\r\n")->SQL, (std::vector<std::string>{""}));
    EXPECT_EQ(exec.AddStatement("X", TStatType::stStatement, "", TDbObject::dboUnknown,
                                TDbOperation::odbUnknown, "", "^")
                  ->Terminator,
              "^");
    // The four are the empty comment, the table, the line break and X; the refused statement isn't
    // counted. Deleting the first moves the table to index 0 without changing its address.
    EXPECT_EQ(exec.Count(), 4);
    exec.Delete(0);
    EXPECT_EQ(exec.Statements(0), st);
}

TEST(AddStatement, ARejectingHandlerKeepsTheListEmpty) {
    TSQLExec exec;
    exec.OnStatementAdd = [](TStatement*, bool& accept) { accept = false; };
    TObjs objs;
    TDbObj obj(&objs);
    obj.ObjType = TDbObject::dboTable;
    obj.ObjName = "T";
    // The object has a description to write, so the null result below comes from the handler's
    // refusal.
    obj.SetDescription("d");
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    EXPECT_EQ(exec.AddDescription(&obj), nullptr);
    exec.AddCommit();
    exec.AddReconnect();
    EXPECT_EQ(exec.Count(), 0);
}

TEST(Companions, ReconnectCommitAndComment) {
    TSQLExec exec;
    exec.DatabaseType = TDatabaseType::dbInterBase;
    exec.AddReconnect();
    // The flag is on by default, so the first call wrote a plain RECONNECT. With it off, the next
    // call spells out a CONNECT from the options set here.
    exec.IBServerOptions.IBCompareOptions().UseRECONNECT = false;
    exec.ConnectionOptions.DatabaseName = "db";
    exec.ConnectionOptions.UserName = "U";
    exec.ConnectionOptions.Password = "pw";
    exec.AddReconnect();
    exec.AddCommit();
    exec.AddComment("/* Create index... */");
    ASSERT_EQ(exec.Count(), 4);
    EXPECT_EQ(exec.Statements(0)->SQL[0], "RECONNECT");
    EXPECT_EQ(exec.Statements(1)->StatType, TStatType::stConnect);
    EXPECT_EQ(exec.Statements(1)->SQL[0], "CONNECT 'db' USER 'U' PASSWORD 'pw'");
    // The caption masks the password, while the statement keeps the real one because the script
    // has to log in with it.
    EXPECT_EQ(StatementCaption(*exec.Statements(1)), "CONNECT 'db' USER 'U' PASSWORD '*****'");
    EXPECT_EQ(exec.Statements(2)->ObjName, "COMMIT WORK");
    EXPECT_EQ(exec.Statements(3)->ObjName, "/*  */");
    exec.Clear();
    EXPECT_EQ(exec.Count(), 0);
    // Clear resets the options along with the list, so options set before it have to be set again.
    EXPECT_TRUE(exec.IBServerOptions.IBCompareOptions().UseRECONNECT);
    EXPECT_EQ(exec.ConnectionOptions.DatabaseName, "");
}

TEST(StatementCaption, Cases) {
    TStatement st(nullptr);
    st.ObjName = "T";
    const std::pair<TDbOperation, const char*> cases[] = {
        {TDbOperation::odbCreate, "T: create"},
        {TDbOperation::odbEmpty, "T: empty body"},
        {TDbOperation::odbEmptyDrop, "T: empty before drop"},
        {TDbOperation::odbDescription, "T: description"},
        {TDbOperation::odbSet, "T"}};
    for (const auto& [op, caption] : cases) {
        st.Operation = op;
        EXPECT_EQ(StatementCaption(st), caption);
    }
    // Dropping a field changes its table, so the caption leads with the parent, puts the field in
    // parentheses and says alter although the operation is a drop.
    st.ObjKind = TDbObject::dboField;
    st.ParentName = "TAB";
    st.Operation = TDbOperation::odbDrop;
    EXPECT_EQ(StatementCaption(st), "TAB (T): alter");
    // With no object name set, the caption comes from the SQL text.
    TStatement reconnect(nullptr);
    reconnect.SQL = {"RECONNECT"};
    EXPECT_EQ(StatementCaption(reconnect), "RECONNECT");
}

TEST(LoadFromFile, MissingFileIsReported) {
    TSQLExec exec;
    std::vector<std::string> errors;
    exec.OnErrorMessage = [&errors](TObject*, const std::string& text) { errors.push_back(text); };
    // One entry is added first to show that a failed load leaves the existing list and the script
    // file name untouched.
    exec.AddComment("x");
    exec.LoadFromFile("/nonexistent/script.sql");
    ASSERT_EQ(errors, (std::vector<std::string>{"File not found: /nonexistent/script.sql"}));
    EXPECT_EQ(exec.ErrorCount, 1);
    EXPECT_EQ(exec.ScriptFileName, "");
    EXPECT_EQ(exec.Count(), 1);
}

}  // namespace
