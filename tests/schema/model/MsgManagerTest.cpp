/*
 * Checks the list that collects messages and the two replaceable hooks for showing an error and
 * for handling pending messages. The list part covers how each way of adding fills the fields, how
 * kinds are counted, and how one list is copied into another. The hooks are shared by the whole
 * process, so their tests run in a fixture that puts the defaults back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema/model/ErrorHook.h"
#include "schema/model/Msg.h"
#include "schema/model/MsgManager.h"

namespace dbc {
namespace {

TEST(MsgManagerTest, WarningsAloneAreNoErrors) {
    TMsgManager m;
    EXPECT_FALSE(m.HasErrors());
    m.AddScriptMessage("unknown word", "METADATA1.TXT", 4, 10, TMsgManager::KindWarning);
    m.AddMessage("another", TMsgManager::KindWarning, nullptr);
    EXPECT_FALSE(m.HasErrors());
    EXPECT_TRUE(m.HasKind(TMsgManager::KindWarning));
    m.AddMessage("broken", TMsgManager::KindError, nullptr);
    EXPECT_TRUE(m.HasErrors());
    m.Clear();
    EXPECT_EQ(m.Count(), 0u);
    EXPECT_FALSE(m.HasKind(TMsgManager::KindWarning));
}

TEST(MsgManagerTest, AddOperationsFillTheirFields) {
    TMsgManager m;
    auto* obj = reinterpret_cast<TDbObj*>(&m);  // only compared, never used
    m.AddMessage("a", 2, obj);
    // The column comes before the line in the arguments: 3 ends up in Column and 7 in Line.
    m.AddScriptMessage("b", "s.sql", 3, 7, 1);
    m.AddObjectMessage("c", obj, 5, 9, 2);
    ASSERT_EQ(m.Count(), 3u);
    const TMsgData& a = m.Items(0);
    EXPECT_EQ(a.Text, "a");
    EXPECT_EQ(a.Kind, 2);
    EXPECT_EQ(a.ScriptName, "");
    EXPECT_EQ(a.Column, 0);
    EXPECT_EQ(a.Line, 0);
    EXPECT_EQ(a.DbObj, obj);
    const TMsgData& b = m.Items(1);
    EXPECT_EQ(b.ScriptName, "s.sql");
    EXPECT_EQ(b.Column, 3);
    EXPECT_EQ(b.Line, 7);
    EXPECT_EQ(b.DbObj, nullptr);
    const TMsgData& c = m.Items(2);
    EXPECT_EQ(c.ScriptName, "");
    EXPECT_EQ(c.Column, 5);
    EXPECT_EQ(c.Line, 9);
    EXPECT_EQ(c.DbObj, obj);
}

TEST(MsgManagerTest, AddMessagesCopiesInOrderAndIntoItselfDoublesOnce) {
    TMsgManager m;
    m.AddScriptMessage("first", "x.sql", 1, 2, 1);
    m.AddMessage("second", 2, nullptr);
    m.AddMessages(nullptr);
    EXPECT_EQ(m.Count(), 2u);

    // Source and target are the same list here. The number of messages to copy must be fixed
    // before the first one is added, or the loop would chase its own growing end; two messages
    // become four.
    m.AddMessages(&m);
    ASSERT_EQ(m.Count(), 4u);
    EXPECT_EQ(m.Items(2).Text, "first");
    EXPECT_EQ(m.Items(2).ScriptName, "x.sql");
    EXPECT_EQ(m.Items(2).Line, 2);
    EXPECT_EQ(m.Items(3).Text, "second");

    TMsgManager other;
    other.AddMessages(&m);
    m.Clear();  // the copies are the other list's own
    ASSERT_EQ(other.Count(), 4u);
    EXPECT_EQ(other.Items(3).Kind, 2);
}

class ShowErrorTextTest : public ::testing::Test {
  protected:
    // Runs after each test, also after a failed one. The handlers hold references to local
    // variables of the test, so one left installed would later write to variables that no longer
    // exist.
    void TearDown() override {
        ErrorHook = DefaultErrorHook;
        SetShowErrorTextHandler(nullptr);
        SetProcessPendingMessagesHandler(nullptr);
    }
};

TEST_F(ShowErrorTextTest, DefaultReportsToErrorHookAndStandardError) {
    std::vector<std::string> hooked;
    ErrorHook = [&hooked](const std::string& text) { hooked.push_back(text); };
    ::testing::internal::CaptureStderr();
    ShowErrorText("Unknown DbObject to add (TFoo)");
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Without a handler the text goes to both places: the hook gets it bare, and standard error
    // gets it with a line end.
    EXPECT_EQ(hooked, std::vector<std::string>{"Unknown DbObject to add (TFoo)"});
    EXPECT_EQ(err, "Unknown DbObject to add (TFoo)\n");
}

TEST_F(ShowErrorTextTest, InstalledHandlersReplaceTheDefaults) {
    std::vector<std::string> shown;
    int pumped = 0;
    SetShowErrorTextHandler([&shown](const std::string& text) { shown.push_back(text); });
    SetProcessPendingMessagesHandler([&pumped] { ++pumped; });
    std::vector<std::string> hooked;
    ErrorHook = [&hooked](const std::string& text) { hooked.push_back(text); };

    ShowErrorText("box");
    ProcessPendingMessages();
    EXPECT_EQ(shown, std::vector<std::string>{"box"});
    // An installed handler takes the place of the whole default, so ErrorHook is no longer called
    // either.
    EXPECT_TRUE(hooked.empty());
    EXPECT_EQ(pumped, 1);

    // A null handler brings back the default instead of leaving an empty function to be called.
    SetProcessPendingMessagesHandler(nullptr);
    ProcessPendingMessages();  // the default does nothing
    EXPECT_EQ(pumped, 1);
}

}  // namespace
}  // namespace dbc
