#include <algorithm>

#include "schema/extract/IBDBExtract.h"
#include "schema/model/Objs.h"
#include "schema/objects/GntData.h"

namespace dbc {

// Role memberships, privileges on tables and views, EXECUTE on procedures
// and, where the server has them, on functions and packages, USAGE on
// generators and exceptions; never the owner's own.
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
    // Role memberships of users and, where the server keeps them, of roles.
    select(
        {" FROM RDB$USER_PRIVILEGES PRV", " WHERE ", "  PRV.RDB$OBJECT_TYPE = 13 AND ",
         "  (PRV.RDB$USER_TYPE = 8 OR PRV.RDB$USER_TYPE = 13) AND ", "  PRV.RDB$PRIVILEGE = 'M' "},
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
    // EXECUTE on stored functions, which the server keeps apart from
    // procedures (object type 15).
    if (HasFunctionSource) {
        std::vector<std::string> body = {" FROM RDB$USER_PRIVILEGES PRV, RDB$FUNCTIONS FN",
                                         " WHERE",
                                         "  PRV.RDB$OBJECT_TYPE = 15 AND ",
                                         "  PRV.RDB$RELATION_NAME = FN.RDB$FUNCTION_NAME AND ",
                                         "  PRV.RDB$PRIVILEGE = 'X' AND ",
                                         "  FN.RDB$OWNER_NAME <> PRV.RDB$USER "};
        if (HasPackageName)
            body.push_back("  AND FN.RDB$PACKAGE_NAME IS NULL ");
        lines.push_back(" UNION");
        select(body, true);
    }
    // USAGE on generators and exceptions, which came with the same server
    // as generator increments.
    if (HasGeneratorIncrement) {
        lines.push_back(" UNION");
        select({" FROM RDB$USER_PRIVILEGES PRV, RDB$GENERATORS GEN", " WHERE",
                "  PRV.RDB$OBJECT_TYPE = 14 AND ",
                "  PRV.RDB$RELATION_NAME = GEN.RDB$GENERATOR_NAME AND ",
                "  PRV.RDB$PRIVILEGE = 'G' AND ", "  GEN.RDB$OWNER_NAME <> PRV.RDB$USER "},
               true);
        lines.push_back(" UNION");
        select({" FROM RDB$USER_PRIVILEGES PRV, RDB$EXCEPTIONS EXC", " WHERE",
                "  PRV.RDB$OBJECT_TYPE = 7 AND ",
                "  PRV.RDB$RELATION_NAME = EXC.RDB$EXCEPTION_NAME AND ",
                "  PRV.RDB$PRIVILEGE = 'G' AND ", "  EXC.RDB$OWNER_NAME <> PRV.RDB$USER "},
               true);
    }
    if (HasPackagesTable) {
        lines.push_back(" UNION");
        select({" FROM RDB$USER_PRIVILEGES PRV, RDB$PACKAGES PKG", " WHERE",
                "  PRV.RDB$OBJECT_TYPE = 18 AND ",
                "  PRV.RDB$RELATION_NAME = PKG.RDB$PACKAGE_NAME AND ",
                "  PRV.RDB$PRIVILEGE = 'X' AND ", "  PKG.RDB$OWNER_NAME <> PRV.RDB$USER "},
               false);
    }
    // DDL privileges on kinds of objects (CREATE TABLE ...), from Firebird 3
    // on, whose packages came with them.
    if (HasPackagesTable) {
        lines.push_back(" UNION");
        select({" FROM RDB$USER_PRIVILEGES PRV", " WHERE",
                "  PRV.RDB$PRIVILEGE IN ('C', 'L', 'O') AND ",
                "  PRV.RDB$RELATION_NAME STARTING WITH 'SQL$' "},
               false);
    }
    lines.push_back(" ORDER BY  9, 1, 6, 4");
    return lines;
}

namespace {

// The privilege of a letter of RDB$PRIVILEGE (G is USAGE); none for M (a
// role's membership, known by its object kind) and any other letter.
std::bitset<48> PrivilegeSet(char letter) {
    std::bitset<48> set;
    switch (letter) {
        case 'D':
            set.set(privilege::Delete);
            break;
        case 'I':
            set.set(privilege::Insert);
            break;
        case 'R':
            set.set(privilege::References);
            break;
        case 'S':
            set.set(privilege::Select);
            break;
        case 'U':
            set.set(privilege::Update);
            break;
        case 'X':
            set.set(privilege::Execute);
            break;
        case 'G':
            set.set(privilege::Usage);
            break;
        case 'C':
            set.set(privilege::Create);
            break;
        case 'L':
            set.set(privilege::AlterAny);
            break;
        case 'O':
            set.set(privilege::DropAny);
            break;
        default:
            break;
    }
    return set;
}

}  // namespace

// Rows are grouped into one grant while grantee, object and option stay;
// grants that meet again later are united by the container.
void TIBDBExtract::ExtractGrants() {
    LogLine("Extracting grants...");
    TObjs* objs = Objs();
    std::unique_ptr<TDbObj> current;
    auto store = [&] {
        if (!current)
            return;
        // A listed grant moves to the container; a merged one is freed.
        if (static_cast<TGntData&>(*current).Grantee.empty() || !objs->AddGrant(current))
            current.reset();
    };
    OpenQuery(GrantsQueryLines());
    TDBCQuery& q = *query_;
    for (; !q.Eof(); q.Next()) {
        const std::string grantee = FieldName(q, "RDB$USER");
        const std::string object = FieldName(q, "RDB$RELATION_NAME");
        const std::string field = FieldName(q, "RDB$FIELD_NAME");
        const int option = FieldInt(q, "RDB$GRANT_OPTION");
        const std::string letters = FieldText(q, "RDB$PRIVILEGE");
        const std::bitset<48> privileges = PrivilegeSet(letters.empty() ? ' ' : letters[0]);
        auto* grant = static_cast<TGntData*>(current.get());
        const bool same = grant && grant->Grantee == grantee && grant->ObjectName == object &&
                          grant->GrantOption == option;
        if (same && field.empty() && grant->Columns.empty()) {
            grant->Privileges |= privileges;
        } else if (same && !field.empty() && !grant->Columns.empty() &&
                   privileges == grant->Privileges) {
            // Never onto the whole-table grant: that would narrow it.
            if (std::find(grant->Columns.begin(), grant->Columns.end(), field) ==
                grant->Columns.end())
                grant->Columns.push_back(field);
        } else {
            store();
            auto next = std::make_unique<TGntData>(objs);
            const int userType = FieldInt(q, "RDB$USER_TYPE");
            next->Grantee = grantee;
            next->ObjectName = object;
            next->GranteeKind = IBObjectKind(userType);
            next->ObjectKind = IBObjectKind(FieldInt(q, "RDB$OBJECT_TYPE"));
            // The server files a view's privileges under relations, as a
            // table's; the script names it a view.
            if (next->ObjectKind == TDbObject::dboTable && objs->FindView(object))
                next->ObjectKind = TDbObject::dboView;
            next->GrantOption = option;
            next->GrantCategory = userType == 8    ? TCmpObjType::coUserGrant
                                  : userType == 13 ? TCmpObjType::coRoleGrant
                                                   : TCmpObjType::coObjGrant;
            if (!field.empty())
                next->Columns.push_back(field);
            next->Privileges |= privileges;
            // A DDL privilege's object is a kind, no object of the structure.
            if (next->IsDdlGrant())
                next->ObjectKind = TDbObject::dboUnknown;
            current = std::move(next);
        }
        if (StopAfterObject())
            break;
    }
    store();
    CloseQuery();
    objs->RekeyGrants();
}

}  // namespace dbc
