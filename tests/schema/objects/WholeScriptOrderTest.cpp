// The whole-structure script of a Firebird structure runs as it is written:
// what a view or routine uses comes first, and an inactive index stays
// inactive.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "schema/objects/IdxData.h"
#include "schema/objects/PkgData.h"
#include "tests/schema/objects/IBObjs.h"
#include "tests/schema/objects/RoutineBuild.h"

using namespace dbc;
using namespace routinetests;
using kindtests::MakeIBObjs;

namespace {

std::vector<std::string> Script(TObjs& objs) {
    std::vector<std::string> lines;
    objs.WriteScript(lines);
    return lines;
}

// The position of the first line that begins with `head`; -1 when none.
long At(const std::vector<std::string>& lines, const std::string& head) {
    const auto found = std::find_if(lines.begin(), lines.end(), [&head](const std::string& line) {
        return line.starts_with(head);
    });
    return found == lines.end() ? -1 : found - lines.begin();
}

TEST(WholeScriptOrder, AViewFollowsTheViewItUses) {
    auto objs = MakeIBObjs();
    TViwData* a = View(*objs, "A_TOTALS", "SELECT X FROM Z_BASE");
    TViwData* z = View(*objs, "Z_BASE", "SELECT 1 AS X FROM RDB$DATABASE");
    objs->LinkDependency(a, z, {}, 0, 0);
    const auto lines = Script(*objs);
    ASSERT_NE(At(lines, "CREATE VIEW Z_BASE"), -1);
    EXPECT_LT(At(lines, "CREATE VIEW Z_BASE"), At(lines, "CREATE VIEW A_TOTALS"));
}

// A routine that a view selects from is created empty before the views and
// gets its body with the other routines; a routine calls one written
// before it.
TEST(WholeScriptOrder, ARoutineAViewUsesIsCreatedEmptyFirst) {
    auto objs = MakeIBObjs();
    TPrcData* list = Routine(*objs, "A_LIST", "BEGIN\r\n  X = 1;\r\n  SUSPEND;\r\nEND");
    Typed(list->AddOutputParam("X"), dtInteger);
    TPrcData* caller = Routine(*objs, "B_CALLER", "BEGIN\r\n  EXECUTE PROCEDURE C_CALLED;\r\nEND");
    TPrcData* called = Routine(*objs, "C_CALLED", "BEGIN\r\n  EXIT;\r\nEND");
    TViwData* view = View(*objs, "V_LIST", "SELECT X FROM A_LIST");
    objs->LinkDependency(view, list, {}, 0, 0);
    objs->LinkDependency(caller, called, {}, 0, 0);
    const auto lines = Script(*objs);
    const long empty = At(lines, "CREATE PROCEDURE A_LIST RETURNS(X INTEGER)\r\n AS\r\n BEGIN");
    ASSERT_NE(empty, -1);
    EXPECT_LT(empty, At(lines, "CREATE VIEW V_LIST"));
    EXPECT_LT(At(lines, "CREATE VIEW V_LIST"), At(lines, "ALTER PROCEDURE A_LIST"));
    EXPECT_EQ(At(lines, "CREATE PROCEDURE A_LIST RETURNS(X INTEGER)\r\n AS\r\nBEGIN"), -1);
    EXPECT_LT(At(lines, "CREATE PROCEDURE C_CALLED"), At(lines, "CREATE PROCEDURE B_CALLER"));
    // Only the first routine needs the empty form.
    EXPECT_EQ(At(lines, "ALTER PROCEDURE B_CALLER"), -1);
}

// Routines that call each other: one of them is created empty first.
TEST(WholeScriptOrder, RoutinesCallingEachOtherStartEmpty) {
    auto objs = MakeIBObjs();
    TPrcData* ping = Routine(*objs, "PING", "BEGIN\r\n  EXECUTE PROCEDURE PONG;\r\nEND");
    TPrcData* pong = Routine(*objs, "PONG", "BEGIN\r\n  EXECUTE PROCEDURE PING;\r\nEND");
    objs->LinkDependency(ping, pong, {}, 0, 0);
    objs->LinkDependency(pong, ping, {}, 0, 0);
    const auto lines = Script(*objs);
    EXPECT_NE(At(lines, "CREATE PROCEDURE PING AS\r\n BEGIN EXIT; END"), -1);
    EXPECT_LT(At(lines, "CREATE PROCEDURE PONG AS\r\nBEGIN"), At(lines, "ALTER PROCEDURE PING"));
}

// Package headers before the views and routines, bodies after the routines.
TEST(WholeScriptOrder, APackageIsWrittenHeaderFirst) {
    auto objs = MakeIBObjs();
    TPkgData* package = AddTo<TPkgData>(*objs, "PK");
    package->Header = "BEGIN\r\n  FUNCTION F RETURNS INTEGER;\r\nEND";
    package->Source = "BEGIN\r\n  FUNCTION F RETURNS INTEGER AS BEGIN RETURN 1; END\r\nEND";
    package->SetDescription("Tools");
    Routine(*objs, "P", "BEGIN\r\n  EXIT;\r\nEND");
    View(*objs, "V", "SELECT PK.F() FROM RDB$DATABASE");
    const auto lines = Script(*objs);
    const long header = At(lines, "CREATE OR ALTER PACKAGE PK\r\n");
    ASSERT_NE(header, -1);
    EXPECT_LT(header, At(lines, "CREATE VIEW V"));
    EXPECT_LT(At(lines, "CREATE PROCEDURE P"), At(lines, "RECREATE PACKAGE BODY PK\r\n"));
    EXPECT_LT(At(lines, "RECREATE PACKAGE BODY PK\r\n"), At(lines, "COMMENT ON PACKAGE PK IS"));
    EXPECT_TRUE(lines.at(At(lines, "COMMENT ON PACKAGE PK IS")).ends_with("\r\n^"));
}

TEST(WholeScriptOrder, AnInactiveIndexIsMadeInactive) {
    auto objs = MakeIBObjs();
    Table(*objs, "T", {"A"});
    TIdxData* index = AddTo<TIdxData>(*objs, "IX_T_A");
    index->TableName = "T";
    index->AddSegment("A");
    index->Active = false;
    const auto lines = Script(*objs);
    const long create = At(lines, "CREATE INDEX IX_T_A ON T");
    ASSERT_NE(create, -1);
    EXPECT_EQ(lines.at(create + 1), "ALTER INDEX IX_T_A INACTIVE;");
    index->Active = true;
    EXPECT_EQ(At(Script(*objs), "ALTER INDEX"), -1);
}

}  // namespace
