// The table data comparer's settings: defaults, the linked settings and the
// references it forgets.
#include <gtest/gtest.h>

#include <memory>

#include "schema/compare/TableDataComparer.h"
#include "schema/connect/DBCConnectionIBX.h"
#include "schema/execute/IBSQLExec.h"

using namespace dbc;

namespace {

TEST(TableDataComparer, Defaults) {
    TTableDataComparer c;
    EXPECT_FALSE(c.UpdateImmediately());
    EXPECT_TRUE(c.ScriptOptions().GenerateScript);
    EXPECT_TRUE(c.CompareBlobs);
    EXPECT_TRUE(c.IncludeBlobs);
    EXPECT_FALSE(c.TrimCharFields);
    EXPECT_TRUE(c.IgnoreComputedFields);
    EXPECT_EQ(c.AllowedOperations, (TDataCompareOperations{TDataCompareOperation::dcopInsert,
                                                           TDataCompareOperation::dcopUpdate,
                                                           TDataCompareOperation::dcopDelete}));
    EXPECT_EQ(c.ScriptFileName(), ProgramFolder() + "/Result.SQL");
    EXPECT_EQ(c.BlobFileName, ProgramFolder() + "/Result.LOB");
    EXPECT_EQ(c.DBCConnectionMaster(), nullptr);
    EXPECT_EQ(c.DBCConnectionTarget(), nullptr);
    EXPECT_EQ(c.SQLExec(), nullptr);
    EXPECT_FALSE(c.TableOptionsMaster().AllowSystemTables);
    EXPECT_EQ(c.TableOptionsMaster().Owner, &c);
    EXPECT_EQ(c.TableOptionsTarget().Owner, &c);
    // The program folder is the test program's own.
    EXPECT_EQ(ProgramFolder(), std::string(QV_BINARY_DIR) + "/tests/schema/compare");
}

TEST(TableDataComparer, LinkedSettings) {
    TTableDataComparer c;
    c.SetUpdateImmediately(true);
    EXPECT_FALSE(c.ScriptOptions().GenerateScript);
    c.SetUpdateImmediately(false);
    EXPECT_TRUE(c.ScriptOptions().GenerateScript);

    c.SetScriptFileName("/data/run/diff.sql");
    EXPECT_EQ(c.BlobFileName, "/data/run/diff.LOB");
    c.SetScriptFileName("/data/run/noext");
    EXPECT_EQ(c.BlobFileName, "/data/run/noext.LOB");

    c.SetTableNameMaster("ITEMS");
    c.SetTableNameTarget("ITEMS_OLD");
    EXPECT_EQ(c.TableOptionsMaster().TableName, "ITEMS");
    EXPECT_EQ(c.TableOptionsTarget().TableName, "ITEMS_OLD");

    TScriptOptions script;
    script.LocalSQL = true;
    c.SetScriptOptions(script);
    EXPECT_TRUE(c.ScriptOptions().LocalSQL);
    EXPECT_NE(&c.ScriptOptions(), &script);
}

// Assignment copies the table name, the published lists and five of the
// seven working lists, not AllowSystemTables.
TEST(CmpTableOptions, Assign) {
    TCmpTableOptions from;
    from.TableName = "ITEMS";
    from.SetKeyFields({"ID"});
    from.SetDataFields({"NAME", "QTY"});
    from.SetExcludeFields({"STAMP"});
    from.AllowSystemTables = true;
    for (std::size_t i = 0; i < from.InternalLists.size(); ++i)
        from.InternalLists[i] = {"L" + std::to_string(i)};

    TTableDataComparer c;
    c.SetTableOptionsTarget(from);
    const TCmpTableOptions& to = c.TableOptionsTarget();
    EXPECT_EQ(to.TableName, "ITEMS");
    EXPECT_EQ(to.KeyFields(), std::vector<std::string>{"ID"});
    EXPECT_EQ(to.DataFields(), (std::vector<std::string>{"NAME", "QTY"}));
    EXPECT_EQ(to.ExcludeFields(), std::vector<std::string>{"STAMP"});
    EXPECT_FALSE(to.AllowSystemTables);
    for (std::size_t i = 0; i < to.InternalLists.size(); ++i) {
        const bool copied = i != 3 && i != 4;
        EXPECT_EQ(to.InternalLists[i].empty(), !copied) << i;
    }
    EXPECT_EQ(to.Owner, &c);
}

// Connections and the executor are not owned: a freed one is forgotten,
// also by the side's options; one connection can serve both sides.
TEST(TableDataComparer, ForgetsWhatIsFreed) {
    TTableDataComparer c;
    auto master = std::make_unique<TDBCConnectionIBX>();
    TDBCConnectionIBX target;
    auto exec = std::make_unique<TIBSQLExec>();
    c.SetDBCConnectionMaster(master.get());
    c.SetDBCConnectionTarget(&target);
    c.SetSQLExec(exec.get());
    EXPECT_EQ(c.TableOptionsMaster().Connection, master.get());
    EXPECT_EQ(c.TableOptionsTarget().Connection, &target);

    master.reset();
    EXPECT_EQ(c.DBCConnectionMaster(), nullptr);
    EXPECT_EQ(c.TableOptionsMaster().Connection, nullptr);
    EXPECT_EQ(c.DBCConnectionTarget(), &target);
    exec.reset();
    EXPECT_EQ(c.SQLExec(), nullptr);

    c.SetDBCConnectionMaster(&target);
    EXPECT_EQ(c.DBCConnectionMaster(), &target);
    EXPECT_EQ(c.DBCConnectionTarget(), &target);
}

// The comparer may go first: it takes back its notifications, so the
// connection and executor it named outlive it, and another comparer on them
// still hears of their end.
TEST(TableDataComparer, GoesBeforeItsConnection) {
    auto connection = std::make_unique<TDBCConnectionIBX>();
    auto exec = std::make_unique<TIBSQLExec>();
    TTableDataComparer staying;
    staying.SetDBCConnectionMaster(connection.get());
    staying.SetSQLExec(exec.get());
    {
        TTableDataComparer c;
        c.SetDBCConnectionMaster(connection.get());
        c.SetDBCConnectionTarget(connection.get());
        c.SetSQLExec(exec.get());
    }
    connection.reset();
    exec.reset();
    EXPECT_EQ(staying.DBCConnectionMaster(), nullptr);
    EXPECT_EQ(staying.TableOptionsMaster().Connection, nullptr);
    EXPECT_EQ(staying.SQLExec(), nullptr);
}

}  // namespace
