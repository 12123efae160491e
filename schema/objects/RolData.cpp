#include "schema/objects/RolData.h"

#include "schema/model/CommentPayload.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

std::string TRolData::KeyName() const {
    switch (RoleKind) {
        case 1:
            return "Login: " + ObjName;
        case 2:
            return "User: " + ObjName;
        default:
            return "Role: " + ObjName;
    }
}

std::string TRolData::CreateSQL() const {
    std::string text;
    if (!Owner.empty())
        text = "/* Role: " + CommentPayload(ObjName + ", Owner: " + Owner) + " */" + CRLF;
    return text + "CREATE ROLE " + QuoteName(ObjName);
}

std::string TRolData::DropStatement() const {
    return "DROP ROLE " + QuoteName(ObjName);
}

}  // namespace dbc
