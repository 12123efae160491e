// The domain texts of Oracle (object, varray and nested table types) and of
// MSSQL and ASE (user data types, alias types, XML schema collections).
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CompareContext.h"
#include "schema/objects/DmnData.h"

namespace dbc {

namespace {

// "  (" and the attributes, the second and later after three blanks, joined
// by "," CR LF; ")" at the end, or "," CR LF when members follow.
std::string AttributeList(const std::vector<std::unique_ptr<TFldData>>& attributes,
                          bool membersFollow) {
    // Two attributes A and B give "  (A," and, on the next line, "   B)". When members follow, the
    // parenthesis stays open and MemberList has to close it.
    std::string text = "  (";
    for (std::size_t i = 0; i < attributes.size(); ++i)
        text += (i ? std::string(",") + CRLF + "   " : std::string()) + attributes[i]->CreateSQL();
    return text + (membersFollow ? std::string(",") + CRLF : std::string(")"));
}

std::string MemberList(const std::vector<std::unique_ptr<TMemberPrcData>>& members) {
    // Without members AttributeList has already written ")", so another one here would unbalance
    // the text. Both sides depend on the same test, whether Members is empty.
    if (members.empty())
        return {};
    std::string text;
    for (std::size_t i = 0; i < members.size(); ++i)
        text += (i ? std::string(",") + CRLF : std::string()) + members[i]->CreateSQL();
    return text + ")";
}

}  // namespace

// Builds the text front to back: name, optional TIMESTAMP and OID line, body, directive, and then
// a second statement for attributes added later.
std::string TDmnData::OracleTypeSQL() const {
    const std::string name = QuotedFullName();
    std::string text = "CREATE OR REPLACE TYPE " + name;
    if (!TypeTimestamp.empty() || !TypeOid.empty()) {
        text += CRLF;
        if (!TypeTimestamp.empty())
            text += "   TIMESTAMP " + SingleQuoted(TypeTimestamp);
        if (!TypeOid.empty())
            text += " OID " + SingleQuoted(TypeOid);
        text += CRLF;
    }
    const std::string attributesAndMembers =
        AttributeList(Attributes, !Members.empty()) + MemberList(Members);
    // A subtype names its parent in place of AS OBJECT, so TypeKind is not looked at in this
    // branch.
    if (!SuperType.empty()) {
        text += " UNDER " + SuperType + CRLF + attributesAndMembers;
    } else {
        text += TypeKind == 5 ? " IS " : " AS ";
        switch (TypeKind) {
            case 2:
                text += "OBJECT" + std::string(CRLF) + attributesAndMembers;
                break;
            case 3:
                // DomainType serves as the element type here and for nested tables. With a
                // VarrayLimit of 10 the body begins " AS VARRAY(10) OF ".
                text += "VARRAY(" + std::to_string(VarrayLimit) + ") OF " + DomainType->CreateSQL();
                break;
            case 4:
            case 5:
                text += "TABLE OF " + DomainType->CreateSQL();
                break;
            default:
                break;
        }
    }
    if (const std::string directive = TypeDirectiveText(Directive); !directive.empty())
        text += CRLF + std::string("   ") + directive;
    // Attributes added later are kept out of the CREATE and follow as an ALTER TYPE in the same
    // returned string, separated by ";" and a blank line. A caller therefore may get two
    // statements in one text. CASCADE belongs to the ALTER and is written only with it.
    if (!AddedAttributes.empty()) {
        text += std::string(";") + CRLF + CRLF + "ALTER TYPE " + name + " ADD ATTRIBUTE" + CRLF +
                AttributeList(AddedAttributes, false);
        if (Cascade)
            text += CRLF + std::string("   CASCADE");
    }
    return text;
}

// Chooses among three forms, tested in this order: an alias type, an XML schema collection, and
// otherwise a user data type made by sp_addtype.
std::string TDmnData::MSSQLTypeSQL() const {
    const TDatabaseType type = GetDatabaseType();
    if (IsAliasType)
        return "CREATE TYPE " + QuotedFullName() + " FROM " + DomainType->Definition();
    if (IsXmlSchemaCollection())
        return "CREATE " + BaseTypeName + " " + QuotedFullName() + " AS N" +
               QuotedLiteral(Source, type);
    // The procedure takes its arguments as strings, so the name goes in as a literal, not as a
    // quoted identifier. A type T on varchar(10) that refuses nulls gives EXEC sp_addtype N'T',
    // N'varchar(10)', N'NOT NULL'.
    return "EXEC sp_addtype N" + QuotedLiteral(ObjName, type) + ", N" +
           QuotedLiteral(BaseTypeName, type) + ", N" +
           QuotedLiteral(DomainType->Nullable ? "NULL" : "NOT NULL", type);
}

std::string TDmnData::OtherServerDropStatement() const {
    switch (GetDatabaseType()) {
        case TDatabaseType::dbOracle:
            return "DROP TYPE " + QuotedFullName();
        case TDatabaseType::dbSybaseASE:
            return "exec sp_droptype " + SingleQuoted(ObjName);
        case TDatabaseType::dbMSSQL:
            // Tested before the server version, because a collection is dropped by its own
            // statement and not as a type.
            if (IsXmlSchemaCollection())
                return "DROP " + BaseTypeName + " " + QuotedFullName();
            // SQL Server 2000 has no DROP TYPE, so the procedure is used there. Without Objs the
            // version is unknown and DROP TYPE is written.
            if (Objs &&
                Objs->MSSQLServerOptions.SQLServerVersion == TMSSQLServerVersionType::st_MSSQL2000)
                return "exec sp_droptype " + SingleQuoted(ObjName);
            return "DROP TYPE " + QuotedFullName();
        default:
            return {};
    }
}

// The old check goes first, by its name (PostgreSQL drops a domain
// constraint only by name), then the new one is added under its own.
void AlterPostgreSQLDomain(TCompareContext& comparer, TDmnData& master, TDmnData& target) {
    const TFldData& m = *master.DomainType;
    const TFldData& t = *target.DomainType;
    // Only the check's text decides: a check that differs in name alone is left as it is.
    if (m.CheckSource == t.CheckSource)
        return;
    const std::string name = master.QuotedFullName();
    TStatementSink& exec = *comparer.SQLExec();
    // Each statement is also recorded as a conversion note that keeps a pointer to it, so the note
    // can be traced to its statement.
    auto add = [&](const std::string& sql) {
        TStatement* st = exec.AddStatement(sql, TStatType::stStatement, master.ObjName,
                                           TDbObject::dboDomain, TDbOperation::odbAlter);
        comparer.ConversionNotes().push_back({"Domain " + name + ": Alter constraint", st});
    };
    // A check only in the target is dropped, one only in the master is added, and a changed one
    // gets both statements in that order.
    if (!t.CheckSource.empty()) {
        if (!t.Rare().CheckName.empty()) {
            add("ALTER DOMAIN " + name + " DROP CONSTRAINT " +
                master.QuoteName(t.Rare().CheckName));
        } else {
            const std::string warning =
                "the check of domain " + name + " has no name to drop it by";
            // With no name no DROP can be written, so the warning goes into the script as a
            // comment and to the comparer as well.
            exec.AddComment(master.CommentText("WARNING: " + warning));
            comparer.DoWarning(warning);
        }
    }
    // CheckSource follows CHECK directly and so has to bring its own parentheses. For a domain d,
    // a check named c and the source (VALUE > 0), the statement ends in ADD CONSTRAINT "c"
    // CHECK(VALUE > 0) if the name is quoted; an unnamed check omits the CONSTRAINT part and
    // PostgreSQL picks a name.
    if (!m.CheckSource.empty())
        add("ALTER DOMAIN " + name + " ADD " +
            (m.Rare().CheckName.empty()
                 ? std::string()
                 : "CONSTRAINT " + master.QuoteName(m.Rare().CheckName) + " ") +
            "CHECK" + m.CheckSource);
}

}  // namespace dbc
