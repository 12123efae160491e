// Keys, references, checks and indices changed on the test server: the
// changed database reads back equal to one created from the master.
#include <gtest/gtest.h>

#include "schema/objects/CtrData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/TblData.h"
#include "tests/schema/objects/CompareRun.h"
#include "tests/support/ScratchDatabase.h"

using namespace dbc;
using kindtests::AddTo;
using kindtests::CompareRun;
using kindtests::CreateScript;

namespace {

// Makes a table of INTEGER columns. ID and CODE are NOT NULL because the primary keys and the
// unique constraint are built on them; the other columns accept NULL.
void Table(TObjs& objs, const std::string& name, const std::vector<std::string>& fields) {
    TTblData* table = AddTo<TTblData>(objs, name);
    for (const auto& field : fields) {
        TFldData* f = table->AddField(field);
        f->DataType = dtInteger;
        f->Nullable = field != "ID" && field != "CODE";
    }
}

// Returns a pointer that the structure owns, or null if it refuses the object. The fill callback
// runs before the constraint is added, so its settings are in place when it is listed.
TCtrData* Constraint(TObjs& objs, const std::string& name, std::uint8_t type,
                     const std::string& table, std::vector<std::string> fields,
                     const std::function<void(TCtrData&)>& fill = {}) {
    auto ctr = std::make_unique<TCtrData>(&objs);
    ctr->ObjName = name;
    ctr->SetConstraintType(type);
    ctr->TableName = table;
    ctr->Fields = std::move(fields);
    if (fill)
        fill(*ctr);
    // The raw pointer is taken before the move, after which ctr is empty.
    TCtrData* raw = ctr.get();
    std::unique_ptr<TDbObj> obj = std::move(ctr);
    return objs.AddObject(obj, true) ? raw : nullptr;
}

// The rule codes can be read from the script expected below: 2 gives CASCADE and 4 gives SET NULL.
// References here go to a single ID column.
void References(TCtrData& fk, const std::string& table, std::uint8_t deleteRule) {
    fk.RefTableName = table;
    fk.RefFields = {"ID"};
    fk.DeleteRule = deleteRule;
}

void Build(TObjs& objs, bool master) {
    Table(objs, "CUSTOMERS", {"ID", "CODE", "RATING"});
    Table(objs, "ORDERS", {"ID", "CUSTOMER_ID", "QTY"});
    Table(objs, "LINES", {"ID", "ORDER_ID"});
    // The key changes its index: it is dropped and made again, and with it
    // the foreign key that references it.
    Constraint(objs, "PK_CUSTOMERS", 0, "CUSTOMERS", {"ID"}, [master](TCtrData& c) {
        if (master) {
            c.IndexName = "IX_CUSTOMERS_ID";
            c.IndexDescending = true;
        }
    });
    Constraint(objs, "PK_ORDERS", 0, "ORDERS", {"ID"});
    // The constraint has no name of its own on either side. Only the target gets a fallback name,
    // and that must neither count as a difference nor reach the script.
    Constraint(objs, "", 0, "LINES", {"ID"}, [master](TCtrData& c) {
        if (!master)
            c.SetFallbackName("INTEG_1");  // as the live database names it
    });
    // This foreign key is the same on both sides. It still has to be dropped and made again,
    // because the server refuses to drop PK_CUSTOMERS while a key refers to it.
    Constraint(objs, "FK_ORDERS_CUSTOMER", 2, "ORDERS", {"CUSTOMER_ID"}, [](TCtrData& c) {
        References(c, "CUSTOMERS", 2);
        c.UpdateRule = 2;
    });
    // Only the delete rule differs, CASCADE in the target and SET NULL in the master. ORDER_ID is
    // nullable, so the new rule can be carried out.
    Constraint(objs, "FK_LINES_ORDER", 2, "LINES", {"ORDER_ID"},
               [master](TCtrData& c) { References(c, "ORDERS", master ? 4 : 2); });
    Constraint(objs, "CHK_QTY", 3, "ORDERS", {},
               [master](TCtrData& c) { c.Source = master ? "(QTY >= 0)" : "(QTY > 0)"; });
    if (master)
        Constraint(objs, "UQ_CUSTOMERS_CODE", 1, "CUSTOMERS", {"CODE"});
    TIdxData* rating = AddTo<TIdxData>(objs, "IX_RATING");
    rating->TableName = "CUSTOMERS";
    rating->AddSegment("RATING");
    rating->Descending = master;
    // An index on an expression: it has a source and no segments. Only its active state differs,
    // so the script is expected to switch it off with ALTER INDEX.
    TIdxData* qty = AddTo<TIdxData>(objs, "IX_QTY");
    qty->TableName = "ORDERS";
    qty->Source = "(QTY * 2)";
    qty->Active = !master;
    if (!master) {
        TIdxData* old = AddTo<TIdxData>(objs, "IX_OLD");
        old->TableName = "LINES";
        old->AddSegment("ORDER_ID");
    } else {
        // An index that is new and inactive at once needs two steps, since it is created active
        // and then made INACTIVE.
        TIdxData* idle = AddTo<TIdxData>(objs, "IX_IDLE");
        idle->TableName = "LINES";
        idle->AddSegment("ID");
        idle->Active = false;
    }
}

void RunOk(const testsupport::ScratchDatabase& db, const std::string& script) {
    const auto result = testsupport::RunIsqlScript(db.Name(), script);
    ASSERT_EQ(result.ExitCode, 0) << result.Output << "\n--- script:\n" << script;
}

TEST(ConstraintServer, ChangedKeysChecksAndIndicesReadBackEqualToTheMaster) {
    auto master = [](TObjs& objs) { Build(objs, true); };
    auto target = [](TObjs& objs) { Build(objs, false); };
    testsupport::ScratchDatabase expected("WIN1252", "expected.fdb");
    RunOk(expected, CreateScript(master));
    testsupport::ScratchDatabase changed("WIN1252", "changed.fdb");
    RunOk(changed, CreateScript(target));
    // Rows are present when the change script runs, so keys and checks are made again over real
    // data. Parents are inserted before children, and QTY 5 satisfies both the old check, > 0, and
    // the new one, >= 0.
    RunOk(changed,
          "INSERT INTO CUSTOMERS (ID, CODE) VALUES (1, 10);\r\n"
          "INSERT INTO ORDERS (ID, CUSTOMER_ID, QTY) VALUES (1, 1, 5);\r\n"
          "INSERT INTO LINES (ID, ORDER_ID) VALUES (1, 1);\r\n");

    CompareRun run(master, target);
    const std::string script = run.Script();
    // The fragments are only looked for, not put in order. That the order works is shown by
    // running the script, as a key dropped too early would make it fail.
    for (const char* fragment :
         {"ALTER TABLE ORDERS DROP CONSTRAINT FK_ORDERS_CUSTOMER",
          "ALTER TABLE CUSTOMERS DROP CONSTRAINT PK_CUSTOMERS",
          "ALTER TABLE LINES DROP CONSTRAINT FK_LINES_ORDER",
          "ALTER TABLE ORDERS DROP CONSTRAINT CHK_QTY", "DROP INDEX IX_OLD",
          "PRIMARY KEY (ID)\r\nUSING DESC INDEX IX_CUSTOMERS_ID",
          "ADD CONSTRAINT UQ_CUSTOMERS_CODE UNIQUE (CODE)",
          "REFERENCES ORDERS (ID) ON DELETE SET NULL", "ON UPDATE CASCADE ON DELETE CASCADE",
          "CHECK(QTY >= 0)", "ALTER INDEX IX_QTY INACTIVE", "ALTER INDEX IX_IDLE INACTIVE"})
        EXPECT_NE(script.find(fragment), std::string::npos) << fragment << "\n" << script;
    EXPECT_EQ(script.find("INTEG_1"), std::string::npos) << script;
    RunOk(changed, script);
    EXPECT_EQ(testsupport::ExtractDdl(changed.Name()), testsupport::ExtractDdl(expected.Name()));

    // CompareRun has taken the header and the closing reconnects away, so equal sides have to
    // leave no statement at all.
    CompareRun again(master, master);
    EXPECT_EQ(again.exec.Count(), 0) << again.Script();
}

}  // namespace
