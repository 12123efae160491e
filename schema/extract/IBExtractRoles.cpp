#include "schema/extract/IBDBExtract.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::RolesQueryLines() const {
    std::vector<std::string> lines = {"Select R.* from RDB$Roles R"};
    if (HasRoleSystemFlag)
        lines.push_back("where (Rdb$System_Flag = 0 or Rdb$System_Flag is Null)");
    lines.push_back("Order By R.Rdb$Role_Name");
    return lines;
}

// Reads nothing yet: the role kind is not in the structure yet. A server
// without the roles table has no roles to read.
void TIBDBExtract::ExtractRoles() {
    if (!HasRolesTable)
        return;
}

}  // namespace dbc
