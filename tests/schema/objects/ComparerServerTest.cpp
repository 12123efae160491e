// The kinds' passes driven by the comparer itself: the change script runs on
// the test server, the database reads back equal to one created from the
// master, and a second comparison changes nothing.
#include <gtest/gtest.h>

#include "schema/objects/CtrData.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/ExcData.h"
#include "schema/objects/GnrData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/TblData.h"
#include "tests/schema/objects/IBObjs.h"
#include "tests/support/InMemoryComparison.h"
#include "tests/support/IsqlScript.h"
#include "tests/support/ScratchDatabase.h"

using namespace dbc;
using kindtests::AddTo;

namespace {

// Both sides need the same server type, version and character set, so that the only differences
// found are those Build makes. WIN1252 is also what the scratch databases are created with, and it
// appears in the expected ALTER DOMAIN.
void Prepare(TObjs& objs) {
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    objs.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    objs.IBServerOptions.SetDBCharSet("WIN1252");
}

// The length goes into both length fields. They can be equal because WIN1252 uses one byte per
// character.
TFldData* Field(TTblData& table, const std::string& name, std::uint8_t type, int length = 0) {
    TFldData* field = table.AddField(name);
    field->DataType = type;
    field->CharLength = length;
    field->Length = length;
    return field;
}

// Builds either side of the same small schema. With master false, the domain is shorter and has no
// default, OLD stands in place of PRICE, the index is not unique, and the generator and the
// exception's message differ. One run therefore has to create, alter and drop.
void Build(TObjs& objs, bool master) {
    Prepare(objs);
    TDmnData* code = AddTo<TDmnData>(objs, "D_CODE");
    code->DomainType->DataType = dtVarChar;
    code->DomainType->CharLength = master ? 20 : 10;
    code->DomainType->Length = code->DomainType->CharLength;
    code->DomainType->DefaultValue = master ? "'-'" : "";

    TTblData* items = AddTo<TTblData>(objs, "ITEMS");
    Field(*items, "ID", dtInteger)->Nullable = false;
    // CODE takes its type from D_CODE, so altering the domain reaches a column in use that is also
    // indexed.
    TFldData* itemCode = Field(*items, "CODE", dtDomain);
    itemCode->DomainName = "D_CODE";
    if (master)
        Field(*items, "PRICE", dtNumeric)->Precision = 15;
    else
        Field(*items, "OLD", dtInteger);

    // The constraint is filled before it is added, and ownership passes through a pointer to the
    // base type, which is what AddObject takes.
    auto pk = std::make_unique<TCtrData>(&objs);
    pk->ObjName = "PK_ITEMS";
    pk->SetConstraintType(0);
    pk->TableName = "ITEMS";
    pk->Fields = {"ID"};
    std::unique_ptr<TDbObj> obj = std::move(pk);
    objs.AddObject(obj, true);

    TIdxData* index = AddTo<TIdxData>(objs, "IX_ITEMS_CODE");
    index->TableName = "ITEMS";
    index->AddSegment("CODE");
    index->Unique = master;

    AddTo<TGnrData>(objs, master ? "G_ITEMS" : "G_OLD");
    AddTo<TExcData>(objs, "E_ITEM")->Message = master ? "Item missing" : "No item";
}

// ASSERT_EQ leaves only this helper, not the test that called it. After a failed script the test
// goes on, and later checks may fail as a consequence.
void RunOk(const testsupport::ScratchDatabase& db, const std::string& script) {
    const auto result = testsupport::RunIsqlScript(db.Name(), script);
    ASSERT_EQ(result.ExitCode, 0) << result.Output << "\n--- script:\n" << script;
}

// The target is left empty, so the resulting script creates the whole structure.
std::string CreateScript(bool master) {
    testsupport::InMemoryComparison c;
    Build(c.Master(), master);
    EXPECT_TRUE(c.Run()) << c.Errors();
    return c.IsqlScript();
}

TEST(ComparerServer, TheComparerRunsTheKindsPasses) {
    testsupport::ScratchDatabase expected("WIN1252", "expected.fdb");
    RunOk(expected, CreateScript(true));
    testsupport::ScratchDatabase changed("WIN1252", "changed.fdb");
    RunOk(changed, CreateScript(false));

    {
        // The databases are not read for this comparison: both structures are built in memory
        // again, and the target matches what CreateScript(false) put into the changed database.
        testsupport::InMemoryComparison c;
        Build(c.Master(), true);
        Build(c.Target(), false);
        EXPECT_TRUE(c.Run()) << c.Errors();
        const std::string script = c.IsqlScript();
        EXPECT_NE(script.find("ALTER DOMAIN D_CODE TYPE VARCHAR(20) CHARACTER SET WIN1252"),
                  std::string::npos)
            << script;
        RunOk(changed, script);
    }
    EXPECT_EQ(testsupport::ExtractDdl(changed.Name()), testsupport::ExtractDdl(expected.Name()));

    testsupport::InMemoryComparison again;
    Build(again.Master(), true);
    Build(again.Target(), true);
    EXPECT_TRUE(again.Run()) << again.Errors();
    // The whole script is kept here, so statements may remain even when nothing differs. What
    // counts is that none of them carries an operation on an object.
    for (int i = 0; i < again.exec.Count(); ++i)
        EXPECT_EQ(again.exec.Statements(i)->Operation, TDbOperation::odbUnknown)
            << again.exec.Statements(i)->SQL.front();
}

}  // namespace
