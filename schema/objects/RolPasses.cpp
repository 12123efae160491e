// The role passes of the comparer.
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CompareContext.h"
#include "schema/objects/RolData.h"

namespace dbc {

namespace {

// Returns the entries whose RoleKind is `kind`, in list order; the headers in CreateRoles show 0
// for roles, 1 for logins and 2 for users. Null `objs` gives an empty vector, so the passes loop
// without a check.
std::vector<TRolData*> RolesOf(TObjs* objs, int kind) {
    std::vector<TRolData*> out;
    if (!objs)
        return out;
    for (TDbObj* obj : objs->Roles().Items())
        if (auto* role = dynamic_cast<TRolData*>(obj); role && role->RoleKind == kind)
            out.push_back(role);
    return out;
}

}  // namespace

// Goes through the kinds in ascending order, so roles and logins are written before users. A
// master entry is skipped when its counterpart exists in the target.
void CreateRoles(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    const bool descriptions = comparer.CompareObjects().Contains(TCmpObjType::coDescription);
    // Indexed by RoleKind, so the order of the texts must follow the kind numbers.
    const char* headers[] = {"/* Creating roles */", "/* Creating logins */",
                             "/* Creating users */"};
    for (int kind = 0; kind < 3; ++kind) {
        bool any = false;
        for (TRolData* role : RolesOf(comparer.MasterObjs(), kind)) {
            if (role->Counterpart && role->Counterpart->Exists())
                continue;
            // The heading waits for the first entry really written; a kind with nothing to create
            // leaves no trace in the script.
            if (!any)
                exec->AddComment(headers[kind]);
            any = true;
            exec->AddStatement(role->CreateStatement(), TStatType::stStatement, role->ObjName,
                               TDbObject::dboRole, TDbOperation::odbCreate);
            // An MSSQL user is a login made a user of the database.
            if (kind == 2 && role->GetDatabaseType() == TDatabaseType::dbMSSQL)
                exec->AddStatement(role->GrantDbAccessSQL(), TStatType::stStatement, role->ObjName,
                                   TDbObject::dboRole, TDbOperation::odbCreate);
            if (descriptions && !role->GetDescription().empty())
                exec->AddDescription(role);
        }
        if (any)
            exec->AddComment(CRLF);
    }
}

// Only descriptions of kind 0 are compared; logins and users are not visited. A role without a
// counterpart is passed over here because CreateRoles writes its description.
void AlterRoles(TCompareContext& comparer) {
    if (!comparer.CompareObjects().Contains(TCmpObjType::coDescription))
        return;
    for (TRolData* role : RolesOf(comparer.MasterObjs(), 0))
        if (role->Counterpart && role->Counterpart->GetDescription() != role->GetDescription())
            comparer.SQLExec()->AddDescription(role);
}

// Works on the target's entries in the reverse order of CreateRoles: users, then logins, then
// roles.
void DropRoles(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    const TDatabaseType type = comparer.DatabaseType();
    const bool usersOnly = type == TDatabaseType::dbMSSQL || type == TDatabaseType::dbSybaseASE;
    const std::pair<int, const char*> groups[] = {
        {2, "/* Dropping users */"}, {1, "/* Dropping logins */"}, {0, "/* Dropping roles */"}};
    for (const auto& [kind, header] : groups) {
        // MSSQL and ASE stop after the users. Leaving the loop is enough because kind 2 is the
        // first group; reordering `groups` would change what is dropped.
        if (usersOnly && kind != 2)
            break;
        bool any = false;
        for (TRolData* role : RolesOf(comparer.TargetObjs(), kind)) {
            // A user the server keeps for itself has no drop.
            if (role->Counterpart || !role->Exists() || role->DropStatement().empty())
                continue;
            // Reached after the skip test, so a group whose entries are all skipped gets no
            // heading.
            if (!any)
                exec->AddComment(header);
            any = true;
            role->DropFromTarget();
        }
        if (any)
            exec->AddComment(CRLF);
    }
}

void RegisterRolePasses(TPassRegistry& registry) {
    registry.Add("CreateRoles", [](TCompareContext& comparer, int) { CreateRoles(comparer); });
    registry.Add("AlterRoles", [](TCompareContext& comparer, int) { AlterRoles(comparer); });
    registry.Add("DropRoles", [](TCompareContext& comparer, int) { DropRoles(comparer); });
}

}  // namespace dbc
