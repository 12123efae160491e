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
    std::string DropStatement() const override;

    TKindList KindList() const override { return TKindList::Roles; }
    int GetRoleKind() const override { return RoleKind; }
};

// The compare passes.
void CreateRoles(TCompareContext& comparer);
void AlterRoles(TCompareContext& comparer);
void DropRoles(TCompareContext& comparer);
void RegisterRolePasses(TPassRegistry& registry);

}  // namespace dbc
