// Role and grant scripts on the real server: the privileges read back from
// RDB$USER_PRIVILEGES are the master's, and a second comparison adds nothing.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbStatement.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/GntData.h"
#include "schema/objects/RolData.h"
#include "tests/schema/objects/GrantFacts.h"
#include "tests/schema/objects/TrgGntPkgContext.h"
#include "tests/support/IsqlScript.h"
#include "tests/support/LiveRead.h"
#include "tests/support/ScratchDatabase.h"

namespace dbc {
namespace {

using trggntpkg::TestComparer;
namespace pv = privilege;

// One row of RDB$USER_PRIVILEGES: grantee, grantee type, privilege letter,
// grant option, object, field, object type.
using Row = std::tuple<std::string, int, char, int, std::string, std::string, int>;

// RowsOf uses these codes for both ends of a grant. Tables, and kinds with no case of their own,
// come out as 0, so a new kind needs a case here or its rows are expected as table rows.
int TypeCode(TDbObject kind) {
    switch (kind) {
        case TDbObject::dboView:
            return 1;
        case TDbObject::dboTrigger:
            return 2;
        case TDbObject::dboProcedure:
            return 5;
        case TDbObject::dboRole:
            return 13;
        case TDbObject::dboFunction:
            return 15;
        case TDbObject::dboPackage:
            return 18;
        case TDbObject::dboUser:
            return 8;
        default:
            return 0;
    }
}

// Pairs a bit of TGntData::Privileges with the letter the server stores. RowsOf writes a row for
// each set bit it finds here, so a bit missing from the table would drop out of the expected set.
const std::pair<std::size_t, char> Letters[] = {{pv::Insert, 'I'},     {pv::Update, 'U'},
                                                {pv::Delete, 'D'},     {pv::Select, 'S'},
                                                {pv::References, 'R'}, {pv::Execute, 'X'}};

// Names are blank-padded, hence trim, and a null option or field becomes 0 or '' to equal what
// RowsOf writes. Rows of SYSDBA and PUBLIC are filtered out; the master's grants name neither.
const char* RowsQuery =
    "select trim(P.RDB$USER), P.RDB$USER_TYPE, P.RDB$PRIVILEGE, coalesce(P.RDB$GRANT_OPTION, 0), "
    "trim(P.RDB$RELATION_NAME), trim(coalesce(P.RDB$FIELD_NAME, '')), P.RDB$OBJECT_TYPE, "
    "(select count(*) from RDB$RELATIONS R where R.RDB$RELATION_NAME = P.RDB$RELATION_NAME "
    "and R.RDB$VIEW_BLR is not null) "
    "from RDB$USER_PRIVILEGES P where P.RDB$USER not in ('SYSDBA', 'PUBLIC')";

// Opens an attachment of its own and so sees what the isql script committed. The set makes row
// order irrelevant, and since the grantor is not selected, the same privilege from two grantors
// counts once.
std::set<Row> ReadRows(const testsupport::ScratchDatabase& db) {
    fb::Attachment a;
    db.Attach(a);
    fb::Statement q(a);
    q.Prepare(RowsQuery);
    q.Open();
    std::set<Row> rows;
    // Field numbers 0 to 6 follow both the select list of RowsQuery and the order of Row, so the
    // three change together. The privilege column is wider than its letter, so the first character
    // is taken.
    while (q.Fetch())
        rows.emplace(q.Fields(0).AsString(), q.Fields(1).AsInteger(), q.Fields(2).AsString()[0],
                     q.Fields(3).AsInteger(), q.Fields(4).AsString(), q.Fields(5).AsString(),
                     q.Fields(6).AsInteger());
    return rows;
}

// The rows the master's grants stand for.
std::set<Row> RowsOf(TObjs& master) {
    std::set<Row> rows;
    for (TDbObj* obj : master.Grants().Items()) {
        auto* g = static_cast<TGntData*>(obj);
        const int user = TypeCode(g->GranteeKind);
        // Role membership is a single row whatever the privilege bits, with option 2 for the admin
        // option. The grant of R to U_NEW gives (U_NEW, 8, M, 2, R, '', 13).
        if (g->IsRoleGrant()) {
            rows.emplace(g->Grantee, user, 'M', g->GrantOption ? 2 : 0, g->ObjectName, "", 13);
            continue;
        }
        // A view that is granted on is stored as a relation, code 0, while a view that receives a
        // grant keeps 1. SELECT on V to V2 gives (V2, 1, S, 0, V, '', 0).
        const int object = g->ObjectKind == TDbObject::dboView ? 0 : TypeCode(g->ObjectKind);
        for (const auto& [bit, letter] : Letters) {
            if (!g->Privileges.test(bit))
                continue;
            // A grant on the whole object is one row without a field; a column grant is one row
            // per column. UPDATE (A) on T2 to U_COL gives a single row with field A.
            if (g->Columns.empty())
                rows.emplace(g->Grantee, user, letter, g->GrantOption, g->ObjectName, "", object);
            for (const std::string& column : g->Columns)
                rows.emplace(g->Grantee, user, letter, g->GrantOption, g->ObjectName, column,
                             object);
        }
    }
    return rows;
}

// The fixture has R and R_OLD, the master R and R_NEW, so one role is kept, one created and one
// dropped.
void BuildMaster(TObjs& master) {
    for (const char* name : {"R", "R_NEW"}) {
        auto role = std::make_unique<TRolData>(&master);
        role->ObjName = name;
        std::unique_ptr<TDbObj> obj = std::move(role);
        master.AddObject(obj, true);
    }
    const auto T = TDbObject::dboTable;
    const auto U = TDbObject::dboUser;
    // The last number is the option, 0 where left out; role grants list no privileges. Against the
    // fixture, U_OPT, U_COL and U_ADM are narrowed, U_NEW and others are added, and U_GONE is
    // missing so that its grant must be revoked.
    const GrantFacts grants[] = {
        {{pv::Select}, {}, T, "T", U, "U_KEEP"},
        {{pv::Update}, {}, T, "T", U, "U_OPT"},
        {{pv::Update}, {"A"}, T, "T2", U, "U_COL"},
        {{pv::Execute}, {}, TDbObject::dboProcedure, "P", U, "U_KEEP"},
        {{}, {}, TDbObject::dboRole, "R", U, "U_ADM"},
        {{pv::Select}, {}, TDbObject::dboView, "V", TDbObject::dboProcedure, "P"},
        {{pv::Insert, pv::Select}, {}, T, "T", TDbObject::dboPackage, "PK"},
        {{pv::Execute}, {}, TDbObject::dboPackage, "PK", U, "U_NEW", 1},
        {{pv::Execute}, {}, TDbObject::dboFunction, "FN", TDbObject::dboTrigger, "TR"},
        {{pv::Select}, {}, T, "T", TDbObject::dboFunction, "FN"},
        {{pv::Insert, pv::Update, pv::Delete, pv::Select, pv::References}, {}, T, "T", U, "U_ALL"},
        {{}, {}, TDbObject::dboRole, "R", U, "U_NEW", 1},
        {{pv::Select}, {}, T, "T", TDbObject::dboRole, "R_NEW"},
        {{pv::Select}, {}, TDbObject::dboView, "V", TDbObject::dboView, "V2"},
    };
    for (const GrantFacts& facts : grants)
        AddGrant(master, facts);
}

// Tables, routines and a package for the grants; T2 has a column grant and
// so never a grant to a package (the server's ACL fault).
const char* Fixture =
    "CREATE TABLE T (A INTEGER, B INTEGER);\n"
    "CREATE TABLE T2 (A INTEGER, B INTEGER);\n"
    "CREATE VIEW V AS SELECT A FROM T;\n"
    "CREATE VIEW V2 AS SELECT A FROM V;\n"
    "CREATE ROLE R;\n"
    "CREATE ROLE R_OLD;\n"
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE P RETURNS (N INTEGER) AS BEGIN SELECT COUNT(*) FROM V INTO :N; SUSPEND; "
    "END^\n"
    "CREATE FUNCTION FN RETURNS INTEGER AS BEGIN RETURN (SELECT COUNT(*) FROM T); END^\n"
    "CREATE TRIGGER TR FOR T2 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN NEW.B = FN(); END^\n"
    "CREATE PACKAGE PK AS BEGIN FUNCTION F RETURNS INTEGER; END^\n"
    "CREATE PACKAGE BODY PK AS BEGIN\n"
    "  FUNCTION F RETURNS INTEGER AS BEGIN RETURN (SELECT COUNT(*) FROM T); END\n"
    "END^\n"
    "SET TERM ; ^\n"
    "GRANT SELECT ON T TO U_KEEP;\n"
    "GRANT DELETE ON T TO U_GONE;\n"
    "GRANT UPDATE ON T TO U_OPT WITH GRANT OPTION;\n"
    "GRANT UPDATE (A, B) ON T2 TO U_COL;\n"
    "GRANT EXECUTE ON PROCEDURE P TO U_KEEP;\n"
    "GRANT R TO U_ADM WITH ADMIN OPTION;\n"
    "GRANT R_OLD TO U_KEEP;\n"
    "GRANT SELECT ON V TO PROCEDURE P;\n"
    "GRANT SELECT, INSERT, UPDATE ON T TO PROCEDURE P;\n"
    "COMMIT;\n";

TEST(GntServerTest, GrantsConvergeOnTheServer) {
    testsupport::ScratchDatabase db;
    // The fixture goes through isql because SET TERM is an isql command, not SQL. It ends with
    // COMMIT so that the attachments opened later can see its objects.
    const auto fixture = testsupport::RunIsqlScript(db.Name(), Fixture);
    ASSERT_EQ(fixture.ExitCode, 0) << fixture.Output;

    TestComparer c;
    ASSERT_EQ(testsupport::ReadLive(db.Name(), c.TargetStructure()), "");
    BuildMaster(c.Master);
    RunGrantPasses(c);
    const std::string script = c.IsqlScript();
    const auto run = testsupport::RunIsqlScript(db.Name(), script);
    ASSERT_EQ(run.ExitCode, 0) << run.Output << "\n" << script;
    // Just the option goes, not the privilege: the row comparison below still expects U_OPT's
    // UPDATE row, with option 0 instead of 1.
    EXPECT_NE(script.find("REVOKE GRANT OPTION FOR UPDATE ON T FROM U_OPT"), std::string::npos)
        << script;
    EXPECT_NE(script.find("REVOKE ADMIN OPTION FOR R FROM U_ADM"), std::string::npos) << script;

    TObjs expected;
    BuildMaster(expected);
    EXPECT_EQ(ReadRows(db), RowsOf(expected));

    // Reads the server again, because c.Target was filled before the script ran. No statements
    // means the written grants read back equal to the master; the two roles are R and R_NEW.
    TestComparer again;
    ASSERT_EQ(testsupport::ReadLive(db.Name(), again.TargetStructure()), "");
    BuildMaster(again.Master);
    RunGrantPasses(again);
    EXPECT_EQ(again.Exec.Count(), 0) << again.IsqlScript();
    EXPECT_EQ(again.Target.Roles().Count(), 2u);
}

// Grants on a table and to a procedure that earlier passes dropped are gone
// with them: the script runs without naming them.
TEST(GntServerTest, GrantsOfDroppedObjectsAreNotRevoked) {
    testsupport::ScratchDatabase db;
    const auto fixture = testsupport::RunIsqlScript(db.Name(),
                                                    "CREATE TABLE T (A INTEGER);\n"
                                                    "CREATE TABLE T_OLD (A INTEGER);\n"
                                                    "SET TERM ^ ;\n"
                                                    "CREATE PROCEDURE P AS DECLARE N INTEGER; "
                                                    "BEGIN N = 1; END^\n"
                                                    "SET TERM ; ^\n"
                                                    "GRANT SELECT ON T_OLD TO U;\n"
                                                    "GRANT SELECT ON T TO PROCEDURE P;\n"
                                                    "COMMIT;\n");
    ASSERT_EQ(fixture.ExitCode, 0) << fixture.Output;
    TestComparer c;
    // The master stays empty, so both grants exist on the target alone and would otherwise be due
    // for a REVOKE. T_OLD covers a dropped object, P a dropped grantee on a table that stays.
    ASSERT_EQ(testsupport::ReadLive(db.Name(), c.TargetStructure()), "");
    TDbObj* oldTable = c.Target.FindTable("T_OLD");
    TDbObj* oldProcedure = c.Target.FindProcedure("P");
    ASSERT_NE(oldTable, nullptr);
    ASSERT_NE(oldProcedure, nullptr);
    c.Prepare();

    // What the table and procedure passes would have written before.
    c.Exec.AddStatement("DROP TABLE T_OLD", TStatType::stStatement, "T_OLD", TDbObject::dboTable,
                        TDbOperation::odbDrop);
    // RevokeGrants has to find both flags already cleared. A REVOKE naming T_OLD after its DROP
    // TABLE would make the script fail.
    oldTable->SetExists(false);
    c.Exec.AddStatement("DROP PROCEDURE P", TStatType::stStatement, "P", TDbObject::dboProcedure,
                        TDbOperation::odbDrop);
    oldProcedure->SetExists(false);
    RevokeGrants(c);
    CreateGrants(c);
    const std::string script = c.IsqlScript();
    const auto run = testsupport::RunIsqlScript(db.Name(), script);
    ASSERT_EQ(run.ExitCode, 0) << run.Output << "\n" << script;
    EXPECT_EQ(script.find("REVOKE"), std::string::npos) << script;
    // The server deletes privilege rows along with the object or grantee they belong to.
    EXPECT_TRUE(ReadRows(db).empty());
}

}  // namespace
}  // namespace dbc
