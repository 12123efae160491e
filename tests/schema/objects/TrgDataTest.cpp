/*
 * Checks how Firebird triggers are turned into text and how the trigger passes compare a master
 * with a target. The first tests decode the numeric trigger type into words and compare the
 * CREATE, ALTER and DROP texts built from it. The others put triggers into the two sides of a
 * TestComparer, run the four passes in a fixed order, and inspect the collected statements,
 * comments and errors. Expected lists include the comment that opens a section and the empty one
 * that closes it, so indexes into them depend on both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "schema/objects/CompareContext.h"
#include "schema/objects/TrgData.h"
#include "schema/objects/ViwData.h"
#include "tests/schema/objects/IBObjs.h"
#include "tests/schema/objects/TrgGntPkgContext.h"

namespace dbc {
namespace {

using trggntpkg::TestComparer;

// Builds a trigger and hands it over to `objs`. The returned pointer does not own it and is for
// changing the trigger later, so `objs` must outlive its use.
TTrgData* AddTrigger(TObjs& objs, const std::string& name, const std::string& table,
                     std::int64_t type, const std::string& source, int position = 0,
                     bool active = true) {
    auto trigger = std::make_unique<TTrgData>(&objs);
    TTrgData* raw = trigger.get();
    raw->ObjName = name;
    raw->SetTableName(table);
    raw->TriggerType = type;
    raw->Source = source;
    raw->Position = position;
    raw->Active = active;
    // AddObject is given a variable of the base pointer type, so the trigger is moved into one
    // first. `raw` was taken earlier because `trigger` is empty from here on.
    std::unique_ptr<TDbObj> obj = std::move(trigger);
    EXPECT_TRUE(objs.AddObject(obj, true));
    return raw;
}

// Both bodies start with AS, which is why the expected headers do not add one. They differ in one
// digit, enough to count as a changed body.
const char* Body = "AS\r\nBEGIN\r\n  NEW.QTY = 1;\r\nEND";
const char* OtherBody = "AS\r\nBEGIN\r\n  NEW.QTY = 2;\r\nEND";

TEST(TrgDataTest, TypeWordsOfEveryClass) {
    struct Case {
        std::int64_t type;
        const char* words;
    };
    // For table triggers add 1 to the type: the lowest bit is then the time, and each following
    // pair of bits is an action (1 insert, 2 update, 3 delete). 17 + 1 = 18 is binary 10 01 0:
    // before, insert, update. For DDL triggers 16384 marks the class, bit 0 the time, and the
    // other bits the events: 16399 = 16384 + 1 + 2 + 4 + 8 is AFTER with create, alter and drop
    // table.
    const Case cases[] = {
        {1, "BEFORE INSERT"},
        {2, "AFTER INSERT"},
        {3, "BEFORE UPDATE"},
        {6, "AFTER DELETE"},
        {17, "BEFORE INSERT OR UPDATE"},
        {114, "AFTER INSERT OR UPDATE OR DELETE"},
        {8192, "ON CONNECT"},
        {8196, "ON TRANSACTION ROLLBACK"},
        {16386, "BEFORE CREATE TABLE"},
        {16399, "AFTER CREATE TABLE OR ALTER TABLE OR DROP TABLE"},
        {20481, "AFTER DROP TRIGGER"},
        {140737488437249, "AFTER CREATE EXCEPTION OR DROP MAPPING"},
        {9223372036854767614, "BEFORE ANY DDL STATEMENT"},
        {9223372036854767615, "AFTER ANY DDL STATEMENT"},
    };
    for (const Case& c : cases) {
        // Starts at the opposite of the expected value, so the test passes only if the function
        // sets it.
        bool known = false;
        EXPECT_EQ(TriggerTypeWords(c.type, known), c.words) << c.type;
        EXPECT_TRUE(known) << c.type;
    }
    // No class, no action, an action after a gap, an unused DDL bit, class 3.
    for (std::int64_t type : {std::int64_t(0), std::int64_t(127), std::int64_t(8197),
                              std::int64_t(16384), std::int64_t(16384 | 32768), std::int64_t(24577),
                              std::int64_t(-1), std::int64_t(1 + 64)}) {
        // Starts at true for the same reason. An example of the gap is 1 + 64 = 65: 65 + 1 = 66 is
        // binary 10 00 01 0, an insert, an empty pair, then an update.
        bool known = true;
        EXPECT_EQ(TriggerTypeWords(type, known), "") << type;
        EXPECT_FALSE(known) << type;
    }
}

TEST(TrgDataTest, CreateTextsGolden) {
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    objs.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    TTrgData* table = AddTrigger(objs, "ITEMS_BI", "ITEMS", 17, Body, 5);
    EXPECT_EQ(table->CreateSQL(),
              "CREATE TRIGGER ITEMS_BI FOR ITEMS\r\n"
              "ACTIVE BEFORE INSERT OR UPDATE POSITION 5 \r\n"
              "AS\r\nBEGIN\r\n  NEW.QTY = 1;\r\nEND");
    // The header is the same as above; the body alone is replaced, and the replacement brings its
    // own AS.
    EXPECT_EQ(table->EmptyBodyCreateSQL(),
              "CREATE TRIGGER ITEMS_BI FOR ITEMS\r\n"
              "ACTIVE BEFORE INSERT OR UPDATE POSITION 5 \r\n"
              " AS Declare variable I integer;\r\nBEGIN I = 0; END");
    // ALTER carries the name and the body but no table, state, time or position, so it cannot
    // change any of those.
    EXPECT_EQ(table->AlterStatement(), std::string("ALTER TRIGGER ITEMS_BI\r\n") + Body);
    EXPECT_EQ(table->DropStatement(), "DROP TRIGGER ITEMS_BI");

    // Type 0 says nothing by itself; the event comes from DatabaseEvent. The table name DATABASE
    // leads to a header without FOR, and POSITION moves to a line of its own.
    TTrgData* connect = AddTrigger(objs, "ON_CONNECT", "DATABASE", 0, "AS BEGIN END");
    connect->DatabaseEvent = "CONNECT";
    EXPECT_EQ(connect->CreateSQL(),
              "CREATE TRIGGER ON_CONNECT\r\nACTIVE ON CONNECT\r\n POSITION 0 \r\nAS BEGIN END");
    // As read from the database: the event comes from the type alone.
    TTrgData* commit = AddTrigger(objs, "ON_COMMIT", "DATABASE", 8195, "AS BEGIN END", 2, false);
    EXPECT_EQ(commit->CreateSQL(),
              "CREATE TRIGGER ON_COMMIT\r\nINACTIVE ON TRANSACTION COMMIT\r\n POSITION 2 \r\n"
              "AS BEGIN END");
    // A DDL trigger read by a reader that takes every type above 8191 for a
    // database trigger still gets its DDL words.
    TTrgData* ddl = AddTrigger(objs, "DDL_LOG", "DATABASE", 16399, "AS BEGIN END");
    EXPECT_EQ(ddl->CreateSQL(),
              "CREATE TRIGGER DDL_LOG\r\n"
              "ACTIVE AFTER CREATE TABLE OR ALTER TABLE OR DROP TABLE POSITION 0 \r\n"
              "AS BEGIN END");
    EXPECT_EQ(ddl->TypeError(), "");

    // A name with a space and lower case letters, and a table in lower case that is also a
    // keyword: both need quotes, in the DROP text as well.
    TTrgData* quoted = AddTrigger(objs, "Items bu", "order", 3, "AS BEGIN END");
    EXPECT_EQ(quoted->CreateSQL(),
              "CREATE TRIGGER \"Items bu\" FOR \"order\"\r\n"
              "ACTIVE BEFORE UPDATE POSITION 0 \r\nAS BEGIN END");
    EXPECT_EQ(quoted->DropStatement(), "DROP TRIGGER \"Items bu\"");

    // BodyText takes the body as it was read.
    table->ReadSource = OtherBody;
    EXPECT_EQ(table->BodyText(), std::string("CREATE TRIGGER ITEMS_BI FOR ITEMS\r\n"
                                             "ACTIVE BEFORE INSERT OR UPDATE POSITION 5 \r\n") +
                                     OtherBody);

    // 24577 = 16384 + 8192 + 1 has the bits of both the database and the DDL class, so it belongs
    // to neither.
    TTrgData* unknown = AddTrigger(objs, "ODD", "ITEMS", 24577, "AS BEGIN END");
    EXPECT_EQ(unknown->TypeError(), "Unknown trigger type 24577 of trigger ODD");
    // Like ON_CONNECT above, but without DatabaseEvent: neither the type nor a word gives the
    // event, so an error text is expected.
    TTrgData* noEvent = AddTrigger(objs, "NO_EVENT", "DATABASE", 0, "AS BEGIN END");
    EXPECT_NE(noEvent->TypeError(), "");
}

TEST(TrgDataTest, PassesAreRegisteredUnderTheirNames) {
    TPassRegistry registry;
    RegisterObjectPasses(registry);
    for (const char* name :
         {"EmptyTriggersBeforeDrop", "DropTriggers", "CreateTriggers", "AlterTriggers"})
        EXPECT_NE(registry.Find(name), nullptr) << name;
}

// Runs the passes in the order the tests rely on. Emptying comes before dropping, and altering
// comes last because it also fills in triggers that were created with an empty body.
void RunTriggerPasses(TestComparer& c) {
    c.Prepare();
    EmptyTriggersBeforeDrop(c);
    DropTriggers(c);
    CreateTriggers(c);
    AlterTriggers(c);
}

TEST(TrgDataTest, MissingTriggerIsCreatedBetweenItsComments) {
    TestComparer c;
    AddTrigger(c.Master, "ITEMS_BI", "ITEMS", 1, Body);
    RunTriggerPasses(c);
    const auto all = c.All();
    // The opening comment, the CREATE and the empty closing comment. It is an ASSERT because the
    // lines below index into the list.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].second, "/* Create trigger... */");
    EXPECT_EQ(all[1].first, TDbOperation::odbCreate);
    EXPECT_EQ(all[1].second,
              std::string("CREATE TRIGGER ITEMS_BI FOR ITEMS\r\nACTIVE BEFORE INSERT POSITION 0 "
                          "\r\n") +
                  Body);
    // The statement type matters beyond this test: IsqlScript puts SET TERM around trigger
    // statements because of it, and the body contains semicolons.
    EXPECT_EQ(c.Exec.Statements(1)->StatType, TStatType::stTrigger);
    EXPECT_EQ(all[2].second, "");
    EXPECT_TRUE(c.Errors.empty());
}

