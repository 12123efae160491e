// The other servers' parts of the table passes, run by the real comparer
// over two structures built in memory.
#include <gtest/gtest.h>

#include "schema/objects/CtrData.h"
#include "tests/schema/objects/OtherServerComparison.h"

using namespace dbc;
using othertests::OtherServerComparison;

namespace {

// ITEMS (ID identity, then the columns in `order`, TOTAL computed) with its
// primary key, and ORDERS whose foreign key refers to it.
void ItemsAndOrders(TObjs& objs, std::vector<const char*> order) {
    TTblData& items = OtherServerComparison::Table(objs, "ITEMS");
    TFldData* id = items.AddField("ID");
    id->DataType = dtInteger;
    id->Identity = true;
    id->IdentitySeed = 1;
    id->IdentityIncrement = 1;
    id->Nullable = false;
    // VER is the row version, which the server fills itself.
    for (const std::string name : order)
        items.AddField(name)->DataType = name == "VER" ? dtTimestamp : dtInteger;
    TFldData* total = items.AddField("TOTAL");
    total->DataType = dtInteger;
    total->Source = "(QTY * PRICE)";
    TTblData& orders = OtherServerComparison::Table(objs, "ORDERS");
    orders.AddField("ITEM_ID")->DataType = dtInteger;
    auto key = [&objs](const char* name, const char* table, std::uint8_t type) {
        auto owned = std::make_unique<TCtrData>(&objs);
        TCtrData* ctr = owned.get();
        ctr->SetObjName(name);
        ctr->SetConstraintType(type);
        ctr->SetTableName(table);
        std::unique_ptr<TDbObj> base = std::move(owned);
        EXPECT_TRUE(objs.AddObject(base, true));
        return ctr;
    };
    key("PK_ITEMS", "ITEMS", 0)->Fields = {"ID"};
    TCtrData* fk = key("FK_ORDERS_ITEMS", "ORDERS", 2);
    fk->Fields = {"ITEM_ID"};
    fk->SetRefTableName("ITEMS");
    fk->RefFields = {"ID"};
}

// MSSQL makes a table whose columns changed place again, keeping its rows
// (identity values too) in a copy table, and gives it back its key and the
// foreign key on it; without the option nothing moves.
TEST(TablePassesOtherServers, MSSQLRecreatesATableForColumnPositions) {
    struct Case {
        bool UpdateColumnPosition;
        const char* Script;
    };
    const Case cases[] = {
        {false, ""},
        {true,
         "ALTER TABLE ORDERS DROP CONSTRAINT FK_ORDERS_ITEMS\r\nGO\r\n"
         "CREATE TABLE dbc$ITEMS(ID INTEGER IDENTITY (1, 1) NOT NULL,\r\n"
         "PRICE INTEGER NULL,\r\nQTY INTEGER NULL,\r\nTOTAL AS (QTY * PRICE))\r\nGO\r\n"
         "SET IDENTITY_INSERT dbc$ITEMS ON\r\nGO\r\n"
         "insert into dbc$ITEMS(ID, PRICE, QTY)\r\nselect ID, PRICE, QTY from ITEMS\r\nGO\r\n"
         "SET IDENTITY_INSERT dbc$ITEMS OFF\r\nGO\r\n"
         "DROP TABLE ITEMS\r\nGO\r\n"
         "CREATE TABLE ITEMS(ID INTEGER IDENTITY (1, 1) NOT NULL,\r\n"
         "PRICE INTEGER NULL,\r\nQTY INTEGER NULL,\r\nTOTAL AS (QTY * PRICE))\r\nGO\r\n"
         "SET IDENTITY_INSERT ITEMS ON\r\nGO\r\n"
         "insert into ITEMS(ID, PRICE, QTY)\r\nselect ID, PRICE, QTY from dbc$ITEMS\r\nGO\r\n"
         "SET IDENTITY_INSERT ITEMS OFF\r\nGO\r\n"
         "DROP TABLE dbc$ITEMS\r\nGO\r\n"
         "ALTER TABLE ITEMS ADD CONSTRAINT PK_ITEMS PRIMARY KEY (ID)\r\nGO\r\n"
         "ALTER TABLE ORDERS ADD CONSTRAINT FK_ORDERS_ITEMS FOREIGN KEY (ITEM_ID) REFERENCES "
         "ITEMS (ID)\r\nGO\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.UpdateColumnPosition);
        OtherServerComparison comparison(TDatabaseType::dbMSSQL);
        ItemsAndOrders(comparison.Master(), {"PRICE", "QTY"});
        ItemsAndOrders(comparison.Target(), {"QTY", "PRICE"});
        comparison.comparer.MSSQLServerOptions().MSSQLCompareOptions.UpdateColumnPosition =
            c.UpdateColumnPosition;
        std::vector<std::string> log;
        comparison.comparer.OnLogNextLine = [&log](TObject*, const std::string& text) {
            log.push_back(text);
        };
        ASSERT_EQ(comparison.Run(), "");
        EXPECT_EQ(comparison.Script(), c.Script);
        const bool logged = std::find(log.begin(), log.end(),
                                      "ReCreate table (upd. column position): ITEMS") != log.end();
        EXPECT_EQ(logged, c.UpdateColumnPosition);
    }
}

// The row version takes no value of its own: the copies leave it out.
TEST(TablePassesOtherServers, MSSQLRecreationCopiesNoRowVersion) {
    OtherServerComparison comparison(TDatabaseType::dbMSSQL);
    ItemsAndOrders(comparison.Master(), {"PRICE", "QTY", "VER"});
    ItemsAndOrders(comparison.Target(), {"VER", "QTY", "PRICE"});
    comparison.comparer.MSSQLServerOptions().MSSQLCompareOptions.UpdateColumnPosition = true;
    ASSERT_EQ(comparison.Run(), "");
    const std::string script = comparison.Script();
    EXPECT_NE(script.find("QTY INTEGER NULL,\r\nVER TIMESTAMP NULL,"), std::string::npos);
    for (const char* copy :
         {"insert into dbc$ITEMS(ID, PRICE, QTY)\r\nselect ID, PRICE, QTY from ITEMS\r\n",
          "insert into ITEMS(ID, PRICE, QTY)\r\nselect ID, PRICE, QTY from dbc$ITEMS\r\n"})
        EXPECT_NE(script.find(copy), std::string::npos) << copy << "\n" << script;
}

}  // namespace
