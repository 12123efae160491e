/*
 * Builds the compare key and the script texts of a role, login or user. The server type picks the
 * text: MSSQL and ASE have their own builders, which also look at RoleKind, and other servers get
 * a plain CREATE ROLE. CreateSQL leaves out the switch back to the database that CreateStatement
 * adds on ASE.
 */
#include "schema/objects/RolData.h"

#include "schema/model/CommentPayload.h"
#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

// The prefix keeps a login and a user of the same name apart.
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
    switch (GetDatabaseType()) {
        case TDatabaseType::dbMSSQL:
            return MSSQLCreateSQL();
        case TDatabaseType::dbSybaseASE:
            return ASECreateSQL({});
        default:
            break;
    }
    std::string text;
    if (!Owner.empty())
        text = "/* Role: " + CommentPayload(ObjName + ", Owner: " + Owner) + " */" + CRLF;
    return text + "CREATE ROLE " + QuoteName(ObjName);
}

// ASE creates logins and roles in master: the statement goes back to the
// database afterwards.
std::string TRolData::CreateStatement() {
    std::string text = TDbObj::CreateStatement();
    if (GetDatabaseType() != TDatabaseType::dbSybaseASE)
        return text;
    const std::string& database = Objs->ConnectionOptions.DatabaseName;
    // An empty database name gives no use line. ASECreateSQL ignores the argument for a user
    // (RoleKind 2), whose text never switches to master.
    return ASECreateSQL(database.empty() ? "" : "    use " + QuoteName(database) + CRLF);
}

std::string TRolData::DropStatement() const {
    if (GetDatabaseType() == TDatabaseType::dbMSSQL)
        return MSSQLDropSQL();
    return "DROP ROLE " + QuoteName(ObjName);
}

}  // namespace dbc
