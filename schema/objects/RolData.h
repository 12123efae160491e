#pragma once

#include <cstdint>
#include <string>

#include "schema/model/DbObj.h"

namespace dbc {

class TCompareContext;
class TPassRegistry;

// A role; for MSSQL and ASE also a login or a database user. InterBase and
// Firebird have roles only.
class TRolData : public TDbObj {
  public:
    explicit TRolData(TObjs* objs) : TDbObj(objs) { ObjType = TDbObject::dboRole; }
    std::string ClassName() const override { return "TRolData"; }

    // Fields, in declared order.
    std::string Owner;
    bool IsAppRole = false;
    std::string LoginName;
    std::uint8_t RoleKind = 0;  // 0 role, 1 login, 2 user

    std::string KeyName() const override;
    std::string CreateSQL() const override;
    std::string CreateStatement() override;
    // Empty for a user the server keeps for itself (MSSQL 2005 on).
    std::string DropStatement() const override;
    // MSSQL: the statement that makes a user's login a user of the database.
    std::string GrantDbAccessSQL() const;

    TKindList KindList() const override { return TKindList::Roles; }
    int GetRoleKind() const override { return RoleKind; }

  private:
    // The login of an MSSQL or ASE user: its own name when it has none.
    std::string Login() const { return LoginName.empty() ? ObjName : LoginName; }
    std::string MSSQLCreateSQL() const;
    std::string MSSQLDropSQL() const;
    std::string ASECreateSQL(const std::string& useDatabase) const;
};

// The compare passes.
void CreateRoles(TCompareContext& comparer);
void AlterRoles(TCompareContext& comparer);
void DropRoles(TCompareContext& comparer);
void RegisterRolePasses(TPassRegistry& registry);

}  // namespace dbc
