/*
 * Checks the SQL written for Firebird indexes and constraints, first as single texts and then as
 * whole comparison runs. The text tests fill an object in one container and read its create and
 * drop statements. The run tests hand CompareRun one function to fill the master and one to fill
 * the target, then compare the flattened statement list. That list is matched in full, so the
 * order of the passes, their headings and their reconnects are part of what is tested.
 */
#include <gtest/gtest.h>

#include "schema/objects/CtrData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/TblData.h"
#include "tests/schema/objects/CompareRun.h"

using namespace dbc;
using kindtests::AddTo;
using kindtests::CompareRun;
using kindtests::MakeIBObjs;

namespace {

std::vector<std::string> Lines(const TSQLExec& exec) {
    std::vector<std::string> lines;
    for (int i = 0; i < exec.Count(); ++i) {
        std::string text;
        // Lines are joined with a bare \n, so a drop text that DropStatement returns with \r\n
        // shows up here with \n. Empty lines at the start add nothing, and a blank statement
        // becomes "".
        for (const auto& line : exec.Statements(i)->SQL)
            text += (text.empty() ? "" : "\n") + line;
        lines.push_back(text);
    }
    return lines;
}

// Table and segments can be set after the index is listed, because it is listed under its name.
// The container owns the index; the tests go on changing it through the returned pointer.
TIdxData* Index(TObjs& objs, const std::string& name, const std::string& table,
                const std::vector<std::string>& segments) {
    TIdxData* index = AddTo<TIdxData>(objs, name);
    index->TableName = table;
    for (const auto& segment : segments)
        index->AddSegment(segment);
    return index;
}

// Filled before it is added: an unnamed constraint is listed under its text.
TCtrData* Constraint(TObjs& objs, const std::string& name, std::uint8_t type,
                     const std::string& table, std::vector<std::string> fields,
                     const std::string& source = {}) {
    auto ctr = std::make_unique<TCtrData>(&objs);
    ctr->ObjName = name;
    // The types as the clauses below show them: 0 primary key, 1 unique, 2 foreign key, 3 check.
    ctr->SetConstraintType(type);
    ctr->TableName = table;
    ctr->Fields = std::move(fields);
    ctr->Source = source;
    // Taken before the move, which leaves ctr null. The result is null if the container refuses
    // the constraint.
    TCtrData* raw = ctr.get();
    std::unique_ptr<TDbObj> obj = std::move(ctr);
    return objs.AddObject(obj, true) ? raw : nullptr;
}

TEST(IdxData, Texts) {
    auto objs = MakeIBObjs();
    TIdxData* index = Index(*objs, "IX_A", "T", {"A", "B"});
    index->Unique = true;
    index->Descending = true;
    EXPECT_EQ(index->CreateSQL(), "CREATE UNIQUE DESC INDEX IX_A ON T(A, B)");
    // Descending turns the whole index, while a SortOrder of 2 marks one segment: B becomes "B
    // DESC" and A stays bare.
    index->Segments[1]->SortOrder = 2;
    EXPECT_EQ(index->SegmentListText(), "A, B DESC");
    TIdxData* expr = Index(*objs, "IX_U", "T", {});
    // The source brings its own parentheses, so nothing is put between it and COMPUTED BY.
    expr->Source = "(UPPER(NAME))";
    EXPECT_EQ(expr->CreateSQL(), "CREATE INDEX IX_U ON T COMPUTED BY(UPPER(NAME))");
    EXPECT_EQ(expr->DropStatement(), "/* Drop: IX_U (TIdxData) */\r\nDROP INDEX IX_U");
    EXPECT_EQ(expr->OwnerTableName(), "T");
}

TEST(IdxData, Passes) {
    CompareRun run(
        [](TObjs& m) {
            Index(m, "IX_NEW", "T", {"A"})->Active = false;
            Index(m, "IX_CHANGED", "T", {"A", "B"})->Descending = true;
            Index(m, "IX_ACTIVE", "T", {"C"})->Active = false;
        },
        [](TObjs& t) {
            Index(t, "IX_CHANGED", "T", {"A", "B"});
            Index(t, "IX_ACTIVE", "T", {"C"});
            Index(t, "IX_OLD", "T", {"D"});
        });
    // IX_NEW is switched off by a second statement, since CREATE INDEX cannot make an inactive
    // index. IX_ACTIVE differs in its active state alone and needs just an ALTER, but the
    // direction of IX_CHANGED cannot be altered, so it is dropped and created again.
    EXPECT_EQ(Lines(run.exec),
              (std::vector<std::string>{
                  "/* Drop Index... */", "RECONNECT",
                  "/* Drop: IX_OLD (TIdxData) */\nDROP INDEX IX_OLD", "", "/* Create index... */",
                  "CREATE INDEX IX_NEW ON T(A)", "ALTER INDEX IX_NEW INACTIVE", "",
                  "/* Alter index (Drop, Create)... */", "ALTER INDEX IX_ACTIVE INACTIVE",
                  "RECONNECT", "/* Drop: IX_CHANGED (TIdxData) */\nDROP INDEX IX_CHANGED",
                  "CREATE DESC INDEX IX_CHANGED ON T(A, B)", ""}));
}

TEST(CtrData, Clauses) {
    auto objs = MakeIBObjs();
    TCtrData* fk = Constraint(*objs, "FK_ORD_CUST", 2, "ORDERS", {"CUST_ID"});
    fk->RefTableName = "CUSTOMERS";
    fk->RefFields = {"ID"};
    // Rule 2 is written as CASCADE and 4 as SET NULL, with the update rule first.
    fk->DeleteRule = 2;
    fk->UpdateRule = 4;
    EXPECT_EQ(fk->CreateSQL(),
              "ALTER TABLE ORDERS ADD CONSTRAINT FK_ORD_CUST FOREIGN KEY (CUST_ID) REFERENCES "
              "CUSTOMERS (ID) ON UPDATE SET NULL ON DELETE CASCADE");
    EXPECT_EQ(fk->DropStatement(), "ALTER TABLE ORDERS DROP CONSTRAINT FK_ORD_CUST");
    EXPECT_EQ(fk->ObjType, TDbObject::dboFKey);

    TCtrData* unique = Constraint(*objs, "UQ_A", 1, "T", {"A"});
    unique->IndexName = "IX_A";
    unique->IndexDescending = true;
    EXPECT_EQ(unique->CreateSQL(),
              "ALTER TABLE T ADD CONSTRAINT UQ_A UNIQUE (A)\r\nUSING DESC INDEX IX_A");

    // Without a name the constraint is known by its text. KeyName leaves the table name unquoted,
    // while CreateSQL quotes it for its space and lower case, which takes dialect 3.
    TCtrData* pk = Constraint(*objs, "", 0, "my table", {"ID"});
    EXPECT_EQ(pk->CreateSQL(), "ALTER TABLE \"my table\" ADD PRIMARY KEY (ID)");
    EXPECT_EQ(pk->KeyName(), "ALTER TABLE my table ADD PRIMARY KEY (ID)");
    EXPECT_EQ(objs->IBServerOptions.SQLDialect, 3);
    EXPECT_EQ(pk->DisplayName(), pk->CreateSQL());
    EXPECT_EQ(pk->DropStatement(),
              "/* drop constraint: ALTER TABLE \"my table\" ADD PRIMARY KEY (ID) */\r\n"
              "/* WARNING: an unnamed primary key of my table is not dropped */");
    // The fallback name gives the drop something to name; until then it consists of comments only.
    pk->SetFallbackName("INTEG_7");
    EXPECT_EQ(pk->DropStatement(), "ALTER TABLE \"my table\" DROP CONSTRAINT INTEG_7");

    TCtrData* check = Constraint(*objs, "CHK_Q", 3, "T", {});
    check->Source = "(Q > 0)";
    EXPECT_EQ(check->CreateSQL(), "ALTER TABLE T ADD CONSTRAINT CHK_Q CHECK(Q > 0)");
}

TEST(CtrData, OldOdsWritesNoRules) {
    auto master = MakeIBObjs();
    auto target = MakeIBObjs();
    master->SetRole(1);
    target->SetRole(2);
    master->CounterpartObjs = target.get();
    // The rules depend on the counterpart's ODS version, not the master's own, because the
    // statement is meant to run on the target. Version 8 leaves them out and 12 writes them.
    target->IBServerOptions.DatabaseOptions().ODSMajorVersion = 8;
    TCtrData* fk = Constraint(*master, "FK", 2, "A", {"B"});
    fk->RefTableName = "C";
    fk->DeleteRule = 2;
    EXPECT_EQ(fk->CreateSQL(), "ALTER TABLE A ADD CONSTRAINT FK FOREIGN KEY (B) REFERENCES C");
    target->IBServerOptions.DatabaseOptions().ODSMajorVersion = 12;
    EXPECT_EQ(fk->CreateSQL(),
              "ALTER TABLE A ADD CONSTRAINT FK FOREIGN KEY (B) REFERENCES C ON DELETE CASCADE");
}

// The sides differ in the index of the primary key. The unnamed check has the same text on both
// and a fallback name on the target alone.
void KeysAndReferences(TObjs& objs, bool master) {
    TCtrData* pk = Constraint(objs, "PK_CUST", 0, "CUSTOMERS", {"ID"});
    if (master) {
        pk->IndexDescending = true;
        pk->IndexName = "IX_PK_CUST";
    }
    TCtrData* fk = Constraint(objs, "FK_ORD_CUST", 2, "ORDERS", {"CUST_ID"});
    fk->RefTableName = "CUSTOMERS";
    fk->RefFields = {"ID"};
    TCtrData* unnamed = Constraint(objs, "", 3, "ORDERS", {}, "(QTY < 1000)");
    if (!master)
        unnamed->SetFallbackName("INTEG_12");
}

TEST(CtrData, AKeyDropTakesTheForeignKeysThatReferenceIt) {
    CompareRun run([](TObjs& m) { KeysAndReferences(m, true); },
                   [](TObjs& t) { KeysAndReferences(t, false); });
    // The foreign key is equal on both sides, yet it goes first and comes back last, because the
    // server refuses to drop a key that is still referenced. The check is absent from the list: it
    // matches by its text, and its fallback name does not count as a difference.
    EXPECT_EQ(Lines(run.exec),
              (std::vector<std::string>{
                  "RECONNECT", "ALTER TABLE ORDERS DROP CONSTRAINT FK_ORD_CUST",
                  "ALTER TABLE CUSTOMERS DROP CONSTRAINT PK_CUST", "/* Create Primary Key... */",
                  "ALTER TABLE CUSTOMERS ADD CONSTRAINT PK_CUST PRIMARY KEY (ID)\nUSING DESC "
                  "INDEX IX_PK_CUST",
                  "/* Create Foreign Key... */", "RECONNECT",
                  "ALTER TABLE ORDERS ADD CONSTRAINT FK_ORD_CUST FOREIGN KEY (CUST_ID) REFERENCES "
                  "CUSTOMERS (ID)"}));
}

TEST(CtrData, ANamelessKeyIsNotDroppedButWarned) {
    CompareRun run([](TObjs&) {}, [](TObjs& t) { Constraint(t, "", 0, "T", {"ID"}); });
    EXPECT_EQ(Lines(run.exec), (std::vector<std::string>{
                                   "/* WARNING: constraint ALTER TABLE T ADD PRIMARY KEY (ID) has "
                                   "no name to drop it by; it stays */"}));
    EXPECT_EQ(run.Warnings.size(), 1u);
}

}  // namespace
