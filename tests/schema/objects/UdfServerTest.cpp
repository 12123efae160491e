// External functions of the server's own UDF library on the test server: the
// comparer's scripts declare, drop and change them, what the server holds
// reads back as the master, and a second comparison changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbStatement.h"
#include "schema/compare/DBComparer.h"
#include "schema/execute/IBSQLExec.h"
#include "schema/model/DBStructure.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/DataTypes.h"
#include "tests/schema/objects/UdfFixtures.h"
#include "tests/support/IsqlScript.h"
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
    abs->Description = master ? "absolute value" : "";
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

// The change script as the Firebird executor renders it.
std::string Compare(TDBStructure& master, TDBStructure& target, TIBSQLExec& exec) {
    TDBComparer comparer;
    comparer.SetDatabaseType(TDatabaseType::dbInterBase);
    comparer.SetDBStructureMaster(&master);
    comparer.SetDBStructureTarget(&target);
    // Firebird 3 takes descriptions through COMMENT ON only.
    comparer.IBServerOptions().IBCompareOptions().UpdateDescriptionMode =
        TUpdateDescriptionType::udComment;
    exec.DatabaseType = TDatabaseType::dbInterBase;
    comparer.SetSQLExec(&exec);
    EXPECT_TRUE(comparer.Compare());
    std::vector<std::string> lines;
    exec.GetScript(lines, false);
    // isql cannot reconnect: the commit the reconnect stands for does.
    for (std::string& line : lines)
        if (line == "RECONNECT;")
            line = "COMMIT;";
    return LinesToText(lines);
}

void RunOk(const testsupport::ScratchDatabase& db, const std::string& script) {
    const auto result = testsupport::RunIsqlScript(db.Name(), script);
    ASSERT_EQ(result.ExitCode, 0) << result.Output << "\n--- script:\n" << script;
}

// Creates the functions, then what calls them: CreateDomains runs before
// DeclareUdfs, and a domain check is not linked to the function it calls.
void Create(const testsupport::ScratchDatabase& db, bool master) {
    {
        TDBStructure from, empty;
        Prepare(*from.Objs());
        BuildUdfs(*from.Objs(), master);
        Prepare(*empty.Objs());
        TIBSQLExec exec;
        RunOk(db, Compare(from, empty, exec));
    }
    TDBStructure from, declared;
    Build(*from.Objs(), master);
    Prepare(*declared.Objs());
    BuildUdfs(*declared.Objs(), master);
    TIBSQLExec exec;
    RunOk(db, Compare(from, declared, exec));
}

// Reads the legacy external functions of a database into `objs` (external
// engine functions and PSQL functions are not legacy ones).
void ReadUdfs(const testsupport::ScratchDatabase& db, TObjs& objs) {
    fb::Attachment a;
    db.Attach(a);
    fb::Statement functions(a);
    functions.Prepare(
        "select trim(RDB$FUNCTION_NAME), trim(RDB$MODULE_NAME), trim(RDB$ENTRYPOINT), "
        "RDB$RETURN_ARGUMENT, RDB$DESCRIPTION from RDB$FUNCTIONS "
        "where RDB$LEGACY_FLAG = 1 order by 1");
    functions.Open();
    while (functions.Fetch()) {
        TUdfData* udf =
            AddUdf(objs, functions.Fields(0).AsString(), functions.Fields(2).AsString());
        udf->ModuleName = functions.Fields(1).AsString();
        udf->Description = functions.Fields(4).AsString();
        const int returnArgument = functions.Fields(3).AsInteger();
        fb::Statement args(a);
        args.Prepare(
            "select RDB$ARGUMENT_POSITION, RDB$MECHANISM, RDB$FIELD_TYPE, "
            "coalesce(RDB$CHARACTER_LENGTH, RDB$FIELD_LENGTH) from RDB$FUNCTION_ARGUMENTS "
            "where RDB$FUNCTION_NAME = ? order by 1");
        args.SetString(0, udf->ObjName);
        args.Open();
        while (args.Fetch()) {
            const int position = args.Fields(0).AsInteger();
            const int mechanism = args.Fields(1).AsInteger();
            TFldData* field = position == returnArgument && position == 0 ? udf->ReturnValue.get()
                                                                          : udf->AddParam();
            field->DataType = TypeFromIBFieldType(args.Fields(2).AsInteger(), 3);
            if (IsIBCharType(field->DataType))
                field->CharLength = field->Length = args.Fields(3).AsInteger();
            field->ByValue = (mechanism == 0 || mechanism == -0) && position == 0;
            field->ByDescriptor = mechanism == 2 || mechanism == -2;
            if (position == 0)
                udf->FreeIt = mechanism < 0;
        }
        if (returnArgument != 0)
            udf->ReturnValue->ReturnParamNo = returnArgument;
    }
}

TEST(UdfServer, DeclaredFunctionsReadBackAsTheMaster) {
    testsupport::ScratchDatabase db("WIN1252", "udfs.fdb");
    Create(db, true);

    TDBStructure master, again;
    Build(*master.Objs(), true);
    Prepare(*again.Objs());
    ReadUdfs(db, *again.Objs());
    EXPECT_EQ(again.Objs()->UDFs().Count(), 4);
    for (TDbObj* udf : again.Objs()->UDFs().Items()) {
        TDbObj* other = master.Objs()->FindUdf(udf->ObjName);
        ASSERT_NE(other, nullptr) << udf->ObjName;
        EXPECT_EQ(udf->CreateSQL(), other->CreateSQL());
        EXPECT_EQ(udf->Description, other->Description);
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
        TDBStructure master, target;
        Build(*master.Objs(), true);
        Build(*target.Objs(), false);
        TIBSQLExec exec;
        const std::string script = Compare(master, target, exec);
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

    // The functions as the server now holds them against the master: nothing.
    TDBStructure master, again;
    Build(*master.Objs(), true);
    Prepare(*again.Objs());
    ReadUdfs(changed, *again.Objs());
    udftests::AddDivUsers(*again.Objs());
    TIBSQLExec exec;
    Compare(master, again, exec);
    for (int i = 0; i < exec.Count(); ++i)
        EXPECT_EQ(exec.Statements(i)->Operation, TDbOperation::odbUnknown)
            << exec.Statements(i)->SQL.front();
}

}  // namespace
