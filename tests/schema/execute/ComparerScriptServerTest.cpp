// A change script made by the comparer from two structures of the real
// object kinds, run by the executor on the test server and read back.
#include <gtest/gtest.h>

#include "platform/fb/FbAttachment.h"
#include "schema/compare/DBComparer.h"
#include "schema/model/DBStructure.h"
#include "schema/objects/GnrData.h"
#include "schema/objects/TblData.h"
#include "tests/schema/execute/ExecFixture.h"

using namespace dbc;

namespace {

// Creates an object of the given kind, names it and offers it to the list. The raw pointer is
// taken first because AddObject may move the object out of obj. The result is null when the list
// refuses the object.
template <class T>
T* AddTo(TObjs& objs, const std::string& name) {
    std::unique_ptr<TDbObj> obj = std::make_unique<T>(&objs);
    obj->ObjName = name;
    T* raw = static_cast<T*>(obj.get());
    return objs.AddObject(obj, true) ? raw : nullptr;
}

// Length matters only for character types; integers leave it at 0. The field is returned so that a
// caller can go on to set Nullable.
TFldData* Field(TTblData& table, const std::string& name, std::uint8_t type, int length = 0) {
    TFldData* field = table.AddField(name);
    field->DataType = type;
    field->CharLength = length;
    return field;
}

// Both structures get the same settings, so the differences found by the comparison come from the
// objects alone. The database name is the scratch database, which the run must later connect to.
void Prepare(TObjs& objs, const std::string& database) {
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    objs.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    objs.IBServerOptions.SQLDialect = 3;
    objs.IBServerOptions.SetDBCharSet("WIN1252");
    objs.ConnectionOptions.DatabaseName = database;
    objs.ConnectionOptions.UserName = "SYSDBA";
}

// The wanted state. Against the target, CUSTOMER gains NAME and loses OBSOLETE, while ORDERS with
// its description and G_ORDERS are new.
void BuildMaster(TObjs& objs) {
    TTblData* customer = AddTo<TTblData>(objs, "CUSTOMER");
    Field(*customer, "ID", dtInteger)->Nullable = false;
    Field(*customer, "NAME", dtVarChar, 40);
    TTblData* orders = AddTo<TTblData>(objs, "ORDERS");
    Field(*orders, "ID", dtInteger);
    Field(*orders, "CUSTOMER_ID", dtInteger);
    orders->SetDescription("Orders of the day");
    AddTo<TGnrData>(objs, "G_ORDERS");
}

// What the database holds before the run.
void BuildTarget(TObjs& objs) {
    // Must mirror the CREATE statements in the test below: the script is worked out from this
    // model but runs against the real tables.
    TTblData* customer = AddTo<TTblData>(objs, "CUSTOMER");
    Field(*customer, "ID", dtInteger)->Nullable = false;
    Field(*customer, "OBSOLETE", dtInteger);
    TTblData* old = AddTo<TTblData>(objs, "OLD_STUFF");
    Field(*old, "X", dtInteger);
    AddTo<TGnrData>(objs, "G_OLD");
}

// Creates the old state in a scratch database, compares the two models, lets the comparer fill the
// executor with the script, runs it, and then queries the database for the result.
TEST(ComparerScript, RunsOnTheServer) {
    exectest::ExecBench b;
    {
        // The block ends this attachment before the script runs, so the set-up connection is gone
        // when the tables are altered and dropped.
        fb::Attachment db;
        b.scratch.Attach(db);
        db.ExecuteImmediate("CREATE TABLE CUSTOMER (ID INTEGER NOT NULL, OBSOLETE INTEGER)");
        db.ExecuteImmediate("CREATE TABLE OLD_STUFF (X INTEGER)");
        db.ExecuteImmediate("CREATE GENERATOR G_OLD");
        db.ExecuteImmediate("INSERT INTO CUSTOMER (ID, OBSOLETE) VALUES (7, 1)");
    }
    // Declared before the comparer, which is given their addresses, so they outlive it.
    TDBStructure master, target;
    Prepare(*master.Objs(), b.scratch.Name());
    Prepare(*target.Objs(), b.scratch.Name());
    BuildMaster(*master.Objs());
    BuildTarget(*target.Objs());

    TDBComparer comparer;
    comparer.SetDatabaseType(TDatabaseType::dbInterBase);
    comparer.SetDBStructureMaster(&master);
    comparer.SetDBStructureTarget(&target);
    // The comparer writes its script into this executor, which is why the same object is read and
    // run below.
    comparer.SetSQLExec(&b.exec);
    ASSERT_TRUE(comparer.Compare());
    std::vector<std::string> script;
    // Read before the run, so that each later failure can print the script that caused it.
    b.exec.GetScript(script, true);
    std::string text;
    for (const std::string& line : script)
        text += line + "\n";

    EXPECT_TRUE(b.exec.ExecuteScript()) << text << (b.errors.empty() ? "" : b.errors[0]);
    EXPECT_EQ(b.log.back(), "< Script executed succesfully! >") << text;
    // The script runs over a connection of the executor's own, to the database named in Prepare.
    EXPECT_TRUE(b.Logged("Connect: \"" + b.scratch.Name() + "\"")) << text;

    EXPECT_TRUE(b.TableExists("ORDERS"));
    EXPECT_FALSE(b.TableExists("OLD_STUFF"));
    EXPECT_EQ(b.Count("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                      "'CUSTOMER' AND RDB$FIELD_NAME IN ('ID', 'NAME')"),
              2);
    // Needed beside the count above. CUSTOMER had two columns before the run as well, ID and
    // OBSOLETE, so the total alone proves nothing; ID and NAME present with a total of 2 means
    // OBSOLETE is gone.
    EXPECT_EQ(b.Count("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                      "'CUSTOMER'"),
              2);
    EXPECT_EQ(b.Count("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = "
                      "'G_ORDERS'"),
              1);
    EXPECT_EQ(b.Count("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'G_OLD'"), 0);
    // Firebird 3's system tables are read-only: the saved script says
    // COMMENT ON too, not only the run.
    EXPECT_EQ(text.find("UPDATE RDB$"), std::string::npos) << text;
    EXPECT_NE(text.find("COMMENT ON TABLE ORDERS IS"), std::string::npos) << text;
    // The row of the table that was changed stays.
    EXPECT_EQ(b.Count("SELECT ID FROM CUSTOMER"), 7);
    // The description set on the master's ORDERS must reach the database, not just the script
    // text.
    EXPECT_EQ(b.Scalar("SELECT RDB$DESCRIPTION FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                       "'ORDERS'"),
              "Orders of the day")
        << text;
}

}  // namespace