TEST(TrgDataTest, BodyChangeAloneIsOneAlter) {
    TestComparer c;
    AddTrigger(c.Master, "ITEMS_BI", "ITEMS", 1, Body);
    AddTrigger(c.Target, "ITEMS_BI", "ITEMS", 1, OtherBody);
    RunTriggerPasses(c);
    // Statements() leaves comments out, so this counts the ALTER alone; All() below includes them.
    ASSERT_EQ(c.Statements().size(), 1u);
    EXPECT_EQ(c.Statements()[0], std::string("ALTER TRIGGER ITEMS_BI\r\n") + Body);
    const auto all = c.All();
    EXPECT_EQ(all.front().second, "/* Alter exist trigger... */");
    EXPECT_EQ(all[1].first, TDbOperation::odbAlter);
}

TEST(TrgDataTest, HeaderChangeDropsAndCreates) {
    TestComparer c;
    // Same body, but inactive in the master and active in the target. The state is part of the
    // header, which ALTER does not write, so two statements are expected.
    AddTrigger(c.Master, "ITEMS_BI", "ITEMS", 1, Body, 0, false);
    AddTrigger(c.Target, "ITEMS_BI", "ITEMS", 1, Body, 0, true);
    RunTriggerPasses(c);
    const auto statements = c.Statements();
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0], "DROP TRIGGER ITEMS_BI");
    EXPECT_EQ(statements[1],
              std::string("CREATE TRIGGER ITEMS_BI FOR ITEMS\r\nINACTIVE BEFORE INSERT POSITION 0 "
                          "\r\n") +
                  Body);
}

