// Package scripts on the real server: a package whose header gains a
// function and whose body changes is rewritten, and the new function runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbStatement.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/PkgData.h"
#include "tests/schema/objects/TrgGntPkgContext.h"
#include "tests/support/IsqlScript.h"
#include "tests/support/LiveRead.h"
#include "tests/support/ScratchDatabase.h"

namespace dbc {
namespace {

using trggntpkg::TestComparer;

// Lists a package with the given header and body; the container takes over ownership.
void AddPackage(TObjs& objs, const std::string& name, const std::string& header,
                const std::string& body) {
    auto package = std::make_unique<TPkgData>(&objs);
    package->ObjName = name;
    package->Header = header;
    package->Source = body;
    std::unique_ptr<TDbObj> obj = std::move(package);
    objs.AddObject(obj, true);
}

// The structure wanted, set against the fixture: PK gains G and its F returns 2 instead of 1,
// BODY_ONLY_CHANGES keeps its header and returns 20 instead of 10, and "Pk new" is added. OLD_PK
// is left out, so the comparison has to drop it.
void BuildMaster(TObjs& master) {
    AddPackage(master, "PK",
               "BEGIN\r\n  FUNCTION F RETURNS INTEGER;\r\n  FUNCTION G RETURNS INTEGER;\r\nEND",
               "BEGIN\r\n  FUNCTION F RETURNS INTEGER AS BEGIN RETURN 2; END\r\n"
               "  FUNCTION G RETURNS INTEGER AS BEGIN RETURN F() + 1; END\r\nEND");
    AddPackage(master, "BODY_ONLY_CHANGES", "BEGIN\r\n  PROCEDURE P RETURNS (N INTEGER);\r\nEND",
               "BEGIN\r\n  PROCEDURE P RETURNS (N INTEGER) AS BEGIN N = 20; SUSPEND; END\r\nEND");
    AddPackage(master, "Pk new", "BEGIN\r\n  FUNCTION H RETURNS INTEGER;\r\nEND",
               "BEGIN\r\n  FUNCTION H RETURNS INTEGER AS BEGIN RETURN 7; END\r\nEND");
}

// The state of the database before the comparison. The terminator is switched to ^ because the
// package and procedure texts contain semicolons. Q calls PK.F, so PK has a dependent procedure
// while it is being rewritten.
const char* Fixture =
    "SET TERM ^ ;\n"
    "CREATE PACKAGE PK AS BEGIN\n  FUNCTION F RETURNS INTEGER;\nEND^\n"
    "CREATE PACKAGE BODY PK AS BEGIN\n"
    "  FUNCTION F RETURNS INTEGER AS BEGIN RETURN 1; END\nEND^\n"
    "CREATE PACKAGE BODY_ONLY_CHANGES AS BEGIN\n  PROCEDURE P RETURNS (N INTEGER);\nEND^\n"
    "CREATE PACKAGE BODY BODY_ONLY_CHANGES AS BEGIN\n"
    "  PROCEDURE P RETURNS (N INTEGER) AS BEGIN N = 10; SUSPEND; END\nEND^\n"
    "CREATE PACKAGE OLD_PK AS BEGIN\n  FUNCTION X RETURNS INTEGER;\nEND^\n"
    "CREATE PROCEDURE Q RETURNS (N INTEGER) AS BEGIN N = PK.F(); SUSPEND; END^\n"
    "SET TERM ; ^\n"
    "COMMIT;\n";

// Returns the first column of the first row. It uses EXPECT_TRUE because the ASSERT macros of
// GoogleTest return without a value and cannot be used in a function that returns int.
int SelectInt(fb::Attachment& a, const std::string& sql) {
    fb::Statement q(a);
    q.Prepare(sql);
    q.Open();
    EXPECT_TRUE(q.Fetch()) << sql;
    return q.Fields(0).AsInteger();
}

TEST(PkgServerTest, ChangedPackageIsRewrittenAndRuns) {
    testsupport::ScratchDatabase db;
    const auto fixture = testsupport::RunIsqlScript(db.Name(), Fixture);
    ASSERT_EQ(fixture.ExitCode, 0) << fixture.Output;

    TestComparer c;
    ASSERT_EQ(testsupport::ReadLive(db.Name(), c.TargetStructure()), "");
    // PK, BODY_ONLY_CHANGES and OLD_PK from the fixture; this shows that the read found them
    // before anything is compared.
    ASSERT_EQ(c.Target.Packages().Count(), 3u);
    BuildMaster(c.Master);
    c.Prepare();
    DropPackages(c);
    AlterPackages(c);
    CreatePackages(c);
    const std::string script = c.IsqlScript();
    const auto run = testsupport::RunIsqlScript(db.Name(), script);
    ASSERT_EQ(run.ExitCode, 0) << run.Output << "\n" << script;

    {
        // The block ends the attachment before the database is read a second time.
        fb::Attachment a;
        db.Attach(a);
        // G returns F() + 1, so 3 proves that the new F, which returns 2, and the new G are both
        // in place.
        EXPECT_EQ(SelectInt(a, "SELECT PK.G() FROM RDB$DATABASE"), 3);
        // Q itself was not touched; it gives 2 because the PK.F it calls has changed.
        EXPECT_EQ(SelectInt(a, "SELECT N FROM Q"), 2);
        EXPECT_EQ(SelectInt(a, "SELECT N FROM BODY_ONLY_CHANGES.P"), 20);
        EXPECT_EQ(SelectInt(a, "SELECT \"Pk new\".H() FROM RDB$DATABASE"), 7);
        EXPECT_EQ(SelectInt(a,
                            "SELECT COUNT(*) FROM RDB$PACKAGES WHERE RDB$PACKAGE_NAME = "
                            "'OLD_PK'"),
                  0);
    }

    // Reads the updated database into a new comparer and compares it with the same master. No
    // statement may be left, which shows that the server's stored texts match those the script was
    // made from.
    TestComparer again;
    ASSERT_EQ(testsupport::ReadLive(db.Name(), again.TargetStructure()), "");
    BuildMaster(again.Master);
    again.Prepare();
    DropPackages(again);
    AlterPackages(again);
    CreatePackages(again);
    EXPECT_EQ(again.Exec.Count(), 0) << again.IsqlScript();
}

// A routine body restored between the header pass and the package passes
// may call a function that only the new header declares.
TEST(PkgServerTest, HeaderComesBeforeTheRoutinesThatCallIt) {
    testsupport::ScratchDatabase db;
    const auto fixture = testsupport::RunIsqlScript(db.Name(), Fixture);
    ASSERT_EQ(fixture.ExitCode, 0) << fixture.Output;

    TestComparer c;
    ASSERT_EQ(testsupport::ReadLive(db.Name(), c.TargetStructure()), "");
    BuildMaster(c.Master);
    c.Prepare();
    // Must run before the statement below: PK.G and "Pk new".H are not declared in the database
    // until these headers are written.
    CreatePackageHeaders(c);
    // What the procedure alteration would write here.
    c.Exec.AddStatement(
        "ALTER PROCEDURE Q RETURNS (N INTEGER) AS BEGIN N = PK.G() + "
        "\"Pk new\".H(); SUSPEND; END",
        TStatType::stProcedure, "Q", TDbObject::dboProcedure, TDbOperation::odbAlter);
    // The bodies follow only now, after Q has been compiled against the headers alone.
    DropPackages(c);
    AlterPackages(c);
    CreatePackages(c);
    const std::string script = c.IsqlScript();
    const auto run = testsupport::RunIsqlScript(db.Name(), script);
    ASSERT_EQ(run.ExitCode, 0) << run.Output << "\n" << script;

    fb::Attachment a;
    db.Attach(a);
    // PK.G() gives 3 and "Pk new".H() gives 7, together 10. The call succeeds only if the later
    // passes have supplied both bodies.
    EXPECT_EQ(SelectInt(a, "SELECT N FROM Q"), 10);
}

}  // namespace
}  // namespace dbc
