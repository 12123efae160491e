// External functions of the server's own UDF library on the test server: the
// comparer's scripts declare, drop and change them, what the server holds
// reads back as the master, and a second comparison changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbStatement.h"
#include "schema/model/DBStructure.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/DataTypes.h"
#include "tests/schema/objects/UdfFixtures.h"
#include "tests/support/InMemoryComparison.h"
#include "tests/support/IsqlScript.h"
#include "tests/support/LiveRead.h"
#include "tests/support/ScratchDatabase.h"

using namespace dbc;
using udftests::AddUdf;
using udftests::Arg;

namespace {

void Prepare(TObjs& objs) {
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    objs.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    objs.IBServerOptions.SetDBCharSet("WIN1252");
    objs.IBServerOptions.IBCompareOptions().UpdateDescriptionMode =
        TUpdateDescriptionType::udComment;
}

// The master's functions; the target lacks F_SUBSTR, keeps F_OLD and declares
// F_DIV in an older form.
void BuildUdfs(TObjs& objs, bool master) {
    udftests::AddDiv(objs, master);
    TUdfData* abs = AddUdf(objs, "F_ABS", "IB_UDF_abs");
    Arg(*abs, dtDoublePrecision);
    abs->ReturnValue->DataType = dtDoublePrecision;
    abs->ReturnValue->ByValue = true;
    abs->SetDescription(master ? "absolute value" : "");
    if (master) {
        TUdfData* substr = AddUdf(objs, "F_SUBSTR", "IB_UDF_substr");
        Arg(*substr, dtCString, 255);
        Arg(*substr, dtSmallInt);
        Arg(*substr, dtSmallInt);
        substr->ReturnValue->DataType = dtCString;
        substr->ReturnValue->CharLength = substr->ReturnValue->Length = 255;
        substr->FreeIt = true;
        TUdfData* trim = AddUdf(objs, "F_RTRIM", "IB_UDF_rtrim");
        Arg(*trim, dtCString, 80);
        Arg(*trim, dtInteger)->ByDescriptor = true;
        trim->ReturnValue->ReturnParamNo = 1;
    } else {
        TUdfData* old = AddUdf(objs, "F_OLD", "IB_UDF_pi");
        old->ReturnValue->DataType = dtDoublePrecision;
        old->ReturnValue->ByValue = true;
    }
}

void Build(TObjs& objs, bool master) {
    Prepare(objs);
    BuildUdfs(objs, master);
    udftests::AddDivUsers(objs);
}

// The change script of the structures `master` and `target` make.
template <class BuildMaster, class BuildTarget>
std::string CompareScript(const BuildMaster& master, const BuildTarget& target) {
    testsupport::InMemoryComparison c;
    master(c.Master());
    target(c.Target());
    // Firebird 3 takes descriptions through COMMENT ON only.
    c.comparer.IBServerOptions().IBCompareOptions().UpdateDescriptionMode =
        TUpdateDescriptionType::udComment;
    EXPECT_TRUE(c.Run()) << c.Errors();
    return c.Script();
}

void RunOk(const testsupport::ScratchDatabase& db, const std::string& script) {
    const auto result = testsupport::RunIsqlScript(db.Name(), script);
    ASSERT_EQ(result.ExitCode, 0) << result.Output << "\n--- script:\n" << script;
}

// Creates the functions, then what calls them: CreateDomains runs before
// DeclareUdfs, and a domain check is not linked to the function it calls.
void Create(const testsupport::ScratchDatabase& db, bool master) {
    auto udfs = [master](TObjs& objs) {
        Prepare(objs);
        BuildUdfs(objs, master);
    };
    RunOk(db, CompareScript(udfs, [](TObjs& objs) { Prepare(objs); }));
    RunOk(db, CompareScript([master](TObjs& objs) { Build(objs, master); }, udfs));
}

TEST(UdfServer, DeclaredFunctionsReadBackAsTheMaster) {
    testsupport::ScratchDatabase db("WIN1252", "udfs.fdb");
    Create(db, true);

    TDBStructure master, again;
    Build(*master.Objs(), true);
    ASSERT_EQ(testsupport::ReadLive(db.Name(), again), "");
    EXPECT_EQ(again.Objs()->UDFs().Count(), 4);
    for (TDbObj* udf : again.Objs()->UDFs().Items()) {
        TDbObj* other = master.Objs()->FindUdf(udf->ObjName);
        ASSERT_NE(other, nullptr) << udf->ObjName;
        EXPECT_EQ(udf->CreateSQL(), other->CreateSQL());
        EXPECT_EQ(udf->GetDescription(), other->GetDescription());
    }
}

// The target's F_DIV is used by a CHECK constraint, a domain check, an
// expression index, a trigger, a procedure and a view; the script drops and
// declares it and the database then reads back as one created from the
// master.
TEST(UdfServer, AChangedFunctionConvergesWithItsUsers) {
    testsupport::ScratchDatabase expected("WIN1252", "expected.fdb");
    Create(expected, true);
    testsupport::ScratchDatabase changed("WIN1252", "changed.fdb");
    Create(changed, false);
    {
        const std::string script = CompareScript([](TObjs& objs) { Build(objs, true); },
                                                 [](TObjs& objs) { Build(objs, false); });
        EXPECT_NE(script.find("DROP EXTERNAL FUNCTION F_DIV;"), std::string::npos) << script;
        EXPECT_NE(script.find("DROP EXTERNAL FUNCTION F_OLD;"), std::string::npos) << script;
        RunOk(changed, script);
    }
    EXPECT_EQ(testsupport::ExtractDdl(changed.Name()), testsupport::ExtractDdl(expected.Name()));
    // The trigger has its body back and calls the function as now declared.
    RunOk(changed, "insert into ITEMS (ID, QTY) values (1, 4);\n");
    {
        fb::Attachment a;
        changed.Attach(a);
        fb::Statement q(a);
        q.Prepare("select HALF from ITEMS");
        q.Open();
        ASSERT_TRUE(q.Fetch());
        EXPECT_EQ(q.Fields(0).AsInteger(), 2);
        // So do the procedure and the view.
        fb::Statement routine(a);
        routine.Prepare("select H from P_HALF(8)");
        routine.Open();
        ASSERT_TRUE(routine.Fetch());
        EXPECT_EQ(routine.Fields(0).AsDouble(), 4.0);
        fb::Statement view(a);
        view.Prepare("select H from V_HALF");
        view.Open();
        ASSERT_TRUE(view.Fetch());
        EXPECT_EQ(view.Fields(0).AsDouble(), 2.0);
    }

    // The functions as the server now holds them, read live, against the
    // master's: nothing.
    testsupport::InMemoryComparison again;
    TCmpObjSetType functions;
    functions.Include(TCmpObjType::coFunction);
    again.comparer.SetCompareObjects(functions);
    Build(again.Master(), true);
    ASSERT_EQ(testsupport::ReadLive(changed.Name(), again.TargetStructure()), "");
    again.comparer.IBServerOptions().IBCompareOptions().UpdateDescriptionMode =
        TUpdateDescriptionType::udComment;
    EXPECT_TRUE(again.Run()) << again.Errors();
    // The live target's header opens with a comment naming its server.
    EXPECT_EQ(again.Changes(), (std::vector<std::pair<TDbOperation, std::string>>{}))
        << again.Script();
}

}  // namespace