TEST(TrgDataTest, EqualTriggersAddNothing) {
    TestComparer c;
    // The master's body as a script gives it, with a line break after END.
    AddTrigger(c.Master, "ITEMS_BI", "ITEMS", 17, std::string(Body) + "\r\n", 3);
    AddTrigger(c.Target, "ITEMS_BI", "ITEMS", 17, Body, 3);
    RunTriggerPasses(c);
    // Exec.Count() includes comments, so not even an opening or closing comment may be written
    // when nothing differs.
    EXPECT_EQ(c.Exec.Count(), 0);
}

TEST(TrgDataTest, SurplusTriggerOnViewIsEmptiedFirst) {
    TestComparer c;
    // The view has to be in the target under the trigger's table name. ON_TABLE differs from
    // ON_VIEW in that its table ITEMS is no view there, and it is dropped without being emptied.
    kindtests::AddTo<TViwData>(c.Target, "V_ITEMS");
    AddTrigger(c.Target, "ON_TABLE", "ITEMS", 1, Body);
    AddTrigger(c.Target, "ON_VIEW", "V_ITEMS", 1, Body);
    RunTriggerPasses(c);
    const auto all = c.All();
    // Both drops share one section, and a single empty comment closes the whole list; the emptying
    // part has no closing comment of its own.
    std::vector<std::pair<TDbOperation, std::string>> want = {
        {TDbOperation::odbComment, "/* Empty trigger body before drop... */"},
        {TDbOperation::odbEmptyDrop,
         "ALTER TRIGGER ON_VIEW\r\n AS Declare variable I integer;\r\nBEGIN I = 0; END"},
        {TDbOperation::odbComment, "/* Drop Trigger... */"},
        {TDbOperation::odbDrop, "DROP TRIGGER ON_TABLE"},
        {TDbOperation::odbDrop, "DROP TRIGGER ON_VIEW"},
        {TDbOperation::odbComment, ""},
    };
    EXPECT_EQ(all, want);
}

