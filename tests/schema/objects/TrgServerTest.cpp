// Trigger scripts on the real server: the passes change a database's
// triggers to the master's, and the triggers read back compare equal.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbStatement.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/TrgData.h"
#include "schema/objects/ViwData.h"
#include "tests/schema/objects/IBObjs.h"
#include "tests/schema/objects/TrgGntPkgContext.h"
#include "tests/support/IsqlScript.h"
#include "tests/support/LiveRead.h"
#include "tests/support/ScratchDatabase.h"

namespace dbc {
namespace {

using trggntpkg::TestComparer;

// Adds a trigger to `objs`, which then owns it; the returned pointer is for setting further fields
// such as DatabaseEvent. The result of AddObject is not checked here.
TTrgData* Add(TObjs& objs, const std::string& name, const std::string& table, std::int64_t type,
              const std::string& source, int position = 0, bool active = true) {
    auto trigger = std::make_unique<TTrgData>(&objs);
    TTrgData* raw = trigger.get();
    raw->ObjName = name;
    raw->SetTableName(table);
    raw->TriggerType = type;
    raw->Source = source;
    raw->Position = position;
    raw->Active = active;
    std::unique_ptr<TDbObj> obj = std::move(trigger);
    objs.AddObject(obj, true);
    return raw;
}

// The master as a script would give it (database triggers carry their event,
// not a type).
void BuildMaster(TObjs& master) {
    // The fixture has this trigger with the same header and another body, so the body alone has to
    // change.
    Add(master, "ITEMS_BU", "ITEMS", 3, "AS\r\nBEGIN\r\n  NEW.QTY = NEW.QTY + 100;\r\nEND");
    // The fixture has it active, the master inactive. That is a header change, which takes a drop
    // and a create.
    Add(master, "ITEMS_AD", "ITEMS", 6,
        "AS\r\nBEGIN\r\n  INSERT INTO LOG_T (MSG) VALUES ('deleted');\r\nEND", 0, false);
    Add(master, "ITEMS_BIU", "ITEMS", 17, "AS\r\nBEGIN\r\n  NEW.NOTE = 'set';\r\nEND", 5);
    Add(master, "ITEMS_AIUD", "ITEMS", 114,
        "AS\r\nBEGIN\r\n  INSERT INTO LOG_T (MSG) VALUES ('changed');\r\nEND", 7);
    // Type 4 is AFTER UPDATE: 4 + 1 = 5 is binary 10 1, the action update with the time after. The
    // name needs quotes because of its space and lower case letters.
    Add(master, "Items au", "ITEMS", 4, "AS\r\nBEGIN\r\nEND");
    Add(master, "V_BI", "V_ITEMS", 1,
        "AS\r\nBEGIN\r\n  INSERT INTO ITEMS (ID, QTY) VALUES (NEW.ID, NEW.QTY);\r\nEND");
    TTrgData* connect = Add(master, "ON_CONNECT", "DATABASE", 0,
                            "AS\r\nBEGIN\r\n  IF (CURRENT_USER = 'NOBODY') THEN EXIT;\r\nEND");
    connect->DatabaseEvent = "CONNECT";
    TTrgData* commit = Add(master, "ON_COMMIT", "DATABASE", 0, "AS\r\nBEGIN\r\nEND", 3, false);
    commit->DatabaseEvent = "TRANSACTION COMMIT";
    // AFTER CREATE TABLE OR DROP TABLE: bit 0 is the time, 2 is create and 8 is drop. Leaving out
    // 4, alter table, is valid for DDL events.
    Add(master, "DDL_LOG", "", 16384 | 1 | 2 | 8, "AS\r\nBEGIN\r\nEND");
    // The value for any DDL statement, with bit 0 clear for BEFORE and bit 13 clear, because
    // together with bit 14 it would make an unknown class.
    Add(master, "ANY_DDL", "", 0x7FFFFFFFFFFFDFFE, "AS\r\nBEGIN\r\nEND", 1, false);
}

// The starting state, with four triggers: ITEMS_BU and ITEMS_AD differ from the master's, OLD_T
// and V_OLD have no counterpart there and must go. SET TERM is needed because the bodies contain
// semicolons.
const char* Fixture =
    "CREATE TABLE ITEMS (ID INTEGER NOT NULL, QTY INTEGER, NOTE VARCHAR(20));\n"
    "CREATE TABLE LOG_T (MSG VARCHAR(60));\n"
    "CREATE VIEW V_ITEMS AS SELECT ID, QTY FROM ITEMS;\n"
    "SET TERM ^ ;\n"
    "CREATE TRIGGER ITEMS_BU FOR ITEMS ACTIVE BEFORE UPDATE POSITION 0 AS\n"
    "BEGIN\n  NEW.QTY = 0;\nEND^\n"
    "CREATE TRIGGER ITEMS_AD FOR ITEMS ACTIVE AFTER DELETE POSITION 0 AS\n"
    "BEGIN\n  INSERT INTO LOG_T (MSG) VALUES ('deleted');\nEND^\n"
    "CREATE TRIGGER OLD_T FOR ITEMS ACTIVE AFTER INSERT POSITION 0 AS\n"
    "BEGIN\n  INSERT INTO LOG_T (MSG) VALUES ('old');\nEND^\n"
    "CREATE TRIGGER V_OLD FOR V_ITEMS ACTIVE BEFORE UPDATE POSITION 0 AS\n"
    "BEGIN\n  UPDATE ITEMS SET QTY = NEW.QTY WHERE ID = OLD.ID;\nEND^\n"
    "SET TERM ; ^\n"
    "COMMIT;\n";

TEST(TrgServerTest, ScriptConvergesOnTheServer) {
    testsupport::ScratchDatabase db;
    const auto fixture = testsupport::RunIsqlScript(db.Name(), Fixture);
    ASSERT_EQ(fixture.ExitCode, 0) << fixture.Output;

    TestComparer c;
    // ReadLive returns an error text, so "" means the target was read.
    ASSERT_EQ(testsupport::ReadLive(db.Name(), c.TargetStructure()), "");
    ASSERT_EQ(c.Target.Triggers().Count(), 4u);
    BuildMaster(c.Master);
    // Comes after both sides are filled and before the first pass.
    c.Prepare();
    EmptyTriggersBeforeDrop(c);
    DropTriggers(c);
    CreateTriggers(c);
    AlterTriggers(c);
    EXPECT_TRUE(c.Errors.empty());
    const std::string script = c.IsqlScript();
    // The surplus trigger of the view is emptied before it is dropped.
    const auto emptied = script.find("ALTER TRIGGER V_OLD\r\n AS Declare variable I integer;");
    ASSERT_NE(emptied, std::string::npos) << script;
    EXPECT_LT(emptied, script.find("DROP TRIGGER V_OLD")) << script;
    const auto run = testsupport::RunIsqlScript(db.Name(), script);
    ASSERT_EQ(run.ExitCode, 0) << run.Output << "\n" << script;

    // Read back, the database's triggers are the master's: a second
    // comparison adds nothing.
    TestComparer again;
    ASSERT_EQ(testsupport::ReadLive(db.Name(), again.TargetStructure()), "");
    // A new comparer with a newly built master, because the passes leave marks on the triggers,
    // such as that they exist or had their body emptied.
    BuildMaster(again.Master);
    EXPECT_EQ(again.Target.Triggers().Count(), again.Master.Triggers().Count());
    again.Prepare();
    EmptyTriggersBeforeDrop(again);
    DropTriggers(again);
    CreateTriggers(again);
    AlterTriggers(again);
    EXPECT_EQ(again.Exec.Count(), 0) << again.IsqlScript();

    // The changed body runs.
    fb::Attachment a;
    db.Attach(a);
    a.ExecuteImmediate("INSERT INTO ITEMS (ID, QTY) VALUES (1, 1)");
    a.ExecuteImmediate("UPDATE ITEMS SET QTY = 5 WHERE ID = 1");
    fb::Statement q(a);
    q.Prepare("SELECT QTY, NOTE FROM ITEMS WHERE ID = 1");
    q.Open();
    ASSERT_TRUE(q.Fetch());
    // ITEMS_BU adds 100 to the new value: 5 + 100 = 105. With the fixture's body it would be 0.
    EXPECT_EQ(q.Fields(0).AsInteger(), 105);
    // Set by ITEMS_BIU, which runs before insert and before update.
    EXPECT_EQ(TrimText(q.Fields(1).AsString()), "set");
}

// Each DDL event word written by the trigger text is the bit the server
// stores for it.
TEST(TrgServerTest, DdlEventWordsRoundTrip) {
    testsupport::ScratchDatabase db;
    TestComparer c;
    std::vector<std::int64_t> types;
    // Bit 0 is the time, not an event. Bits 13 and 14 are the class and bit 15 is unused, so 44
    // bits remain, one trigger for each.
    for (int bit = 1; bit < 48; ++bit) {
        if (bit >= 13 && bit <= 15)
            continue;
        // The last term makes odd bits AFTER and even bits BEFORE, so both times are tried: bit 1
        // gives 16384 + 2 + 1 = 16387. The shift is done in 64 bits because events go up to bit
        // 47.
        const std::int64_t type = TriggerClassDDL | (std::int64_t(1) << bit) | (bit & 1);
        types.push_back(type);
        Add(c.Master, "DDL_" + std::to_string(bit), "", type, "AS\r\nBEGIN\r\nEND");
    }
    c.Prepare();
    // The target is empty, so the create pass alone is enough.
    CreateTriggers(c);
    ASSERT_TRUE(c.Errors.empty());
    const auto run = testsupport::RunIsqlScript(db.Name(), c.IsqlScript());
    ASSERT_EQ(run.ExitCode, 0) << run.Output;

    TDBStructure structure;
    ASSERT_EQ(testsupport::ReadLive(db.Name(), structure), "");
    TObjs& read = *structure.Objs();
    ASSERT_EQ(read.Triggers().Count(), types.size());
    for (TDbObj* obj : c.Master.Triggers().Items()) {
        auto* want = static_cast<TTrgData*>(obj);
        // Null if the trigger is missing or is another kind of object; the ASSERT below stops
        // before it is used.
        auto* got = dynamic_cast<TTrgData*>(read.FindTrigger(want->ObjName));
        ASSERT_NE(got, nullptr) << want->ObjName;
        // Compares the stored number, not the words, so a word assigned to the wrong bit shows up
        // even if reading and writing agree on it.
        EXPECT_EQ(got->TriggerType, want->TriggerType) << want->ObjName;
    }
}

}  // namespace
}  // namespace dbc
