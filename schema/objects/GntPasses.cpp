// The grant passes of the comparer. Grants are revoked and granted in the
// order of the grant lists, which is the order of their texts.
//
// Known server fault (Firebird 3.0.11): a column-level grant and a grant TO
// PACKAGE on the same table break the server's ACL check ("bad ACL (293)");
// no order of these statements avoids it, so keep that pair out of schemas.
#include "schema/model/CommentPayload.h"
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CompareContext.h"
#include "schema/objects/GntData.h"

namespace dbc {

namespace {

std::vector<TGntData*> GrantsOf(TObjs* objs) {
    std::vector<TGntData*> out;
    if (!objs)
        return out;
    for (TDbObj* obj : objs->Grants().Items())
        if (auto* grant = dynamic_cast<TGntData*>(obj))
            out.push_back(grant);
    return out;
}

// A grant of a category left out of the comparison is neither revoked nor
// granted.
bool Compared(TCompareContext& comparer, const TGntData* grant) {
    switch (grant->GrantCategory) {
        case TCmpObjType::coRoleGrant:
        case TCmpObjType::coUserGrant:
        case TCmpObjType::coObjGrant:
            return comparer.CompareObjects().Contains(grant->GrantCategory);
        default:
            return true;
    }
}

// The target's object of that kind and name, if the target lists it.
TDbObj* FindObject(TObjs* objs, TDbObject kind, const std::string& name) {
    switch (kind) {
        case TDbObject::dboTable:
            return objs->FindTable(name);
        case TDbObject::dboView:
            return objs->FindView(name);
        case TDbObject::dboProcedure:
            return objs->FindProcedure(name);
        case TDbObject::dboFunction:
            if (TDbObj* function = objs->FindProcedure(name))
                return function;
            return objs->FindUdf(name);
        case TDbObject::dboTrigger:
            return objs->FindTrigger(name);
        case TDbObject::dboPackage:
            return objs->FindPackage(name);
        case TDbObject::dboRole:
            return objs->Roles().Find("Role: " + name);
        case TDbObject::dboGenerator:
            return objs->FindGenerator(name);
        case TDbObject::dboException:
            return objs->FindException(name);
        default:
            return nullptr;
    }
}

// The server takes a grant away with its object and with its grantee: once
// either was dropped earlier in the script, a REVOKE would fail ("does not
// exist").
bool LostWithItsObject(TObjs* target, const TGntData* grant) {
    if (!target)
        return false;
    const TDbObj* object = FindObject(target, grant->ObjectKind, grant->ObjectName);
    const TDbObj* grantee = FindObject(target, grant->GranteeKind, grant->Grantee);
    return (object && !object->Exists()) || (grantee && !grantee->Exists());
}

// The server's REVOKE of a privilege on the whole object takes that
// privilege on its columns along: those grants are gone, and the master's
// are written again.
void ColumnGrantsGoWith(TObjs* target, const TGntData* revoked) {
    if (!revoked->Columns.empty())
        return;
    for (TGntData* grant : GrantsOf(target))
        if (grant != revoked && !grant->Columns.empty() && grant->Exists() &&
            grant->ObjectName == revoked->ObjectName && grant->Grantee == revoked->Grantee &&
            grant->GranteeKind == revoked->GranteeKind &&
            (grant->Privileges & revoked->Privileges).any())
            grant->SetExists(false);
}

}  // namespace

void RevokeGrants(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    TObjs* master = comparer.MasterObjs();
    TObjs* target = comparer.TargetObjs();
    bool any = false;
    for (TGntData* grant : GrantsOf(target)) {
        if (!Compared(comparer, grant) || !grant->Exists())
            continue;
        if (LostWithItsObject(target, grant)) {
            // Gone already; the master's grant, if any, is written again.
            grant->SetExists(false);
            continue;
        }
        const std::string text = grant->CreateSQL();
        if (grant->Counterpart && grant->Counterpart->CreateSQL() == text)
            continue;
        exec->AddComment("/* DROP: -- " + CommentPayload(text) + " */");
        any = true;
        // Only the option goes when the master keeps the privilege without
        // it; otherwise the privilege itself goes.
        const bool keepsPrivilege =
            grant->GrantOption != 0 && master && master->Grants().Find(grant->KeyWithoutOption());
        exec->AddStatement(keepsPrivilege ? grant->RevokeOptionSQL() : grant->DropStatement(),
                           TStatType::stStatement, text, TDbObject::dboGrant,
                           TDbOperation::odbDrop);
        if (!keepsPrivilege)
            ColumnGrantsGoWith(target, grant);
    }
    if (any)
        exec->AddComment(CRLF);
}

void CreateGrants(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    bool any = false;
    for (TGntData* grant : GrantsOf(comparer.MasterObjs())) {
        if (!Compared(comparer, grant) || (grant->Counterpart && grant->Exists()))
            continue;
        if (!any)
            exec->AddComment("/* Create(Add) Crant */");
        any = true;
        const std::string text = grant->CreateStatement();
        exec->AddStatement(text, TStatType::stStatement, text, TDbObject::dboGrant,
                           TDbOperation::odbCreate);
    }
    if (any)
        exec->AddComment(CRLF);
}

void RegisterGrantPasses(TPassRegistry& registry) {
    registry.Add("RevokeGrants", [](TCompareContext& comparer, int) { RevokeGrants(comparer); });
    registry.Add("CreateGrants", [](TCompareContext& comparer, int) { CreateGrants(comparer); });
}

}  // namespace dbc