// The server keeps bodies trimmed: an empty body read back is still empty.
TEST(TrgDataTest, EmptyBodyTwiceAddsNothing) {
    TestComparer c;
    AddTrigger(c.Master, "T1", "ITEMS", 1, Body);
    // This body lacks the leading space that the emptying text has, as in " AS Declare", and must
    // still be recognised as empty.
    TTrgData* read = AddTrigger(c.Target, "T1", "ITEMS", 1,
                                "AS Declare variable I integer;\r\nBEGIN I = 0; END");
    TTrgData* full = AddTrigger(c.Target, "T2", "ITEMS", 1, Body);
    c.Prepare();
    read->EmptyBody(true);
    EXPECT_EQ(c.Exec.Count(), 0);
    // Called twice on purpose: the first call adds the statement, the second must find the body
    // already emptied.
    full->EmptyBody(true);
    full->EmptyBody(true);
    EXPECT_EQ(c.Statements().size(), 1u);
    // One that is not in the target gets no statement.
    full->SetExists(false);
    // Gives the trigger a full body again, so an empty text cannot be the reason that no statement
    // is added.
    full->Source = Body;
    full->EmptyBody(true);
    EXPECT_EQ(c.Statements().size(), 1u);
}

// A trigger that the view's creation wrote with an empty body gets its full
// body from AlterTriggers.
TEST(TrgDataTest, CreatedEmptyTriggerGetsItsBody) {
    TestComparer c;
    TTrgData* trigger = AddTrigger(c.Master, "V_BI", "V_ITEMS", 1, Body);
    c.Prepare();
    // Plays the part of the view's creation: the trigger is written by hand with an empty body,
    // and the two flags below record that state for the passes.
    c.Exec.AddStatement(trigger->EmptyBodyCreateSQL(), TStatType::stTrigger, "V_BI",
                        TDbObject::dboTrigger, TDbOperation::odbEmptyCreate);
    trigger->SetBodyEmptied(true);
    trigger->SetExists(true);
    CreateTriggers(c);
    AlterTriggers(c);
    const auto all = c.All();
    // The hand-written CREATE, the opening comment, one ALTER and the closing comment.
    // CreateTriggers adds nothing, since the trigger already counts as existing.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1].second, "/* Alter created trigger... */");
    EXPECT_EQ(all[2].first, TDbOperation::odbAlter);
    EXPECT_EQ(all[2].second, std::string("ALTER TRIGGER V_BI\r\n") + Body);
    // AlterTriggers clears the flag when it writes the full body.
    EXPECT_FALSE(trigger->BodyEmptied);
}

TEST(TrgDataTest, UnknownTypeIsAnErrorAndNoStatement) {
    TestComparer c;
    AddTrigger(c.Master, "ODD", "ITEMS", 24577, Body);
    RunTriggerPasses(c);
    EXPECT_TRUE(c.Statements().empty());
    // Exactly one message, although the create and alter passes both run over the master's
    // trigger.
    ASSERT_EQ(c.Errors.size(), 1u);
    EXPECT_EQ(c.Errors[0], "Unknown trigger type 24577 of trigger ODD");
}

TEST(TrgDataTest, DescriptionFollowsCreateAndChange) {
    TestComparer c;
    TTrgData* created = AddTrigger(c.Master, "T1", "ITEMS", 1, Body);
    created->SetDescription("new one");
    // T2 is the same on both sides apart from its description, which is enough for a description
    // statement. T1 gets its own together with its creation.
    TTrgData* described = AddTrigger(c.Master, "T2", "ITEMS", 1, Body);
    described->SetDescription("changed");
    AddTrigger(c.Target, "T2", "ITEMS", 1, Body);
    RunTriggerPasses(c);
    int descriptions = 0;
    for (int i = 0; i < c.Exec.Count(); ++i)
        if (c.Exec.Statements(i)->Operation == TDbOperation::odbDescription)
            ++descriptions;
    EXPECT_EQ(descriptions, 2);
}

}  // namespace
}  // namespace dbc
