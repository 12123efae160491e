// A comparison of two small structures whose change script runs on the real
// server: the database read back afterwards is what the master describes,
// and a second comparison finds nothing left to do.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbStatement.h"
#include "schema/compare/DBComparer.h"
#include "schema/model/DBStructure.h"
#include "tests/schema/compare/RenderStatements.h"
#include "tests/schema/model/TestKinds.h"
#include "tests/support/Isql.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TestSettings.h"

namespace dbc {
namespace {

using testkinds::AddTo;

// The two kinds this comparison needs, as small as the server allows.
class ServerTable : public testkinds::Table {
  public:
    using testkinds::Table::Table;
    std::string DropStatement() const override { return "DROP TABLE " + QuoteName(ObjName); }
};

class ServerGenerator : public TDbObj {
  public:
    ServerGenerator(TObjs* objs, const std::string& name) : TDbObj(objs) {
        ObjType = TDbObject::dboGenerator;
        ObjName = name;
    }
    std::string ClassName() const override { return "TGnrData"; }
    TKindList KindList() const override { return TKindList::Generators; }
    std::string CreateSQL() const override { return "CREATE GENERATOR " + QuoteName(ObjName); }
    std::string DropStatement() const override { return "DROP GENERATOR " + QuoteName(ObjName); }
};

// Passes of the two kinds, registered under the pass table's names as the
// object kinds register theirs.
void RegisterTestPasses(TPassRegistry& registry) {
    registry.Add("CreateTables", [](TCompareContext& ctx, int) {
        for (TDbObj* table : ctx.MasterObjs()->Tables().Items())
            if (!table->Exists())
                table->CreateInTarget();
    });
    // Only tables on both sides get columns added. The Counterpart test keeps ORDERS out, whose
    // columns are already part of its CREATE TABLE; CUSTOMER gets NAME.
    registry.Add("AddTableFields", [](TCompareContext& ctx, int) {
        for (TDbObj* table : ctx.MasterObjs()->Tables().Items())
            if (table->Counterpart)
                for (TDbObj* field : table->Parts())
                    if (!field->Exists())
                        field->CreateInTarget();
    });
    // Walks the target's side, where a missing Counterpart means that the master does not have the
    // object. Columns are dropped only from tables that stay; OLD_STUFF goes as a whole, so its
    // column X needs no statement of its own.
    registry.Add("DropFieldsAndTables", [](TCompareContext& ctx, int) {
        for (TDbObj* table : ctx.TargetObjs()->Tables().Items())
            if (table->Counterpart)
                for (TDbObj* field : table->Parts())
                    if (!field->Counterpart)
                        field->DropFromTarget();
        for (TDbObj* table : ctx.TargetObjs()->Tables().Items())
            if (!table->Counterpart)
                table->DropFromTarget();
    });
    registry.Add("CreateGenerators", [](TCompareContext& ctx, int) {
        for (TDbObj* generator : ctx.MasterObjs()->Generators().Items())
            if (!generator->Exists())
                generator->CreateInTarget();
    });
    registry.Add("DropGenerators", [](TCompareContext& ctx, int) {
        for (TDbObj* generator : ctx.TargetObjs()->Generators().Items())
            if (!generator->Counterpart)
                generator->DropFromTarget();
    });
}

std::vector<std::string> Column(fb::Attachment& db, const std::string& sql) {
    fb::Statement q(db);
    q.Prepare(sql);
    q.Open();
    std::vector<std::string> values;
    while (q.Fetch())
        values.push_back(q.Fields(0).AsString());
    return values;
}

// Reads the tables, their columns and the generators back from the server:
// what the live extractor will do in full.
void ReadStructure(const testsupport::ScratchDatabase& database, TDBStructure& structure) {
    fb::Attachment db;
    database.Attach(db);
    TObjs& objs = *structure.Objs();
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    objs.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    // The character set ends up in the script, where it gives the SET NAMES WIN1252 line. It is
    // set on the target's side, since that is the database the script runs on.
    objs.IBServerOptions.SetDBCharSet("WIN1252");
    objs.ConnectionOptions.DatabaseName = database.Name();
    // Views share RDB$RELATIONS with tables and are told apart by RDB$VIEW_BLR. TRIM removes the
    // blanks that pad names in the system tables, which would keep them from matching the
    // master's.
    for (const std::string& name :
         Column(db,
                "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1")) {
        auto* table = AddTo<ServerTable>(objs, name);
        // Only the name is read, so each column gets AddField's default type, INTEGER in the
        // script below. That is enough because the passes above look only at whether an object is
        // present: the master's NAME VARCHAR(40) matches a NAME read back without its type.
        for (const std::string& field : db.TableFieldNames(name))
            table->AddField(field);
    }
    for (const std::string& name :
         Column(db,
                "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE "
                "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"))
        AddTo<ServerGenerator>(objs, name);
}

// Against the database made in the test this asks for a new table ORDERS, a new column NAME and a
// new generator G_ORDERS, and, by leaving them out, for the end of OBSOLETE, OLD_STUFF and G_OLD.
void BuildMaster(TDBStructure& master) {
    TObjs& objs = *master.Objs();
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    auto* customer = AddTo<ServerTable>(objs, "CUSTOMER");
    customer->AddField("ID");
    customer->AddField("NAME", "VARCHAR(40)");
    auto* orders = AddTo<ServerTable>(objs, "ORDERS");
    orders->AddField("ID");
    orders->AddField("CUSTOMER_ID");
    AddTo<ServerGenerator>(objs, "G_ORDERS");
}

// The script as isql runs it: the connection comes from isql's command line
// and environment, so the CONNECT line (which holds the password) stays out,
// and a reconnect becomes a commit.
std::string IsqlScript(const TCustomSQLExec& exec) {
    std::string text;
    for (int i = 0; i < exec.Count(); ++i) {
        const TStatement& st = *exec.Statements(i);
        if (st.StatType == TStatType::stConnect)
            continue;
        text += st.StatType == TStatType::stReconnect ? "COMMIT;\r\n"
                                                      : comparetest::RenderStatement(st);
    }
    return text + "COMMIT;\r\n";
}

// Takes the path of a script file, not its text, and hands its first two arguments on in the
// opposite order. Output is appended, so the caller's string would collect what several runs
// print.
int RunIsql(const std::string& database, const std::string& script, std::string& output) {
    const testsupport::IsqlRun run = testsupport::RunIsql(script, database);
    output += run.output;
    return run.exitCode;
}

// exec is declared last and so destroyed first, while comparer still refers to it; this relies on
// the comparer being told when its executor goes.
struct Comparison {
    TDBComparer comparer;
    TSQLExec exec;

