// Routines and views changed on the real server by the comparer's script:
// what the script made reads back equal to the master (a second comparison
// finds nothing to do), and every routine is valid and runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbStatement.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/DmnData.h"
#include "tests/schema/objects/RoutineBuild.h"
#include "tests/support/InMemoryComparison.h"
#include "tests/support/IsqlScript.h"
#include "tests/support/LiveRead.h"
#include "tests/support/ScratchDatabase.h"

using namespace dbc;
using namespace routinetests;

namespace {

using Comparison = testsupport::InMemoryComparison;
using Ops = std::vector<std::pair<TDbOperation, std::string>>;

// ASSERT_EQ returns from this helper only, so a test that calls it goes on after a failed script;
// its later checks then fail as well. The isql output and the whole script go into the message,
// because the scratch database can't show which statement was rejected.
void RunOk(const testsupport::ScratchDatabase& db, const std::string& script) {
    const auto result = testsupport::RunIsqlScript(db.Name(), script);
    ASSERT_EQ(result.ExitCode, 0) << result.Output << "\n--- script:\n" << script;
}

// Reads the first field of each row, in row order, through an attachment of its own. It therefore
// sees only what earlier scripts have committed, which is why the data scripts in these tests end
// with COMMIT.
std::vector<std::string> Column(const testsupport::ScratchDatabase& database,
                                const std::string& sql) {
    fb::Attachment db;
    database.Attach(db);
    fb::Statement q(db);
    q.Prepare(sql);
    q.Open();
    std::vector<std::string> values;
    // NULL becomes the text "<null>", so a routine that returns nothing useful can't pass for one
    // that returns an empty string. Values are trimmed because system table names come back padded
    // with blanks.
    while (q.Fetch())
        values.push_back(q.Fields(0).IsNull() ? "<null>" : TrimText(q.Fields(0).AsString()));
    return values;
}

// Every routine and trigger whose compiled form the server marked invalid.
std::vector<std::string> InvalidObjects(const testsupport::ScratchDatabase& db) {
    // A null RDB$VALID_BLR is counted as valid through coalesce(..., 1); only an explicit 0 puts
    // an object in the list. The three catalogues are joined with union all, so an empty result
    // covers procedures, functions and triggers at once.
    return Column(db,
                  "select RDB$PROCEDURE_NAME from RDB$PROCEDURES where "
                  "coalesce(RDB$VALID_BLR, 1) = 0 union all "
                  "select RDB$FUNCTION_NAME from RDB$FUNCTIONS where "
                  "coalesce(RDB$VALID_BLR, 1) = 0 union all "
                  "select RDB$TRIGGER_NAME from RDB$TRIGGERS where coalesce(RDB$VALID_BLR, 1) = 0");
}

// The master structure compared again with what the server holds now.
template <class Build>
Ops SecondComparison(const testsupport::ScratchDatabase& db, const Build& build) {
    // Uses a fresh comparison, so nothing the first run changed in its own structures can hide a
    // difference: the master is built anew by the same builder and the target is read from the
    // server. EXPECT is used instead of ASSERT because ASSERT can't return from a function with a
    // result. An empty list means that the script reached the master's state.
    Comparison again;
    build(again.Master());
    EXPECT_EQ(testsupport::ReadLive(db.Name(), again.TargetStructure()), "");
    EXPECT_TRUE(again.Run()) << again.Errors();
    return again.Changes();
}

// A domain, a table, procedures with domain, TYPE OF and TYPE OF COLUMN
// parameters, a PSQL function, and a view on a view.
void BuildShop(TObjs& objs) {
    // The domain has to exist in the structure because ITEMS.QTY and two of ITEM_QTY's parameters
    // name it; in the script it is created before the table for the same reason.
    AddTo<TDmnData>(objs, "D_QTY")->DomainType->DataType = dtInteger;
    TTblData* items = Table(objs, "ITEMS", {"ID"});
    // Table makes nullable integer columns, so NOT NULL is set afterwards. ITEM_ID refers to this
    // column with TYPE OF COLUMN.
    items->FindField("ID")->Nullable = false;
    TFldData* qty = items->AddField("QTY");
    qty->DataType = dtDomain;
    qty->DomainName = "D_QTY";

    // The body is written with CR LF because the expected script repeats it unchanged, and because
    // texts read from the server are compared in that form.
    TPrcData* itemQty = Routine(objs, "ITEM_QTY",
                                "BEGIN\r\n"
                                "  FOR SELECT QTY FROM ITEMS WHERE ID = :ITEM_ID AND QTY >= "
                                ":MIN_QTY INTO :QTY DO\r\n"
                                "    SUSPEND;\r\n"
                                "END");
    // Three uses of dtDomain follow, told apart by the other fields: TypeOf with a table and
    // column gives TYPE OF COLUMN ITEMS.ID, TypeOf with a domain name gives TYPE OF D_QTY, and a
    // domain name alone gives D_QTY.
    TFldData* id = Typed(itemQty->AddInputParam("ITEM_ID"), dtDomain);
    id->TypeOf = true;
    id->EditRare().TypeOfTable = "ITEMS";
    id->EditRare().TypeOfColumn = "ID";
    TFldData* min = Typed(itemQty->AddInputParam("MIN_QTY"), dtDomain);
    min->DomainName = "D_QTY";
    min->TypeOf = true;
    min->DefaultValue = "0";
    Typed(itemQty->AddOutputParam("QTY"), dtDomain)->DomainName = "D_QTY";
    Uses(itemQty, items);

    // The last argument makes this a function. Its default of 1 lets the test call DOUBLED()
    // without arguments and expect 1 * 2 = 2.
    TPrcData* doubled = Routine(objs, "DOUBLED", "BEGIN\r\n  RETURN A * 2;\r\nEND", true);
    TFldData* a = Typed(doubled->AddInputParam("A"), dtInteger);
    a->Nullable = false;
    a->DefaultValue = "1";
    // A function's result is held as an output parameter without a name; only its type reaches the
    // RETURNS clause.
    Typed(doubled->AddOutputParam(""), dtInteger);

    // V_BIG reads V_ITEMS, which reads ITEMS. The recorded uses carry this chain, so V_ITEMS must
    // be created before V_BIG.
    TViwData* all = View(objs, "V_ITEMS", "SELECT ID, QTY FROM ITEMS");
    Uses(all, items);
    TViwData* big = View(objs, "V_BIG", "SELECT ID FROM V_ITEMS WHERE QTY > 10");
    Uses(big, all);

    // TOTAL needs both a view and a function. Routines are created before views in the script, so
    // its real body could not compile at that point; this is the case that makes the empty first
    // version necessary.
    TPrcData* total = Routine(objs, "TOTAL",
                              "BEGIN\r\n"
                              "  SELECT COUNT(*) FROM V_BIG INTO :N;\r\n"
                              "  N = DOUBLED(N);\r\n"
                              "  SUSPEND;\r\n"
                              "END");
    Typed(total->AddOutputParam("N"), dtInteger);
    Uses(total, big);
    Uses(total, doubled);
}

TEST(PrcViwServer, RoutinesAndViewsAreCreatedFromNothing) {
    // The scratch database starts without any of these objects, and the target structure stays
    // empty, so everything in the master has to be created.
    testsupport::ScratchDatabase db;
    Comparison cmp;
    BuildShop(cmp.Master());
    ASSERT_TRUE(cmp.Run()) << cmp.Errors();
    const std::string script = cmp.Script();
    // The whole text is compared because order matters as much as content: domain, table, routines
    // with placeholder bodies, views, and then the real bodies. The placeholders already have the
    // full parameter lists, so views and other routines can refer to them. SET TERM switches to ^
    // around routine bodies, which contain semicolons, and back for the views.
    EXPECT_EQ(script,
              "SET NAMES WIN1252;\r\n"
              "\r\n"
              "SET SQL DIALECT 3;\r\n"
              "\r\n"
              "SET AUTODDL ON;\r\n"
              "\r\n"
              "/* Create Domains... */\r\n"
              "CREATE DOMAIN D_QTY AS INTEGER;\r\n"
              "\r\n"
              "/* Create Table... */\r\n"
              "CREATE TABLE ITEMS(ID INTEGER NOT NULL,\r\n"
              "QTY D_QTY);\r\n"
              "\r\n"
              "\r\n"
              "\r\n"
              "/* Create Procedure... */\r\n"
              "SET TERM ^ ;\r\n"
              "\r\n"
              "CREATE FUNCTION DOUBLED(A INTEGER NOT NULL = 1)\r\n"
              " RETURNS INTEGER\r\n"
              " AS\r\n"
              " BEGIN RETURN NULL; END\r\n"
              "^\r\n"
              "\r\n"
              "CREATE PROCEDURE ITEM_QTY(ITEM_ID TYPE OF COLUMN ITEMS.ID,\r\n"
              "MIN_QTY TYPE OF D_QTY = 0)\r\n"
              " RETURNS(QTY D_QTY)\r\n"
              " AS\r\n"
              " BEGIN SUSPEND; END\r\n"
              "^\r\n"
              "\r\n"
              "CREATE PROCEDURE TOTAL RETURNS(N INTEGER)\r\n"
              " AS\r\n"
              " BEGIN SUSPEND; END\r\n"
              "^\r\n"
              "\r\n"
              "\r\n"
              "/* Create Views... */\r\n"
              "/* Create view: V_ITEMS (ViwData.CreateDependDef) */\r\n"
              "SET TERM ; ^\r\n"
              "\r\n"
              "CREATE VIEW V_ITEMS\r\n"
              " AS \r\n"
              "SELECT ID, QTY FROM ITEMS\r\n"
              ";\r\n"
              "\r\n"
              "/* Create view: V_BIG (ViwData.CreateDependDef) */\r\n"
              "CREATE VIEW V_BIG\r\n"
              " AS \r\n"
              "SELECT ID FROM V_ITEMS WHERE QTY > 10\r\n"
              ";\r\n"
              "\r\n"
              "\r\n"
              "/* Alter Procedure... */\r\n"
              "/* Restore proc. body: DOUBLED */\r\n"
              "SET TERM ^ ;\r\n"
              "\r\n"
              "ALTER FUNCTION DOUBLED(A INTEGER NOT NULL = 1)\r\n"
              " RETURNS INTEGER\r\n"
              " AS\r\n"
              "BEGIN\r\n"
              "  RETURN A * 2;\r\n"
              "END\r\n"
              "^\r\n"
              "\r\n"
              "/* Restore proc. body: ITEM_QTY */\r\n"
              "ALTER PROCEDURE ITEM_QTY(ITEM_ID TYPE OF COLUMN ITEMS.ID,\r\n"
              "MIN_QTY TYPE OF D_QTY = 0)\r\n"
              " RETURNS(QTY D_QTY)\r\n"
              " AS\r\n"
              "BEGIN\r\n"
              "  FOR SELECT QTY FROM ITEMS WHERE ID = :ITEM_ID AND QTY >= :MIN_QTY INTO :QTY DO\r\n"
              "    SUSPEND;\r\n"
              "END\r\n"
              "^\r\n"
              "\r\n"
              "/* Restore proc. body: TOTAL */\r\n"
              "ALTER PROCEDURE TOTAL RETURNS(N INTEGER)\r\n"
              " AS\r\n"
              "BEGIN\r\n"
              "  SELECT COUNT(*) FROM V_BIG INTO :N;\r\n"
              "  N = DOUBLED(N);\r\n"
              "  SUSPEND;\r\n"
              "END\r\n"
              "^\r\n"
              "\r\n"
              "/* Alter Procedure... */\r\n"
              "SET TERM ; ^\r\n"
              "\r\n"
              "COMMIT;\r\n");
    RunOk(db, script);
    EXPECT_TRUE(InvalidObjects(db).empty());
    // One quantity lies above V_BIG's limit of 10 and one below it, so a view that lost its
    // condition would change the count.
    RunOk(db,
          "INSERT INTO ITEMS (ID, QTY) VALUES (1, 20);\r\n"
          "INSERT INTO ITEMS (ID, QTY) VALUES (2, 5);\r\nCOMMIT;\r\n");
    // V_BIG keeps only the row with QTY 20, so COUNT(*) is 1 and DOUBLED makes it 2. With the
    // placeholder body still in place, N would be null.
    EXPECT_EQ(Column(db, "select N from TOTAL"), std::vector<std::string>{"2"});
    // MIN_QTY is left out and falls back to 0; row 1 has 20 >= 0 and is returned. This shows that
    // the default survived the later ALTER.
    EXPECT_EQ(Column(db, "select QTY from ITEM_QTY(1)"), std::vector<std::string>{"20"});
    // RDB$DATABASE holds exactly one row, so the function is evaluated once, with A = 1 from its
    // default.
    EXPECT_EQ(Column(db, "select DOUBLED() from RDB$DATABASE"), std::vector<std::string>{"2"});
    EXPECT_EQ(SecondComparison(db, BuildShop), Ops{});
}

// P starts with a single parameter and has three kinds of caller: a procedure, a trigger and a
// view. Each passes one argument, so their texts remain correct when a second parameter with a
// default is added. The script commits at the end so that the live read sees the objects.
const char* CallersFixture =
    "CREATE TABLE ITEMS (ID INTEGER NOT NULL, QTY INTEGER);\r\n"
    "CREATE TABLE LOG_T (N INTEGER);\r\n"
    "SET TERM ^ ;\r\n"
    "CREATE PROCEDURE P(A INTEGER)\r\n RETURNS(N INTEGER)\r\n AS\r\n"
    "BEGIN\r\n  N = A;\r\n  SUSPEND;\r\nEND^\r\n"
    "CREATE PROCEDURE Q RETURNS(R INTEGER)\r\n AS\r\n"
    "BEGIN\r\n  SELECT N FROM P(1) INTO :R;\r\n  SUSPEND;\r\nEND^\r\n"
    "CREATE TRIGGER ITEMS_BI FOR ITEMS\r\nACTIVE BEFORE INSERT POSITION 0\r\n"
    "AS\r\nBEGIN\r\n  INSERT INTO LOG_T (N) SELECT N FROM P(NEW.ID);\r\nEND^\r\n"
    "SET TERM ; ^\r\n"
    "CREATE VIEW V_P AS SELECT N FROM P(5);\r\n"
    "COMMIT;\r\n";

// The fixture with P's new parameter B (default 0); its callers' texts are
// unchanged.
void BuildCallers(TObjs& objs) {
    // Apart from P, this must describe the same objects as CallersFixture, down to the NOT NULL
    // and the line breaks in the bodies; any other difference would add steps to the expected
    // list.
    Table(objs, "ITEMS", {"ID", "QTY"})->FindField("ID")->Nullable = false;
    Table(objs, "LOG_T", {"N"});
    TPrcData* p = Routine(objs, "P", "BEGIN\r\n  N = A + B;\r\n  SUSPEND;\r\nEND");
    Typed(p->AddInputParam("A"), dtInteger);
    // With B defaulting to 0, A + B equals the old result, so P(1) still gives 1 and the callers'
    // values can be checked without knowing which version of P they reached.
    Typed(p->AddInputParam("B"), dtInteger)->DefaultValue = "0";
    Typed(p->AddOutputParam("N"), dtInteger);
    TPrcData* q = Routine(objs, "Q", "BEGIN\r\n  SELECT N FROM P(1) INTO :R;\r\n  SUSPEND;\r\nEND");
    Typed(q->AddOutputParam("R"), dtInteger);
    Uses(q, p);
    // Type 1 is BEFORE INSERT, as in the fixture. A trigger's source starts with its AS, whereas
    // the routine bodies above start at BEGIN.
    TTrgData* trigger =
        Trigger(objs, "ITEMS_BI", "ITEMS", 1,
                "AS\r\nBEGIN\r\n  INSERT INTO LOG_T (N) SELECT N FROM P(NEW.ID);\r\nEND");
    Uses(trigger, p);
    // LOG_T is looked up by name because its pointer wasn't kept, so the table has to be added
    // before this line.
    Uses(trigger, objs.FindTable("LOG_T"));
    TViwData* view = View(objs, "V_P", "SELECT N FROM P(5)");
    view->AddColumn("N");
    Uses(view, p);
}

// P's parameter list changes while a procedure, a trigger and a view use
// it: the callers are emptied, P altered, the callers restored and the view
// created again; everything is valid and runs afterwards.
TEST(PrcViwServer, ParameterChangeKeepsCallersValid) {
    testsupport::ScratchDatabase db;
    // The old state is created first and then read as the target; the master holds the state
    // wanted afterwards.
    RunOk(db, CallersFixture);
    Comparison cmp;
    BuildCallers(cmp.Master());
    ASSERT_EQ(testsupport::ReadLive(db.Name(), cmp.TargetStructure()), "");
    ASSERT_TRUE(cmp.Run()) << cmp.Errors();
    // The users in the order the live extractor links them: procedures,
    // then triggers, then views.
    EXPECT_EQ(cmp.Changes(), (Ops{{TDbOperation::odbEmpty, "Q"},
                                  {TDbOperation::odbAlter, "ITEMS_BI"},
                                  {TDbOperation::odbDrop, "V_P"},
                                  {TDbOperation::odbEmpty, "P"},
                                  {TDbOperation::odbAlter, "P"},
                                  {TDbOperation::odbAlter, "Q"},
                                  {TDbOperation::odbCreate, "V_P"},
                                  {TDbOperation::odbAlter, "ITEMS_BI"}}));
    const std::string script = cmp.Script();
    RunOk(db, script);
    EXPECT_TRUE(InvalidObjects(db).empty()) << script;
    // Each value passes through P with B = 0: Q gives 1 + 0 and V_P gives 5 + 0. A Q left empty
    // would give null here, so the result also shows that its body came back.
    EXPECT_EQ(Column(db, "select R from Q"), std::vector<std::string>{"1"});
    EXPECT_EQ(Column(db, "select N from V_P"), std::vector<std::string>{"5"});
    // The insert fires ITEMS_BI, which writes P(7) = 7 to LOG_T. The log was empty until now, so a
    // single 7 proves that the trigger ran once with its real body.
    RunOk(db, "INSERT INTO ITEMS (ID, QTY) VALUES (7, 1);\r\nCOMMIT;\r\n");
    EXPECT_EQ(Column(db, "select N from LOG_T"), std::vector<std::string>{"7"});
    EXPECT_EQ(SecondComparison(db, BuildCallers), Ops{});
}

// Only V1 differs from the server's version, through its condition ID > 0. V2 has the same text on
// both sides, so its drop and creation can come only from its dependence on V1.
void BuildViewChain(TObjs& objs) {
    TTblData* items = Table(objs, "ITEMS", {"ID", "QTY"});
    TViwData* first = View(objs, "V1", "SELECT ID, QTY FROM ITEMS WHERE ID > 0");
    first->AddColumn("ID");
    first->AddColumn("QTY");
    Uses(first, items);
    TViwData* second = View(objs, "V2", "SELECT ID FROM V1 WHERE QTY > 0");
    second->AddColumn("ID");
    Uses(second, first);
}

// A changed view is dropped and created; the view on it goes first and
// comes back after it.
TEST(PrcViwServer, ChangedViewTakesItsDependentViewAlong) {
    testsupport::ScratchDatabase db;
    // These are the views before the change. ITEMS stays without rows because the test looks only
    // at which views exist, not at their data.
    RunOk(db,
          "CREATE TABLE ITEMS (ID INTEGER, QTY INTEGER);\r\n"
          "CREATE VIEW V1 AS SELECT ID, QTY FROM ITEMS;\r\n"
          "CREATE VIEW V2 AS SELECT ID FROM V1 WHERE QTY > 0;\r\nCOMMIT;\r\n");
    Comparison cmp;
    BuildViewChain(cmp.Master());
    ASSERT_EQ(testsupport::ReadLive(db.Name(), cmp.TargetStructure()), "");
    ASSERT_TRUE(cmp.Run()) << cmp.Errors();
    // The drops run from the dependent view down to its base and the creations in the opposite
    // order: Firebird refuses to drop a view that another one uses, and V2 can't compile before V1
    // exists.
    EXPECT_EQ(cmp.Changes(), (Ops{{TDbOperation::odbDrop, "V2"},
                                  {TDbOperation::odbDrop, "V1"},
                                  {TDbOperation::odbCreate, "V1"},
                                  {TDbOperation::odbCreate, "V2"}}));
    RunOk(db, cmp.Script());
    // RDB$VIEW_BLR is filled only for views, so ITEMS stays out of the list. Both names have to be
    // there, or a drop was not followed by its creation.
    EXPECT_EQ(Column(db,
                     "select RDB$RELATION_NAME from RDB$RELATIONS where RDB$VIEW_BLR is not null "
                     "order by 1"),
              (std::vector<std::string>{"V1", "V2"}));
    EXPECT_EQ(SecondComparison(db, BuildViewChain), Ops{});
}

void BuildComputed(TObjs& objs) {
    TTblData* items = Table(objs, "ITEMS", {"ID", "QTY"});
    // The new parameter B defaults to 1, so A * B * 2 gives what A * 2 gave, and the expression
    // DOUBLED(QTY) with one argument remains valid.
    TPrcData* f = Routine(objs, "DOUBLED", "BEGIN\r\n  RETURN A * B * 2;\r\nEND", true);
    Typed(f->AddInputParam("A"), dtInteger);
    Typed(f->AddInputParam("B"), dtInteger)->DefaultValue = "1";
    Typed(f->AddOutputParam(""), dtInteger);
    TFldData* twice = Typed(items->AddField("TWICE"), dtInteger);
    // The computed expression keeps its outer parentheses, as the server returns it in
    // RDB$COMPUTED_SOURCE.
    twice->Source = "(DOUBLED(QTY))";
    // The user is the field, not the table. That lets the comparer drop and create TWICE alone and
    // leave ITEMS with its rows in place.
    Uses(twice, f);
}

// A function that a computed field calls gets a new parameter: the field
// goes before the change and comes back after it.
TEST(PrcViwServer, ParameterChangeOfFunctionKeepsComputedField) {
    testsupport::ScratchDatabase db;
    // TWICE is added by a separate ALTER TABLE because the function has to exist before a column
    // can call it. The row is inserted before the comparison, so it must also survive the change.
    RunOk(db,
          "CREATE TABLE ITEMS (ID INTEGER, QTY INTEGER);\r\n"
          "SET TERM ^ ;\r\n"
          "CREATE FUNCTION DOUBLED(A INTEGER) RETURNS INTEGER AS\r\n"
          "BEGIN\r\n  RETURN A * 2;\r\nEND^\r\n"
          "SET TERM ; ^\r\n"
          "ALTER TABLE ITEMS ADD TWICE COMPUTED BY (DOUBLED(QTY));\r\n"
          "INSERT INTO ITEMS (ID, QTY) VALUES (1, 4);\r\nCOMMIT;\r\n");
    Comparison cmp;
    BuildComputed(cmp.Master());
    ASSERT_EQ(testsupport::ReadLive(db.Name(), cmp.TargetStructure()), "");
    ASSERT_TRUE(cmp.Run()) << cmp.Errors();
    // DOUBLED is altered in a single step, without the emptying seen for P, once the field that
    // used it is gone.
    EXPECT_EQ(cmp.Changes(), (Ops{{TDbOperation::odbDrop, "TWICE"},
                                  {TDbOperation::odbAlter, "DOUBLED"},
                                  {TDbOperation::odbCreate, "TWICE"}}));
    const std::string script = cmp.Script();
    RunOk(db, script);
    EXPECT_TRUE(InvalidObjects(db).empty()) << script;
    // The row from the setup has QTY 4, so the new body gives 4 * 1 * 2 = 8.
    EXPECT_EQ(Column(db, "select TWICE from ITEMS"), std::vector<std::string>{"8"});
    EXPECT_EQ(SecondComparison(db, BuildComputed), Ops{});
}

}  // namespace
