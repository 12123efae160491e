#include "schema/extract/IBDBExtract.h"

namespace dbc {

// Role memberships, privileges on tables and views, EXECUTE on procedures
// and, where the server has them, on packages; never the owner's own.
std::vector<std::string> TIBDBExtract::GrantsQueryLines() const {
    const std::vector<std::string> columns = {
        " SELECT PRV.RDB$USER, PRV.RDB$GRANTOR, PRV.RDB$PRIVILEGE,",
        " PRV.RDB$GRANT_OPTION, PRV.RDB$RELATION_NAME, PRV.RDB$FIELD_NAME,",
        " PRV.RDB$USER_TYPE, PRV.RDB$OBJECT_TYPE, Cast(0 as integer) SRT"};
    const bool ibe = IgnoreIBEObjects();
    std::vector<std::string> lines;
    auto select = [&](std::vector<std::string> body, bool ibeCondition) {
        lines.insert(lines.end(), columns.begin(), columns.end());
        lines.insert(lines.end(), body.begin(), body.end());
        if (ibeCondition && ibe)
            lines.push_back(" and PRV.RDB$RELATION_NAME not like 'IBE$%' ");
    };
    select({" FROM RDB$USER_PRIVILEGES PRV", " WHERE ", "  PRV.RDB$OBJECT_TYPE = 13 AND ",
            "  PRV.RDB$USER_TYPE = 8 AND ", "  PRV.RDB$PRIVILEGE = 'M' "},
           true);
    lines.push_back(" UNION");
    select({" FROM RDB$USER_PRIVILEGES PRV, RDB$RELATIONS REL", " WHERE",
            "  PRV.RDB$RELATION_NAME = REL.RDB$RELATION_NAME and", "  PRV.RDB$PRIVILEGE <> 'M' AND",
            "  REL.RDB$OWNER_NAME <> PRV.RDB$USER AND",
            "  REL.RDB$SECURITY_CLASS STARTING WITH 'SQL$' ",
            "  AND (REL.RDB$SYSTEM_FLAG IS NULL OR REL.RDB$SYSTEM_FLAG = 0) "},
           true);
    lines.push_back(" UNION");
    select(
        {" FROM RDB$USER_PRIVILEGES PRV, RDB$PROCEDURES PRC", " WHERE",
         "  PRV.RDB$OBJECT_TYPE = 5 AND ", "  PRV.RDB$RELATION_NAME = PRC.RDB$PROCEDURE_NAME AND ",
         "  PRV.RDB$PRIVILEGE = 'X' AND ", "  PRC.RDB$OWNER_NAME <> PRV.RDB$USER "},
        true);
    if (HasPackagesTable) {
        lines.push_back(" UNION");
        select({" FROM RDB$USER_PRIVILEGES PRV, RDB$PACKAGES PKG", " WHERE",
                "  PRV.RDB$OBJECT_TYPE = 18 AND ",
                "  PRV.RDB$RELATION_NAME = PKG.RDB$PACKAGE_NAME AND ",
                "  PRV.RDB$PRIVILEGE = 'X' AND ", "  PKG.RDB$OWNER_NAME <> PRV.RDB$USER "},
               false);
    }
    lines.push_back(" ORDER BY  9, 1, 6, 4");
    return lines;
}

// Reads nothing yet: the grant kind is not in the structure yet.
void TIBDBExtract::ExtractGrants() {}

}  // namespace dbc
