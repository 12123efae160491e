#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "schema/objects/CompareContext.h"
#include "schema/objects/GntData.h"
#include "schema/objects/PrcData.h"
#include "schema/objects/RolData.h"
#include "schema/objects/TblData.h"
#include "tests/schema/objects/GrantFacts.h"
#include "tests/schema/objects/IBObjs.h"
#include "tests/schema/objects/TrgGntPkgContext.h"

namespace dbc {
namespace {

using trggntpkg::TestComparer;
namespace pv = privilege;

TRolData* AddRole(TObjs& objs, const std::string& name, const std::string& owner = {}) {
    auto role = std::make_unique<TRolData>(&objs);
    TRolData* raw = role.get();
    raw->ObjName = name;
    raw->Owner = owner;
    std::unique_ptr<TDbObj> obj = std::move(role);
    EXPECT_TRUE(objs.AddObject(obj, true));
    return raw;
}

constexpr auto Table = TDbObject::dboTable;
constexpr auto User = TDbObject::dboUser;
const std::vector<std::size_t> TableSet = {pv::Insert, pv::Update, pv::Delete, pv::Select,
                                           pv::References};

TEST(GntDataTest, GrantAndRevokeTextsOfEveryForm) {
    struct Case {
        GrantFacts facts;
        const char* grant;
        const char* revoke;
        const char* revokeOption;
    };
    const Case cases[] = {
        {{{pv::Select, pv::Update}, {"A", "B"}, Table, "T", TDbObject::dboProcedure, "P"},
         "GRANT SELECT, UPDATE (A, B) ON TABLE T TO PROCEDURE P",
         "REVOKE SELECT, UPDATE (A, B) ON T FROM PROCEDURE P",
         "REVOKE GRANT OPTION FOR SELECT, UPDATE (A, B) ON T FROM PROCEDURE P"},
        {{TableSet, {}, Table, "T", User, "U"},
         "GRANT ALL ON TABLE T TO U",
         "REVOKE ALL ON T FROM U",
         "REVOKE GRANT OPTION FOR ALL ON T FROM U"},
        {{{pv::Select}, {}, Table, "T", User, "U", 1},
         "GRANT SELECT ON TABLE T TO U WITH GRANT OPTION",
         "REVOKE SELECT ON T FROM U",
         "REVOKE GRANT OPTION FOR SELECT ON T FROM U"},
        {{{}, {}, TDbObject::dboRole, "R", User, "U", 1},
         "GRANT R TO U WITH ADMIN OPTION",
         "REVOKE R FROM U",
         "REVOKE ADMIN OPTION FOR R FROM U"},
        // Firebird 3 reads the admin option back as 2.
        {{{}, {}, TDbObject::dboRole, "R", User, "U2", 2},
         "GRANT R TO U2 WITH ADMIN OPTION",
         "REVOKE R FROM U2",
         "REVOKE ADMIN OPTION FOR R FROM U2"},
        {{{}, {}, TDbObject::dboRole, "R", User, "U3"},
         "GRANT R TO U3",
         "REVOKE R FROM U3",
         "REVOKE ADMIN OPTION FOR R FROM U3"},
        {{{pv::Execute}, {}, TDbObject::dboProcedure, "P", User, "U"},
         "GRANT EXECUTE ON PROCEDURE P TO U",
         "REVOKE EXECUTE ON PROCEDURE P FROM U",
         "REVOKE GRANT OPTION FOR EXECUTE ON PROCEDURE P FROM U"},
        {{{pv::Execute}, {}, TDbObject::dboPackage, "PK", TDbObject::dboProcedure, "P"},
         "GRANT EXECUTE ON PACKAGE PK TO PROCEDURE P",
         "REVOKE EXECUTE ON PACKAGE PK FROM PROCEDURE P",
         "REVOKE GRANT OPTION FOR EXECUTE ON PACKAGE PK FROM PROCEDURE P"},
        {{{pv::Execute}, {}, TDbObject::dboFunction, "F", TDbObject::dboTrigger, "TR"},
         "GRANT EXECUTE ON FUNCTION F TO TRIGGER TR",
         "REVOKE EXECUTE ON FUNCTION F FROM TRIGGER TR",
         "REVOKE GRANT OPTION FOR EXECUTE ON FUNCTION F FROM TRIGGER TR"},
        {{{pv::Select}, {}, TDbObject::dboView, "V", TDbObject::dboView, "V2"},
         "GRANT SELECT ON V TO VIEW V2",
         "REVOKE SELECT ON V FROM VIEW V2",
         "REVOKE GRANT OPTION FOR SELECT ON V FROM VIEW V2"},
        {{{pv::Insert}, {}, Table, "T", TDbObject::dboPackage, "PK", 1},
         "GRANT INSERT ON TABLE T TO PACKAGE PK WITH GRANT OPTION",
         "REVOKE INSERT ON T FROM PACKAGE PK",
         "REVOKE GRANT OPTION FOR INSERT ON T FROM PACKAGE PK"},
        {{{pv::Select, pv::Delete}, {}, Table, "T", TDbObject::dboFunction, "F"},
         "GRANT DELETE, SELECT ON TABLE T TO FUNCTION F",
         "REVOKE DELETE, SELECT ON T FROM FUNCTION F",
         "REVOKE GRANT OPTION FOR DELETE, SELECT ON T FROM FUNCTION F"},
        {{{pv::References}, {}, Table, "T", TDbObject::dboRole, "R"},
         "GRANT REFERENCES ON TABLE T TO R",
         "REVOKE REFERENCES ON T FROM R",
         "REVOKE GRANT OPTION FOR REFERENCES ON T FROM R"},
        {{{pv::Update}, {"Qty"}, Table, "order", User, "Mixed"},
         "GRANT UPDATE (\"Qty\") ON TABLE \"order\" TO \"Mixed\"",
         "REVOKE UPDATE (\"Qty\") ON \"order\" FROM \"Mixed\"",
         "REVOKE GRANT OPTION FOR UPDATE (\"Qty\") ON \"order\" FROM \"Mixed\""},
    };
    TestComparer c;
    for (const Case& k : cases) {
        TGntData* grant = AddGrant(c.Master, k.facts);
        EXPECT_EQ(grant->CreateSQL(), k.grant);
        EXPECT_EQ(grant->DropStatement(), k.revoke);
        EXPECT_EQ(grant->RevokeOptionSQL(), k.revokeOption);
    }
    // The key is the text without quotes.
    EXPECT_NE(c.Master.Grants().Find("GRANT UPDATE (Qty) ON TABLE order TO Mixed"), nullptr);
}

TEST(GntDataTest, PassesAreRegisteredUnderTheirNames) {
    TPassRegistry registry;
    RegisterObjectPasses(registry);
    for (const char* name :
         {"CreateRoles", "AlterRoles", "DropRoles", "RevokeGrants", "CreateGrants"})
        EXPECT_NE(registry.Find(name), nullptr) << name;
}

TEST(GntDataTest, GrantsConvergeByText) {
    TestComparer c;
    // Kept, removed, gained, and one that loses its grant option.
    AddGrant(c.Master, {{pv::Select}, {}, Table, "T", User, "KEEP"});
    AddGrant(c.Target, {{pv::Select}, {}, Table, "T", User, "KEEP"});
    AddGrant(c.Target, {{pv::Delete}, {}, Table, "T", User, "GONE"});
    AddGrant(c.Master, {{pv::Insert}, {}, Table, "T", User, "NEW"});
    AddGrant(c.Master, {{pv::Update}, {}, Table, "T", User, "OPT"});
    AddGrant(c.Target, {{pv::Update}, {}, Table, "T", User, "OPT", 1});
    RunGrantPasses(c);
    std::vector<std::pair<TDbOperation, std::string>> want = {
        {TDbOperation::odbComment, "/* DROP: -- GRANT DELETE ON TABLE T TO GONE */"},
        {TDbOperation::odbDrop, "REVOKE DELETE ON T FROM GONE"},
        {TDbOperation::odbComment,
         "/* DROP: -- GRANT UPDATE ON TABLE T TO OPT WITH GRANT OPTION */"},
        {TDbOperation::odbDrop, "REVOKE GRANT OPTION FOR UPDATE ON T FROM OPT"},
        {TDbOperation::odbComment, ""},
        {TDbOperation::odbComment, "/* Create(Add) Crant */"},
        {TDbOperation::odbCreate, "GRANT INSERT ON TABLE T TO NEW"},
        {TDbOperation::odbCreate, "GRANT UPDATE ON TABLE T TO OPT"},
        {TDbOperation::odbComment, ""},
    };
    EXPECT_EQ(c.All(), want);
}

TEST(GntDataTest, CategoryLeftOutIsNeitherRevokedNorGranted) {
    TestComparer c;
    TCmpObjSetType kinds = AllCmpObjTypes();
    kinds.Exclude(TCmpObjType::coUserGrant);
    c.comparer.SetCompareObjects(kinds);
    AddGrant(c.Target, {{pv::Delete}, {}, Table, "T", User, "GONE", 0, TCmpObjType::coUserGrant});
    AddGrant(c.Master, {{pv::Insert}, {}, Table, "T", User, "NEW", 0, TCmpObjType::coUserGrant});
    AddGrant(
        c.Master,
        {{pv::Insert}, {}, Table, "T", TDbObject::dboProcedure, "P", 0, TCmpObjType::coObjGrant});
    RunGrantPasses(c);
    EXPECT_EQ(c.Statements(), std::vector<std::string>{"GRANT INSERT ON TABLE T TO PROCEDURE P"});
}

// A target grant that lost its object (dropped with it) is written again.
TEST(GntDataTest, GrantOfRecreatedObjectIsWrittenAgain) {
    TestComparer c;
    AddGrant(c.Master, {{pv::Execute}, {}, TDbObject::dboProcedure, "P", User, "U"});
    TGntData* old =
        AddGrant(c.Target, {{pv::Execute}, {}, TDbObject::dboProcedure, "P", User, "U"});
    c.Prepare();
    old->SetExists(false);
    RevokeGrants(c);
    CreateGrants(c);
    EXPECT_EQ(c.Statements(), std::vector<std::string>{"GRANT EXECUTE ON PROCEDURE P TO U"});
}

// The server takes grants away with their object or grantee: after those
// were dropped, no REVOKE names them, and the master's grant is written again.
TEST(GntDataTest, GrantsLostWithTheirObjectAreNotRevoked) {
    TestComparer c;
    TDbObj* oldTable = kindtests::AddTo<TTblData>(c.Target, "T_OLD");
    TDbObj* oldProcedure = kindtests::AddTo<TPrcData>(c.Target, "P");
    AddGrant(c.Target, {{pv::Select}, {}, Table, "T_OLD", User, "U"});
    AddGrant(c.Target, {{pv::Select}, {}, Table, "T", TDbObject::dboProcedure, "P"});
    AddGrant(c.Master, {{pv::Select}, {}, Table, "T", TDbObject::dboProcedure, "P"});
    c.Prepare();
    oldTable->SetExists(false);
    oldProcedure->SetExists(false);
    RevokeGrants(c);
    CreateGrants(c);
    EXPECT_EQ(c.Statements(), std::vector<std::string>{"GRANT SELECT ON TABLE T TO PROCEDURE P"});
}

TEST(GntDataTest, RolesCreatedDroppedAndDescribed) {
    TestComparer c;
    AddRole(c.Master, "READER");
    TRolData* kept = AddRole(c.Master, "KEPT");
    kept->SetDescription("new text");
    AddRole(c.Target, "KEPT", "SYSDBA");
    AddRole(c.Target, "OLD", "SYSDBA");
    RunGrantPasses(c);
    std::vector<std::pair<TDbOperation, std::string>> want = {
        {TDbOperation::odbComment, "/* Creating roles */"},
        {TDbOperation::odbCreate, "CREATE ROLE READER"},
        {TDbOperation::odbComment, ""},
        {TDbOperation::odbDescription, kept->DescriptionStatement()},
        {TDbOperation::odbComment, "/* Dropping roles */"},
        {TDbOperation::odbDrop, "DROP ROLE OLD"},
        {TDbOperation::odbComment, ""},
    };
    EXPECT_EQ(c.All(), want);
    EXPECT_EQ(c.Target.Roles().Find("Role: OLD")->CreateSQL(),
              "/* Role: OLD, Owner: SYSDBA */\r\nCREATE ROLE OLD");
}

}  // namespace
}  // namespace dbc
