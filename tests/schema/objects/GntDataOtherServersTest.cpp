#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "schema/objects/GntData.h"
#include "schema/objects/RolData.h"
#include "tests/schema/objects/GrantFacts.h"
#include "tests/support/StatementTexts.h"
#include "tests/support/TwoSidedComparer.h"

namespace dbc {
namespace {

using D = TDatabaseType;
namespace pv = privilege;

constexpr auto Table = TDbObject::dboTable;
constexpr auto Role = TDbObject::dboRole;
constexpr auto Procedure = TDbObject::dboProcedure;
constexpr auto None = TDbObject::dboUnknown;
const std::vector<std::size_t> TableSet = {pv::Insert, pv::Update, pv::Delete, pv::Select,
                                           pv::References};

constexpr auto User = TDbObject::dboUser;
constexpr auto Any = TCmpObjType::coGrant;

struct GrantCase {
    D type;
    GrantFacts facts;
    const char* grant;
    const char* revoke;  // the whole grant's; nullptr: not asked here
};

TEST(GntDataOtherServers, GrantAndRevokeTextsByServer) {
    // clang-format off
    const std::vector<GrantCase> cases = {
        // Oracle
        {D::dbOracle, {{pv::Update, pv::Select}, {}, Table, "T", User, "U"},
         "GRANT SELECT, UPDATE ON T TO U", "REVOKE SELECT, UPDATE ON T FROM U"},
        {D::dbOracle, {TableSet, {}, Table, "T", User, "U", 1},
         "GRANT DELETE, INSERT, SELECT, UPDATE, REFERENCES ON T TO U WITH GRANT OPTION",
         "REVOKE ALL ON T FROM U"},
        {D::dbOracle, {{pv::Update}, {"B", "A"}, Table, "T", User, "U"},
         "GRANT UPDATE (A, B) ON T TO U", "REVOKE UPDATE (A, B) ON T FROM U"},
        {D::dbOracle, {{pv::Execute}, {}, Procedure, "P", User, "U"},
         "GRANT EXECUTE ON P TO U", "REVOKE EXECUTE ON PROCEDURE P FROM U"},
        {D::dbOracle, {{}, {}, Role, "R", User, "U", 1},
         "GRANT R TO U WITH ADMIN OPTION", "REVOKE R FROM U"},
        {D::dbOracle, {{11, 34, 9, 19, 42}, {}, None, "", User, "U"},
         "GRANT CREATE DATABASE LINK, CREATE SESSION, CREATE TABLE, UNLIMITED TABLESPACE, "
         "FORCE ANY TRANSACTION TO U",
         "REVOKE CREATE DATABASE LINK, CREATE SESSION, CREATE TABLE, UNLIMITED TABLESPACE, "
         "FORCE ANY TRANSACTION FROM U"},
        {D::dbOracle, {{}, {}, None, "", User, "U", 0, Any, "SELECT ANY TABLE TO U"},
         "GRANT SELECT ANY TABLE TO U", nullptr},
        {D::dbOracle, {{pv::Select}, {}, Table, "T", User, "app user"},
         "GRANT SELECT ON T TO \"app user\"", "REVOKE SELECT ON T FROM \"app user\""},
        // MSSQL
        {D::dbMSSQL, {TableSet, {}, Table, "T", User, "U"},
         "GRANT ALL ON T TO U", "REVOKE ALL ON T FROM U"},
        {D::dbMSSQL, {{pv::Update, pv::Delete, pv::Select, pv::Insert}, {}, TDbObject::dboView, "V", User, "U"},
         "GRANT DELETE, INSERT, SELECT, UPDATE ON V TO U",
         "REVOKE DELETE, INSERT, SELECT, UPDATE ON V FROM U"},
        {D::dbMSSQL, {{pv::Select, pv::Update}, {"B", "A"}, Table, "T", User, "sales team"},
         "GRANT SELECT, UPDATE (A, B) ON T TO [sales team]",
         "REVOKE SELECT, UPDATE (A, B) ON T FROM [sales team]"},
        {D::dbMSSQL, {{pv::Execute}, {}, Procedure, "P", User, "U", 1},
         "GRANT EXECUTE ON P TO U WITH GRANT OPTION", "REVOKE EXECUTE ON P FROM U"},
        {D::dbMSSQL, {{19, 20, 26, 31}, {}, None, "", User, "U", 1},
         "GRANT CREATE TABLE, CREATE VIEW, BACKUP DATABASE, TRUNCATE TABLE TO U WITH GRANT OPTION",
         "REVOKE CREATE TABLE, CREATE VIEW, BACKUP DATABASE FROM U"},
        {D::dbMSSQL, {{}, {}, Role, "R", User, "U", 1},
         "GRANT R TO U WITH ADMIN OPTION", "REVOKE R FROM U"},
        {D::dbMSSQL, {{pv::Connect}, {}, None, "SALES", User, "U"},
         "GRANT CONNECT TO SALES AS U", nullptr},
        {D::dbMSSQL, {{}, {}, None, "", User, "U", 0, Any, "GRANT SHOWPLAN TO U"},
         "GRANT SHOWPLAN TO U", nullptr},
        // ASE: the table-privilege set is written out, never as ALL.
        {D::dbSybaseASE, {TableSet, {}, Table, "T", User, "U"},
         "GRANT DELETE, INSERT, SELECT, UPDATE, REFERENCES ON T TO U",
         "REVOKE DELETE, INSERT, SELECT, UPDATE, REFERENCES ON T FROM U"},
        {D::dbSybaseASE, {{pv::All}, {}, Table, "T", User, "U"},
         "GRANT ALL ON T TO U", "REVOKE ALL ON T FROM U"},
        {D::dbSybaseASE, {{}, {}, Role, "R", User, "U", 1},
         "GRANT ROLE R TO U WITH ADMIN OPTION", "REVOKE R FROM U"},
        {D::dbSybaseASE, {{pv::Execute}, {}, Procedure, "P", User, "U"},
         "GRANT EXECUTE ON P TO U", "REVOKE EXECUTE ON PROCEDURE P FROM U"},
    };
    // clang-format on
    for (const GrantCase& c : cases) {
        TObjs objs;
        objs.SetDatabaseType(c.type);
        const TGntData* grant = AddGrant(objs, c.facts);
        EXPECT_EQ(grant->CreateSQL(), c.grant) << c.grant;
        if (c.revoke) {
            EXPECT_EQ(grant->DropStatement(), c.revoke) << c.grant;
        }
    }
}

// A grant is known by its text without quotes, the grant option included:
// a grant that gains the option is a changed grant.
TEST(GntDataOtherServers, KeyIsTheUnquotedTextWithItsOption) {
    for (D type : {D::dbOracle, D::dbMSSQL}) {
        TObjs objs;
        objs.SetDatabaseType(type);
        AddGrant(objs, {{pv::Select}, {}, Table, "T", User, "app user"});
        AddGrant(objs, {{pv::Select}, {}, Table, "T", User, "app user", 1});
        EXPECT_NE(objs.Grants().Find("GRANT SELECT ON T TO app user"), nullptr);
        EXPECT_NE(objs.Grants().Find("GRANT SELECT ON T TO app user WITH GRANT OPTION"), nullptr);
    }
}

TRolData* AddRole(TObjs& objs, const std::string& name, int kind, const std::string& login = {},
                  bool appRole = false) {
    auto role = std::make_unique<TRolData>(&objs);
    TRolData* raw = role.get();
    raw->ObjName = name;
    raw->RoleKind = static_cast<std::uint8_t>(kind);
    raw->LoginName = login;
    raw->IsAppRole = appRole;
    std::unique_ptr<TDbObj> obj = std::move(role);
    EXPECT_TRUE(objs.AddObject(obj, true));
    return raw;
}

TEST(GntDataOtherServers, RoleTextsByServer) {
    struct Case {
        D type;
        std::string name;
        int kind;
        std::string login;
        bool appRole;
        const char* create;
        const char* createStatement;
        const char* drop;
    };
    // clang-format off
    const Case cases[] = {
        {D::dbMSSQL, "R", 0, "", false, "exec sp_addrole N'R'", "exec sp_addrole N'R'",
         "exec sp_droprole @rolename = N'R'"},
        {D::dbMSSQL, "APP", 0, "", true, "exec sp_addapprole N'APP', @password",
         "exec sp_addapprole N'APP', @password", "exec sp_dropapprole @rolename = N'APP'"},
        {D::dbMSSQL, "U", 2, "L", false, "exec sp_addlogin @loginame = N'L'",
         "exec sp_addlogin @loginame = N'L'", "exec sp_revokedbaccess @name_in_db = N'U'"},
        {D::dbMSSQL, "O'Brien", 2, "", false, "exec sp_addlogin @loginame = N'O''Brien'",
         "exec sp_addlogin @loginame = N'O''Brien'",
         "exec sp_revokedbaccess @name_in_db = N'O''Brien'"},
        // Until MSSQL 2005 the server's own users could be dropped.
        {D::dbMSSQL, "guest", 2, "", false, "exec sp_addlogin @loginame = N'guest'",
         "exec sp_addlogin @loginame = N'guest'", "exec sp_revokedbaccess @name_in_db = N'guest'"},
        {D::dbSybaseASE, "L", 1, "", false,
         "if (not exists(select name from master.dbo.syslogins where name = 'L'))\r\n"
         "  begin\r\n    use master\r\n    exec sp_addlogin 'L', @password\r\n  end",
         "if (not exists(select name from master.dbo.syslogins where name = 'L'))\r\n"
         "  begin\r\n    use master\r\n    exec sp_addlogin 'L', @password\r\n    use SALES\r\n"
         "  end",
         "DROP ROLE L"},
        {D::dbSybaseASE, "U", 2, "L", false,
         "if (not exists(select name from dbo.sysusers where name = 'U'))\r\n"
         "  exec sp_adduser 'L', 'U'",
         "if (not exists(select name from dbo.sysusers where name = 'U'))\r\n"
         "  exec sp_adduser 'L', 'U'",
         "DROP ROLE U"},
        {D::dbSybaseASE, "R", 0, "", false,
         "if (not exists(select name from master.dbo.syssrvroles where name = 'R'))\r\n"
         "  begin\r\n    use master\r\n    create role R\r\n  end",
         "if (not exists(select name from master.dbo.syssrvroles where name = 'R'))\r\n"
         "  begin\r\n    use master\r\n    create role R\r\n    use SALES\r\n  end",
         "DROP ROLE R"},
        {D::dbOracle, "R", 0, "", false, "CREATE ROLE R", "CREATE ROLE R", "DROP ROLE R"},
    };
    // clang-format on
    for (const Case& c : cases) {
        TObjs objs;
        objs.SetDatabaseType(c.type);
        objs.ConnectionOptions.DatabaseName = "SALES";
        TRolData* role = AddRole(objs, c.name, c.kind, c.login, c.appRole);
        EXPECT_EQ(role->CreateSQL(), c.create) << c.create;
        EXPECT_EQ(role->CreateStatement(), c.createStatement) << c.create;
        EXPECT_EQ(role->DropStatement(), c.drop) << c.create;
    }
}

// An MSSQL user is created as a login made a user of the database; only
// users are dropped, and never one the server keeps for itself.
TEST(GntDataOtherServers, MSSQLRolePasses) {
    testsupport::TwoSidedComparer c(D::dbMSSQL);
    c.Target.MSSQLServerOptions.SQLServerVersion = TMSSQLServerVersionType::st_MSSQL2005;
    AddRole(c.Master, "READER", 0);
    AddRole(c.Master, "CLERK", 2, "clerk_login");
    AddRole(c.Target, "guest", 2);
    AddRole(c.Target, "OLD", 2);
    AddRole(c.Target, "OLD_ROLE", 0);
    c.Prepare();
    CreateRoles(c);
    DropRoles(c);
    EXPECT_EQ(testsupport::StatementTexts(c.Exec),
              (std::vector<std::string>{
                  "/* Creating roles */",
                  "exec sp_addrole N'READER'",
                  "",
                  "/* Creating users */",
                  "exec sp_addlogin @loginame = N'clerk_login'",
                  "exec sp_grantdbaccess @loginame = N'clerk_login', @name_in_db = N'CLERK'",
                  "",
                  "/* Dropping users */",
                  "exec sp_revokedbaccess @name_in_db = N'OLD'",
                  "",
              }));
}

}  // namespace
}  // namespace dbc
