#pragma once

// Grants for the grant tests, built from their facts and added to a
// container as the readers add them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "schema/model/Objs.h"
#include "schema/objects/GntData.h"
#include "schema/objects/RolData.h"
#include "tests/support/TwoSidedComparer.h"

namespace dbc {

struct GrantFacts {
    std::vector<std::size_t> privileges;
    std::vector<std::string> columns;
    TDbObject objectKind;
    std::string object;
    TDbObject granteeKind;
    std::string grantee;
    int option = 0;
    TCmpObjType category = TCmpObjType::coGrant;
    std::string grantText = {};
};

inline TGntData* AddGrant(TObjs& objs, const GrantFacts& facts) {
    auto grant = std::make_unique<TGntData>(&objs);
    TGntData* raw = grant.get();
    for (std::size_t bit : facts.privileges)
        raw->Privileges.set(bit);
    raw->Columns = facts.columns;
    raw->ObjectKind = facts.objectKind;
    raw->ObjectName = facts.object;
    raw->GranteeKind = facts.granteeKind;
    raw->Grantee = facts.grantee;
    raw->GrantOption = facts.option;
    raw->GrantCategory = facts.category;
    raw->GrantText = facts.grantText;
    std::unique_ptr<TDbObj> obj = std::move(grant);
    EXPECT_TRUE(objs.AddGrant(obj));
    return raw;
}

// The role and grant passes in the comparer's order, on the prepared sides.
inline void RunGrantPasses(testsupport::TwoSidedComparer& c) {
    c.Prepare();
    CreateRoles(c);
    AlterRoles(c);
    RevokeGrants(c);
    CreateGrants(c);
    DropRoles(c);
}

}  // namespace dbc
