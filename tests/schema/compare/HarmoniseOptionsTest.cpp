/*
 * Checks how the comparer evens out table options between two structures held in memory, with no
 * server involved. Each test picks a server type with Use, adds tables to both sides, sets options
 * on one side or both, and calls DoAfterExtract. The references kept from Table then show what was
 * copied, left alone or dropped. Options travel in both directions, so the master can change as
 * well as the target.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "schema/compare/DBComparer.h"
#include "schema/model/DBStructure.h"
#include "schema/objects/TblData.h"

namespace dbc {
namespace {

// Two structures of one server type, each with its tables, matched and
// harmonised as the comparer does after extraction.
class Harmonise : public ::testing::Test {
  protected:
    // Called first in each test, so that the types and both structures are in place before tables
    // are added.
    void Use(TDatabaseType type) {
        master.SetDatabaseType(type);
        target.SetDatabaseType(type);
        comparer.SetDatabaseType(type);
        comparer.SetDBStructureMaster(&master);
        comparer.SetDBStructureTarget(&target);
    }
    // The typed pointer is taken before AddObject gets hold of obj. The tests set options through
    // the returned reference afterwards, so it must be the very object in the list.
    TTblData& Table(TDBStructure& side, const std::string& name) {
        std::unique_ptr<TDbObj> obj = std::make_unique<TTblData>(side.Objs());
        auto* table = static_cast<TTblData*>(obj.get());
        table->SetObjName(name);
        table->AddField("ID")->DataType = dtInteger;
        EXPECT_TRUE(side.Objs()->AddObject(obj, true));
        return *table;
    }

    TDBStructure master, target;
    // Declared after the structures, so it is destroyed before the two objects it points to.
    TDBComparer comparer;
};

// Engine goes from master to target and DefaultCharset from target to master, which covers both
// directions in one run.
TEST_F(Harmonise, MySQLTableOptionsSetOnOneSideOnlyAreTakenByTheOther) {
    Use(TDatabaseType::dbMySQL);
    TTblData& m = Table(master, "T");
    TTblData& t = Table(target, "T");
    m.TableOptions.Engine = "InnoDB";
    t.TableOptions.DefaultCharset = "latin1";
    m.TableOptions.DefaultCollate = "utf8mb4_bin";
    t.TableOptions.DefaultCollate = "latin1_swedish_ci";
    comparer.DoAfterExtract();
    EXPECT_EQ(t.TableOptions.Engine, "InnoDB");
    EXPECT_EQ(m.TableOptions.DefaultCharset, "latin1");
    // Set on both sides: a real difference, left for the passes.
    EXPECT_EQ(m.TableOptions.DefaultCollate, "utf8mb4_bin");
    EXPECT_EQ(t.TableOptions.DefaultCollate, "latin1_swedish_ci");
}

TEST_F(Harmonise, OracleMasterTakesTheTargetsSchemaAndItsStorageIsHarmonised) {
    Use(TDatabaseType::dbOracle);
    target.Objs()->ConnectionOptions.HostName = "db.local";
    target.Objs()->ConnectionOptions.DatabaseName = "SALES";
    TTblData& m = Table(master, "T");
    // Has no partner in the target, so it shows that the schema is given to unmatched master
    // tables too.
    Table(master, "ONLY_MASTER");
    TTblData& t = Table(target, "T");
    m.TableSpace.PctFree = 10;
    t.TableSpace.PctUsed = 40;
    m.TableSpace.Storage = "STORAGE (INITIAL 64K)";
    t.TableSpace.StorageExtra = "LOGGING";
    comparer.DoAfterExtract();
    EXPECT_EQ(m.GetSchemaName(), "SALES");
    // The lookup key now carries the schema, while the object's own name stays without it.
    EXPECT_EQ(master.Objs()->FindTable("SALES.ONLY_MASTER")->ObjName, "ONLY_MASTER");
    // PctUsed was set on the target only and PctFree on the master only; each must reach the other
    // side.
    EXPECT_EQ(m.TableSpace.PctUsed, 40);
    EXPECT_EQ(t.TableSpace.PctFree, 10);
    // Both sides write the same storage clause; an extra text only one side
    // has is dropped.
    EXPECT_EQ(t.TableSpace.Storage, "STORAGE (INITIAL 64K)");
    EXPECT_EQ(m.TableSpace.Storage, t.TableSpace.Storage);
    EXPECT_EQ(t.TableSpace.StorageExtra, "");
}

}  // namespace
}  // namespace dbc