    // The comparer is given the addresses of both structures, so they must outlive its use of
    // them. Passes have to be registered before Compare; rows of the pass table without one are
    // skipped with a warning and do not make the result false.
    bool Run(TDBStructure& master, TDBStructure& target) {
        RegisterTestPasses(comparer.PassRegistry());
        comparer.SetDatabaseType(TDatabaseType::dbInterBase);
        comparer.SetDBStructureMaster(&master);
        comparer.SetDBStructureTarget(&target);
        exec.DatabaseType = TDatabaseType::dbInterBase;
        comparer.SetSQLExec(&exec);
        return comparer.Compare();
    }
};

TEST(CompareServer, ChangeScriptRunsAndLeavesNothingToDo) {
    testsupport::ScratchDatabase database;
    {
        // The block destroys this attachment before the structure is read and isql opens the
        // database.
        fb::Attachment db;
        database.Attach(db);
        db.ExecuteImmediate("CREATE TABLE CUSTOMER (ID INTEGER, OBSOLETE INTEGER)");
        db.ExecuteImmediate("CREATE TABLE OLD_STUFF (X INTEGER)");
        db.ExecuteImmediate("CREATE GENERATOR G_OLD");
    }
    TDBStructure master, target;
    BuildMaster(master);
    ReadStructure(database, target);

    Comparison first;
    ASSERT_TRUE(first.Run(master, target));
    const std::string script = IsqlScript(first.exec);
    // The order is that of the pass table: tables are created, then columns added, then columns
    // and tables dropped, with the generators last. The CONNECT line is absent because IsqlScript
    // leaves it out.
    EXPECT_EQ(script,
              "SET NAMES WIN1252;\r\n"
              "SET SQL DIALECT 3;\r\n"
              "SET AUTODDL ON;\r\n"
              "CREATE TABLE ORDERS (ID INTEGER, CUSTOMER_ID INTEGER);\r\n"
              "ALTER TABLE CUSTOMER ADD NAME VARCHAR(40);\r\n"
              "/* Drop: OBSOLETE (TFldData) */\r\n"
              "ALTER TABLE CUSTOMER DROP OBSOLETE;\r\n"
              "DROP TABLE OLD_STUFF;\r\n"
              "CREATE GENERATOR G_ORDERS;\r\n"
              "DROP GENERATOR G_OLD;\r\n"
              "COMMIT;\r\n");
    // The statement list keeps the connect the executor will run.
    ASSERT_EQ(first.exec.Statements(2)->StatType, TStatType::stConnect);

    const std::string file = database.FolderPath() + "/change.sql";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // isql reads it; binary mode keeps the CRLF line ends as they are.
    std::ofstream(file, std::ios::binary) << script;
    std::string output;
    ASSERT_EQ(RunIsql(database.Name(), file, output), 0) << output;

    {
        fb::Attachment db;
        database.Attach(db);
        EXPECT_EQ(Column(db,
                         "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                         "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"),
                  (std::vector<std::string>{"CUSTOMER", "ORDERS"}));
        EXPECT_EQ(db.TableFieldNames("CUSTOMER"), (std::vector<std::string>{"ID", "NAME"}));
        EXPECT_EQ(db.TableFieldNames("ORDERS"), (std::vector<std::string>{"ID", "CUSTOMER_ID"}));
        EXPECT_EQ(Column(db,
                         "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE "
                         "COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
                  std::vector<std::string>{"G_ORDERS"});
    }

    // A new master is built because the first comparison marks the objects it creates as existing.
    TDBStructure master2, changed;
    BuildMaster(master2);
    ReadStructure(database, changed);
    Comparison second;
    ASSERT_TRUE(second.Run(master2, changed));
    // The header statements are still there, so Count is not 0; what must be missing is any
    // statement that carries an operation on an object.
    for (int i = 0; i < second.exec.Count(); ++i)
        EXPECT_EQ(second.exec.Statements(i)->Operation, TDbOperation::odbUnknown)
            << comparetest::RenderStatement(*second.exec.Statements(i));
}

}  // namespace
}  // namespace dbc
