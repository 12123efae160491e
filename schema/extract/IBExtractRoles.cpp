#include "schema/extract/IBDBExtract.h"
#include "schema/model/Objs.h"
#include "schema/objects/RolData.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::RolesQueryLines() const {
    std::vector<std::string> lines = {"Select R.* from RDB$Roles R"};
    if (HasRoleSystemFlag)
        lines.push_back("where (Rdb$System_Flag = 0 or Rdb$System_Flag is Null)");
    lines.push_back("Order By R.Rdb$Role_Name");
    return lines;
}

// A server without the roles table has no roles to read. Roles pass no
// test of the step: the container's own test still applies.
void TIBDBExtract::ExtractRoles() {
    if (!HasRolesTable)
        return;
    LogLine("Extracting roles...");
    OpenQuery(RolesQueryLines());
    TDBCQuery& q = *query_;
    for (; !q.Eof(); q.Next()) {
        auto role = std::make_unique<TRolData>(Objs());
        role->SetObjName(FieldName(q, "RDB$ROLE_NAME"));
        role->Owner = FieldName(q, "RDB$OWNER_NAME");
        if (HasRoleDescription)
            role->SetDescription(FieldText(q, "RDB$DESCRIPTION"));
        const std::string name = role->ObjName;
        std::unique_ptr<TDbObj> obj = std::move(role);
        Objs()->AddObject(obj, true);
        if (ShowFullLog)
            LogLine("--- " + name);
        if (StopAfterObject())
            break;
    }
    CloseQuery();
}

}  // namespace dbc
