// Domains changed on the test server with data in their columns: the
// character set, the collation, the rows and the dependents stay.
#include <gtest/gtest.h>

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbStatement.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/TblData.h"
#include "tests/schema/objects/CompareRun.h"
#include "tests/support/ScratchDatabase.h"

using namespace dbc;
using kindtests::AddTo;
using kindtests::CompareRun;
using kindtests::CreateScript;

namespace {

// WIN1252 bytes: "Ação", "Évora", "Müller".
const std::vector<std::string> kRows = {"A\xE7\xE3o", "\xC9vora", "M\xFCller"};

// The one length goes to both CharLength and Length: WIN1252 stores one byte per character, so 20
// characters are also 20 bytes. An empty collation names none.
TDmnData* Domain(TObjs& objs, const std::string& name, int length, const std::string& collation) {
    TDmnData* d = AddTo<TDmnData>(objs, name);
    d->DomainType->DataType = dtVarChar;
    d->DomainType->CharLength = length;
    d->DomainType->Length = length;
    d->DomainType->CharSetName = "WIN1252";
    d->DomainType->CollationName = collation;
    return d;
}

// Both columns take their type from a domain by name alone, so the names here must match those the
// builders pass to Domain.
void People(TObjs& objs) {
    TTblData* people = AddTo<TTblData>(objs, "PEOPLE");
    TFldData* name = people->AddField("NAME");
    name->DataType = dtDomain;
    name->DomainName = "D_NAME";
    TFldData* city = people->AddField("CITY");
    city->DataType = dtDomain;
    city->DomainName = "D_CITY";
}

// The state before the change. The database character set is UTF8 while the domains use WIN1252,
// so a script that left the character set out would change how the columns store text.
void BuildTarget(TObjs& objs) {
    objs.IBServerOptions.SetDBCharSet("UTF8");
    TDmnData* name = Domain(objs, "D_NAME", 20, "PXW_INTL");
    name->DomainType->DefaultValue = "'a'";
    name->DomainType->CheckSource = " (VALUE <> '')";
    Domain(objs, "D_CITY", 20, "");
    People(objs);
}

// The wanted state. D_NAME keeps its type and differs in default, check and nullability; D_CITY
// differs only in length, 20 to 40. The rows in kRows satisfy the new check and NOT NULL, so
// existing data does not stand in the way.
void BuildMaster(TObjs& objs) {
    objs.IBServerOptions.SetDBCharSet("UTF8");
    TDmnData* name = Domain(objs, "D_NAME", 20, "PXW_INTL");
    name->DomainType->DefaultValue = "'b'";
    name->DomainType->CheckSource = " (VALUE <> 'x')";
    name->DomainType->Nullable = false;
    Domain(objs, "D_CITY", 40, "");
    People(objs);
}

// A procedure whose parameter is of the domain: it must outlive the change.
const char* kProcedure =
    "SET TERM ^;\r\n"
    "CREATE PROCEDURE CITY_OF (C D_CITY) RETURNS (R D_CITY) AS BEGIN R = C; SUSPEND; END^\r\n"
    "SET TERM ;^\r\n";

// A failed ASSERT_EQ leaves only this helper, not the test that called it, so the test goes on
// after a failed script.
void RunOk(const testsupport::ScratchDatabase& db, const std::string& script) {
    const auto result = testsupport::RunIsqlScript(db.Name(), script);
    ASSERT_EQ(result.ExitCode, 0) << result.Output << "\n--- script:\n" << script;
}

// Attaching as WIN1252 returns the names in the same bytes as kRows. The order of the result comes
// from the collation of NAME, so it also shows whether that collation is in effect.
std::vector<std::string> ReadNames(const testsupport::ScratchDatabase& db) {
    fb::Attachment att;
    db.Attach(att, "WIN1252");
    fb::Statement select(att);
    select.Prepare("SELECT NAME, CITY FROM PEOPLE ORDER BY NAME");
    select.Open();
    std::vector<std::string> names;
    while (select.Fetch()) {
        names.push_back(select.Fields(0).AsString());
        // Each row was inserted with the same value in both columns, so a difference means one
        // column's data changed.
        EXPECT_EQ(select.Fields(0).AsString(), select.Fields(1).AsString());
    }
    return names;
}

TEST(DomainServer, ChangedDomainsKeepCharsetCollationDataAndDependents) {
    testsupport::ScratchDatabase expected("UTF8", "expected.fdb");
    RunOk(expected, CreateScript(BuildMaster) + kProcedure);

    testsupport::ScratchDatabase changed("UTF8", "changed.fdb");
    RunOk(changed, CreateScript(BuildTarget) + kProcedure);
    {
        // The block ends this attachment before the script alters the domains the table uses.
        fb::Attachment att;
        changed.Attach(att, "WIN1252");
        fb::Statement insert(att);
        insert.Prepare("INSERT INTO PEOPLE (NAME, CITY) VALUES (?, ?)");
        for (const auto& row : kRows) {
            insert.SetString(0, row);
            insert.SetString(1, row);
            insert.Execute();
        }
        att.Disconnect();
    }
    const std::vector<std::string> before = ReadNames(changed);

    // The wanted model comes first and the present one second; the script leads from the second to
    // the first.
    CompareRun run(BuildMaster, BuildTarget);
    const std::string script = run.Script();
    // D_NAME has the same type in both models, so its change must not touch the type.
    EXPECT_EQ(script.find("D_NAME TYPE"), std::string::npos) << script;
    EXPECT_NE(script.find("ALTER DOMAIN D_CITY TYPE VARCHAR(40) CHARACTER SET WIN1252"),
              std::string::npos)
        << script;
    RunOk(changed, script);

    // The database altered step by step must end up with the same DDL as the one created directly
    // from the master, procedure included.
    EXPECT_EQ(testsupport::ExtractDdl(changed.Name()), testsupport::ExtractDdl(expected.Name()));
    EXPECT_EQ(ReadNames(changed), before);
    // Without this count, two empty reads would also compare as equal.
    EXPECT_EQ(before.size(), kRows.size());
    // PXW_INTL sorts the accented letters with their base letters.
    EXPECT_EQ(before, (std::vector<std::string>{kRows[0], kRows[1], kRows[2]}));
}

// Firebird 3's ALTER DOMAIN ... TYPE would drop the collation: the domain
// is widened through a temporary one and keeps it.
TEST(DomainServer, ACollatedDomainIsWidenedWithItsCollation) {
    // The inner lambda copies length because it runs after the call to build has returned.
    auto build = [](int length) {
        return [length](TObjs& objs) {
            objs.IBServerOptions.SetDBCharSet("UTF8");
            Domain(objs, "D_CODE", length, "PXW_INTL");
        };
    };
    testsupport::ScratchDatabase db("UTF8");
    RunOk(db, CreateScript(build(10)));
    CompareRun run(build(20), build(10));
    EXPECT_EQ(run.Warnings.size(), 0u);
    RunOk(db, run.Script());
    const std::string ddl = testsupport::ExtractDdl(db.Name());
    EXPECT_NE(ddl.find("CREATE DOMAIN D_CODE AS VARCHAR(20) CHARACTER SET WIN1252"),
              std::string::npos)
        << ddl;
    EXPECT_NE(ddl.find("COLLATE PXW_INTL"), std::string::npos) << ddl;
    // A name with this part left in the DDL would mean the temporary domain was not removed.
    EXPECT_EQ(ddl.find("IBC$TEMP"), std::string::npos) << ddl;
}

}  // namespace
