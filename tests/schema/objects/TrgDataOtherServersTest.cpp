/*
 * Checks the exact CREATE, ALTER and DROP TRIGGER texts that TTrgData builds for database servers
 * other than InterBase. A table of cases starts from one common trigger, lets a callback change it
 * for the server at hand, and compares the text character by character, line breaks and double
 * spaces included. A second test covers the emptied body and the body as read. The last one fills
 * a master and a target side, runs the drop, create and alter passes in that order, and compares
 * the whole script with its separators.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "schema/model/Objs.h"
#include "schema/objects/FldData.h"
#include "schema/objects/TrgData.h"
#include "tests/schema/objects/OtherKindsContext.h"

using namespace dbc;

namespace {

using D = TDatabaseType;

// Events are bits and may be combined: kInsert | kDelete is 10 and gives "INSERT, DELETE" on
// MSSQL.
constexpr std::uint8_t kInsert = 2, kUpdate = 4, kDelete = 8;
// Times are plain values, not bits. kBefore | kFor would come out as 5, which is kInsteadOf, so
// set exactly one.
constexpr std::uint8_t kBefore = 1, kAfter = 2, kFor = 4, kInsteadOf = 5;

// Trigger "items_bu" of table "items", schema and owner "sales", body
// "BEGIN x; END"; the case sets its time, events and the rest. A text left
// null is not checked.
struct TriggerCase {
    const char* Label;
    D Type;
    // Runs after the common fields are filled, so it can replace any of them, such as the table
    // name or the body.
    std::function<void(TTrgData&)> Set;
    const char* Create;
    // Null skips the ALTER check, while "" is a real expectation that no text is built.
    const char* Alter = nullptr;
};

// Adds the columns for UPDATE OF in the order qty, price, which the expected texts repeat. Each
// column is built on the trigger's own TObjs, and the trigger's list then owns it.
void AddUpdateColumns(TTrgData& t) {
    for (const char* name : {"qty", "price"}) {
        auto column = std::make_unique<TFldData>(t.Objs);
        column->ObjName = name;
        t.UpdateColumns.push_back(std::move(column));
    }
}

TEST(TrgDataOtherServers, CreateTextsByServer) {
    const std::vector<TriggerCase> cases = {
        // MSSQL and ASE: the table after ON, then the time and the events.
        {"mssql instead of with options", D::dbMSSQL,
         [](TTrgData& t) {
             // The same names come out differently by part: the trigger becomes SALES.ITEMS_BU,
             // while the table keeps its case as SALES.items.
             t.TriggerTime = kInsteadOf;
             t.TriggerEvents = kInsert | kDelete;
             t.WithAppend = true;
             t.NotForReplication = true;
         },
         "CREATE TRIGGER SALES.ITEMS_BU ON SALES.items\r\n INSTEAD OF INSERT, DELETE\r\n"
         " WITH APPEND\r\n NOT FOR REPLICATION\r\n AS\r\nBEGIN x; END",
         "ALTER TRIGGER SALES.ITEMS_BU ON SALES.items\r\n INSTEAD OF INSERT, DELETE\r\n"
         " WITH APPEND\r\n NOT FOR REPLICATION\r\n AS\r\nBEGIN x; END"},
        {"mssql database trigger names its event", D::dbMSSQL,
         [](TTrgData& t) {
             // Replaces the table "items". With DATABASE as the table, the expected text has no
             // SALES prefix, neither before the trigger name nor after ON.
             t.SetTableName("DATABASE");
             t.TriggerTime = kFor;
             // No event bits are set here; this word stands where INSERT or DELETE would be
             // listed.
             t.DatabaseEvent = "CREATE_TABLE";
         },
         "CREATE TRIGGER ITEMS_BU ON DATABASE\r\n FOR CREATE_TABLE\r\n AS\r\nBEGIN x; END"},
        {"mssql trigger without body has no text", D::dbMSSQL,
         [](TTrgData& t) { t.Source.clear(); }, "", ""},
        {"ase after update", D::dbSybaseASE,
         [](TTrgData& t) {
             // For ASE the owner goes before the table but not before the trigger name. The ALTER
             // text is just the name and the body, without table, time, events or AS.
             t.TriggerTime = kAfter;
             t.TriggerEvents = kUpdate;
         },
         "CREATE TRIGGER items_bu ON sales.items\r\n AFTER UPDATE\r\n AS\r\nBEGIN x; END",
         "ALTER TRIGGER items_bu\r\nBEGIN x; END"},
        // Oracle: every clause on its own line.
        {"oracle before update of columns", D::dbOracle,
         [](TTrgData& t) {
             t.TriggerTime = kBefore;
             // All three bits, 2 + 4 + 8 = 14. The column list has to follow UPDATE directly, in
             // the middle of the event list, and not come after DELETE.
             t.TriggerEvents = kInsert | kUpdate | kDelete;
             AddUpdateColumns(t);
             // The aliases are written in the fixed order NEW, OLD, PARENT within one REFERENCING
             // clause.
             t.NewAlias = "N";
             t.OldAlias = "O";
             t.ParentAlias = "P";
             t.ForEachRow = true;
             t.WhenCondition = "(N.QTY > 0)";
         },
         "CREATE OR REPLACE TRIGGER \"sales\".\"items_bu\"\r\n"
         "  BEFORE INSERT OR UPDATE  OF \"qty\", \"price\" OR DELETE  ON \"sales\".\"items\"\r\n"
         "  REFERENCING NEW AS N OLD AS O PARENT AS P\r\n  FOR EACH ROW\r\n"
         "  WHEN (N.QTY > 0)\r\nBEGIN x; END"},
        {"oracle instead of statement trigger", D::dbOracle,
         [](TTrgData& t) {
             // Removes the schema set by the common part, so trigger and table are both written
             // without a prefix. The owner "sales" is still set, which shows that it does not take
             // the schema's place in the Oracle text.
             t.SetSchemaNameAsIs({});
             t.TriggerTime = kInsteadOf;
             t.TriggerEvents = kDelete;
             t.ForEachStatement = true;
         },
         "CREATE OR REPLACE TRIGGER \"items_bu\"\r\n  INSTEAD OF DELETE  ON \"items\"\r\n"
         "  FOR EACH STATEMENT\r\nBEGIN x; END"},
        // SQL Anywhere: the Watcom form, or the Transact-SQL form.
        {"asa before update of columns", D::dbSybaseASA,
         [](TTrgData& t) {
             t.TriggerTime = kBefore;
             t.TriggerEvents = kInsert | kUpdate;
             // The columns appear here without quotes and with no space after the comma, unlike
             // the Oracle and DB2 texts built from the same two columns.
             AddUpdateColumns(t);
             // Position 3 becomes ORDER 3, placed between the events and ON.
             t.Position = 3;
             t.OldAlias = "O";
             t.NewAlias = "N";
             t.RemoteAlias = "R";
             t.ForEachRow = true;
         },
         "CREATE TRIGGER \r\nitems_bu BEFORE INSERT, UPDATE OF qty,price ORDER 3 ON\r\n"
         "sales.items\r\nREFERENCING OLD AS O NEW AS N REMOTE AS R\r\nFOR EACH ROW\r\n"
         "BEGIN x; END",
         "ALTER TRIGGER items_bu\r\nBEGIN x; END"},
        {"asa transact-sql form", D::dbSybaseASA,
         [](TTrgData& t) {
             // Switches the layout: the table now comes before the events, and AS precedes the
             // body. TriggerTime is left unset, and the expected word is FOR.
             t.TransactSqlForm = 1;
             t.TriggerEvents = kInsert | kDelete;
         },
         "CREATE TRIGGER \r\nitems_bu ON sales.items\r\n  FOR INSERT, DELETE\r\n  AS\r\n"
         "BEGIN x; END"},
        // MySQL: one event, DELETE over UPDATE over INSERT.
        {"mysql takes one event", D::dbMySQL,
         [](TTrgData& t) {
             t.TriggerTime = kBefore;
             // Both bits are set (2 + 4 = 6), yet the text names UPDATE alone, because UPDATE wins
             // over INSERT.
             t.TriggerEvents = kInsert | kUpdate;
         },
         "CREATE TRIGGER `items_bu` BEFORE UPDATE ON `items`\r\n     FOR EACH ROW\r\nBEGIN x; END"},
        {"mysql after delete", D::dbMySQL,
         [](TTrgData& t) {
             t.TriggerTime = kAfter;
             // 2 + 8 = 10: DELETE wins over INSERT. FOR EACH ROW is expected although ForEachRow
             // is not set.
             t.TriggerEvents = kInsert | kDelete;
         },
         "CREATE TRIGGER `items_bu` AFTER DELETE ON `items`\r\n     FOR EACH ROW\r\nBEGIN x; END"},
        // PostgreSQL and DB2.
        {"pg after every event for each statement", D::dbPostgreSQL,
         [](TTrgData& t) {
             t.TriggerTime = kAfter;
             // The events are joined by OR here, where MSSQL and SQL Anywhere use commas.
             t.TriggerEvents = kInsert | kUpdate | kDelete;
             t.ForEachStatement = true;
         },
         "CREATE TRIGGER items_bu\r\n  AFTER INSERT OR UPDATE OR DELETE \r\n  ON sales.items\r\n"
         "  FOR EACH STATEMENT\r\nBEGIN x; END"},
        {"db2 before update with referencing lines", D::dbDB2,
         [](TTrgData& t) {
             // In the DB2 text BEFORE is expected as NO CASCADE BEFORE; the AFTER case below has
             // no such prefix.
             t.TriggerTime = kBefore;
             t.TriggerEvents = kUpdate;
             AddUpdateColumns(t);
             t.NewAlias = "N";
             // A table alias is written as OLD_TABLE AS OT, on a line of its own below
             // REFERENCING, like the row alias N.
             t.OldTableAlias = "OT";
             t.ForEachRow = true;
             t.TriggerMode = "DB2SQL";
             t.WhenCondition = "(N.QTY > 0)";
         },
         "CREATE TRIGGER \"items_bu\"\r\n  NO CASCADE BEFORE UPDATE  OF \"qty\", \"price\" ON "
         "\"items\"\r\n  REFERENCING\r\n  NEW AS N\r\n  OLD_TABLE AS OT\r\n"
         "  FOR EACH ROW MODE DB2SQL\r\n  WHEN (N.QTY > 0)\r\nBEGIN x; END"},
        {"db2 after insert", D::dbDB2,
         [](TTrgData& t) {
             t.TriggerTime = kAfter;
             t.TriggerEvents = kInsert;
             t.ForEachStatement = true;
             // The mode ends the row or statement line, so it follows FOR EACH STATEMENT here and
             // FOR EACH ROW in the case above.
             t.TriggerMode = "DB2SQL";
         },
         "CREATE TRIGGER \"items_bu\"\r\n  AFTER INSERT  ON \"items\"\r\n"
         "  FOR EACH STATEMENT MODE DB2SQL\r\nBEGIN x; END",
         "ALTER TRIGGER \"items_bu\"\r\nBEGIN x; END"},
    };
    for (const TriggerCase& c : cases) {
        TObjs objs;
        // The server type is set before the trigger gets its names, since the spelling of a name
        // depends on it: "items_bu" is expected as ITEMS_BU on MSSQL and as items_bu on ASE.
        objs.SetDatabaseType(c.Type);
        TTrgData trigger(&objs);
        trigger.SetObjName("items_bu");
        trigger.SetSchemaName("sales");
        trigger.SetOwnerName("sales");
        trigger.SetTableName("items");
        trigger.Source = "BEGIN x; END";
        // Has to stay after the common values, or they would overwrite what the case sets.
        c.Set(trigger);
        EXPECT_EQ(trigger.CreateSQL(), c.Create) << c.Label;
        // Tests the pointer, not the text, so the MSSQL case with "" is still compared.
        if (c.Alter) {
            EXPECT_EQ(trigger.AlterStatement(), c.Alter) << c.Label;
        }
    }
}

// The header stays when the body is emptied: the empty body of the server
// follows it, and the text read back builds from the body as read.
TEST(TrgDataOtherServers, EmptyAndReadBodiesKeepTheHeader) {
    TObjs objs;
    objs.SetDatabaseType(D::dbMSSQL);
    TTrgData trigger(&objs);
    trigger.SetObjName("T_BI");
    trigger.SetTableName("T");
    trigger.TriggerTime = kFor;
    trigger.TriggerEvents = kInsert;
    trigger.Source = "BEGIN x; END";
    // Differs from Source in letter case alone, so the comparison of BodyText shows which of the
    // two was used.
    trigger.ReadSource = "begin x; end";
    // No schema is set in this test, so neither name has a prefix. The header ends with AS, and
    // both bodies below follow it directly.
    const std::string header = "CREATE TRIGGER T_BI ON T\r\n FOR INSERT\r\n AS\r\n";
    EXPECT_EQ(trigger.EmptyBodyCreateSQL(),
              header + " declare @i integer;\r\nbegin set @i = 0; end");
    EXPECT_EQ(trigger.BodyText(), header + "begin x; end");
}

// A changed trigger of a server without ALTER of a body in place is dropped
// and created with its own texts; a missing one is created.
TEST(TrgDataOtherServers, PassesWriteEachServersTexts) {
    struct Case {
        D Type;
        const char* Script;
    } const cases[] = {
        {D::dbMSSQL,
         "/* Drop Trigger... */\r\nDROP TRIGGER DBO.GONE\r\nGO\r\n\r\n"
         "/* Create trigger... */\r\nCREATE TRIGGER DBO.ITEMS_NEW ON DBO.items\r\n AFTER INSERT\r\n"
         " AS\r\nBEGIN y; END\r\nGO\r\n\r\n/* Alter exist trigger... */\r\n"
         "DROP TRIGGER DBO.ITEMS_BI\r\nGO\r\nCREATE TRIGGER DBO.ITEMS_BI ON DBO.items\r\n"
         " AFTER INSERT\r\n AS\r\nBEGIN x; END\r\nGO\r\n\r\n"},
        {D::dbMySQL,
         "/* Drop Trigger... */\r\nDROP TRIGGER `gone`;\r\n\r\n/* Create trigger... */\r\n"
         "CREATE TRIGGER `items_new` AFTER INSERT ON `items`\r\n     FOR EACH ROW\r\n"
         "BEGIN y; END;\r\n\r\n/* Alter exist trigger... */\r\nDROP TRIGGER `items_bi`;\r\n"
         "CREATE TRIGGER `items_bi` AFTER INSERT ON `items`\r\n     FOR EACH ROW\r\n"
         "BEGIN x; END;\r\n\r\n"},
    };
    for (const Case& c : cases) {
        // A new comparer for each server, so no objects or statements carry over from the case
        // before.
        otherkinds::OtherKindsComparer comparer(c.Type);
        auto add = [&comparer](TObjs& objs, const char* name, const char* body) {
            comparer.Add<TTrgData>(objs, name, "dbo", [body](TTrgData& t) {
                t.SetTableName("items");
                t.TriggerTime = kAfter;
                t.TriggerEvents = kInsert;
                t.Source = body;
            });
        };
        // The same trigger on both sides with different bodies: this one is dropped and created
        // again with the master's body.
        add(comparer.Master, "items_bi", "BEGIN x; END");
        add(comparer.Target, "items_bi", "BEGIN x = 0; END");
        // Only in the master, so it is created.
        add(comparer.Master, "items_new", "BEGIN y; END");
        // Only in the target, so it is dropped.
        add(comparer.Target, "gone", "BEGIN z; END");
        // The passes run in the order given, and the expected script has its sections in that
        // order. Statements are separated by GO on MSSQL and by a semicolon on MySQL.
        EXPECT_EQ(comparer.ScriptOf("DropTriggers", "CreateTriggers", "AlterTriggers"), c.Script)
            << static_cast<int>(c.Type);
    }
}

}  // namespace
