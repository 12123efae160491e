/*
 * Writes a grant as GRANT and REVOKE text, and that text is also the grant's identity. KeyName,
 * KeyWithoutOption and CreateSQL all go through GrantSQL and differ only in its two flags, quoting
 * and option; DropStatement and RevokeOptionSQL share RevokeSQL in the same way. Oracle, MSSQL and
 * ASE branch off to their own GRANT builders, while the REVOKE is built here for every server.
 * Since the passes match grants by comparing these texts, equal grants must give equal strings,
 * and a change of wording changes which grants are found equal.
 */
#include "schema/objects/GntData.h"

#include <algorithm>
#include <vector>

#include "schema/objects/PrivilegeWords.h"

namespace dbc {

namespace {

// Object privileges in the order the texts list them.
const TPrivilegeWords ObjectPrivileges = {
    {privilege::Delete, "DELETE"},
    {privilege::Insert, "INSERT"},
    {privilege::Select, "SELECT"},
    {privilege::Update, "UPDATE"},
    {privilege::References, "REFERENCES"},
    {privilege::TruncateTable, "TRUNCATE TABLE"},
    {privilege::UpdateStatistics, "UPDATE STATISTICS"},
    {privilege::DeleteStatistics, "DELETE STATISTICS"},
};

// Used by RevokeSQL for grants without an object on servers other than Oracle. The bit numbers
// agree with MSSQLSystemPrivileges, which the GRANT uses; a number changed in one table alone
// would make the REVOKE name a different privilege.
const TPrivilegeWords SystemPrivileges = {
    {25, "CREATE DATABASE"},  {23, "CREATE DEFAULT"},   {24, "CREATE FUNCTION"},
    {13, "CREATE PROCEDURE"}, {22, "CREATE RULE"},      {19, "CREATE TABLE"},
    {20, "CREATE VIEW"},      {26, "BACKUP DATABASE"},  {27, "BACKUP LOG"},
    {28, "DUMP DATABASE"},    {29, "DUMP TRANSACTION"}, {30, "VIEW ANY DATABASE"},
};

// The word in front of a routine or package name: Firebird needs it to know
// what kind of object the name is (a package is never a procedure).
std::string ObjectWord(TDbObject kind, bool interBase) {
    // The words end with a blank so that the name can follow directly. PROCEDURE is given whatever
    // the flag says; the other kinds need interBase, which GrantSQL sets from the server and
    // RevokeSQL passes as true.
    switch (kind) {
        case TDbObject::dboProcedure:
            return "PROCEDURE ";
        case TDbObject::dboTable:
            return interBase ? "TABLE " : "";
        case TDbObject::dboPackage:
            return interBase ? "PACKAGE " : "";
        case TDbObject::dboFunction:
            return interBase ? "FUNCTION " : "";
        case TDbObject::dboGenerator:
            return interBase ? "GENERATOR " : "";
        case TDbObject::dboException:
            return interBase ? "EXCEPTION " : "";
        default:
            return "";
    }
}

// A kind not listed, such as a role, gives an empty word, and the grantee's name then follows TO
// or FROM directly.
std::string GranteeWord(TDbObject kind) {
    switch (kind) {
        case TDbObject::dboProcedure:
            return "PROCEDURE ";
        case TDbObject::dboTrigger:
            return "TRIGGER ";
        case TDbObject::dboView:
            return "VIEW ";
        case TDbObject::dboPackage:
            return "PACKAGE ";
        case TDbObject::dboFunction:
            return "FUNCTION ";
        default:
            return "";
    }
}

// Searched in both directions, first match wins. GENERATOR and SEQUENCE share SQL$GENERATORS, so
// the name always turns back into GENERATOR; swapping the two rows would change the text, and with
// it the key, of such grants.
const std::vector<std::pair<const char*, const char*>> DdlObjects = {
    {"TABLE", "SQL$TABLES"},           {"VIEW", "SQL$VIEWS"},
    {"PROCEDURE", "SQL$PROCEDURES"},   {"FUNCTION", "SQL$FUNCTIONS"},
    {"PACKAGE", "SQL$PACKAGES"},       {"GENERATOR", "SQL$GENERATORS"},
    {"SEQUENCE", "SQL$GENERATORS"},    {"DOMAIN", "SQL$DOMAINS"},
    {"EXCEPTION", "SQL$EXCEPTIONS"},   {"ROLE", "SQL$ROLES"},
    {"CHARACTER SET", "SQL$CHARSETS"}, {"COLLATION", "SQL$COLLATIONS"},
    {"FILTER", "SQL$FILTERS"},
};

// CREATE, ALTER ANY, DROP ANY and the kind: "CREATE, ALTER ANY TABLE".
std::string DdlPrivilegeText(const TGntData& grant) {
    const TPrivilegeWords ddl = {{privilege::Create, "CREATE"},
                                 {privilege::AlterAny, "ALTER ANY"},
                                 {privilege::DropAny, "DROP ANY"}};
    return JoinWords(PresentWords(grant.Privileges, ddl)) + " " + DdlObjectWord(grant.ObjectName);
}

}  // namespace

// The match is exact, case included: "TABLE" gives SQL$TABLES, "table" gives an empty string.
std::string DdlObjectName(const std::string& word) {
    for (const auto& [w, name] : DdlObjects)
        if (word == w)
            return name;
    return {};
}

std::string DdlObjectWord(const std::string& name) {
    for (const auto& [word, n] : DdlObjects)
        if (name == n)
            return word;
    return {};
}

// A grant's columns are a set the server keeps one row each: written in
// name order, equal grants have equal texts whatever order they were named in.
std::string TGntData::ColumnListText(bool quoted) const {
    // No columns means a grant on the whole object, which must not get empty parentheses.
    if (Columns.empty())
        return {};
    // Sorts a copy, so the member keeps its order. Sorting comes before quoting, which gives the
    // quoted statement and the unquoted key the same column order: NAME, ID becomes " (ID, NAME)".
    std::vector<std::string> columns = Columns;
    std::sort(columns.begin(), columns.end());
    for (std::string& column : columns)
        column = Quote(column, quoted);
    return " (" + JoinWords(columns) + ")";
}

// Tests for equality, not for containment: bits 1, 2, 3, 4 and 6 and no others. One extra bit,
// such as Execute, makes it false and the privileges are then listed by word.
bool TGntData::HasTablePrivilegeSet() const {
    std::bitset<48> set;
    for (std::size_t bit : {privilege::Insert, privilege::Update, privilege::Delete,
                            privilege::Select, privilege::References})
        set.set(bit);
    return Privileges == set;
}

// The GRANT text. Firebird 3 stores WITH ADMIN OPTION as grant option 2, so
// any option other than 0 is written.
std::string TGntData::GrantSQL(bool quoted, bool withOption) const {
    switch (GetDatabaseType()) {
        case TDatabaseType::dbOracle:
            return OracleGrantSQL(quoted, withOption);
        case TDatabaseType::dbMSSQL:
        case TDatabaseType::dbSybaseASE:
            return MSSQLGrantSQL(quoted, withOption);
        default:
            break;
    }
    // KeyWithoutOption passes withOption as false, which hides the option even when the grant has
    // one.
    const bool option = withOption && GrantOption != 0;
    // Roles are handled first because they take ADMIN OPTION, not GRANT OPTION, and have no ON
    // clause.
    if (IsRoleGrant())
        return "GRANT " + Quote(ObjectName, quoted) + " TO " + Quote(Grantee, quoted) +
               (option ? " WITH ADMIN OPTION" : "");
    // The stored text is returned as it is, so quoting and the option flag have no effect on it.
    if (ObjectKind == TDbObject::dboUnknown && !GrantText.empty())
        return GrantText;
    // Must come before the word list below, which knows nothing of the Create, AlterAny and
    // DropAny bits and would leave the privilege out.
    if (IsDdlGrant())
        return "GRANT " + DdlPrivilegeText(*this) + " TO " + GranteeWord(GranteeKind) +
               Quote(Grantee, quoted) + (option ? " WITH GRANT OPTION" : "");
    const bool interBase = GetDatabaseType() == TDatabaseType::dbInterBase;
    std::vector<std::string> words;
    if (Privileges.test(privilege::All)) {
        words.push_back("ALL");
    } else if (ObjectKind == TDbObject::dboUnknown || ObjectKind == TDbObject::dboTable ||
               ObjectKind == TDbObject::dboView) {
        // The full set is written as ALL, so a grant read as five single privileges has the same
        // text as one read with the All bit.
        if (HasTablePrivilegeSet())
            words.push_back("ALL");
        else
            words = PresentWords(Privileges, ObjectPrivileges);
    }
    // These bits are added for any kind of object. A procedure gets none of the table words above,
    // so with Execute alone its list is just EXECUTE.
    if (Privileges.test(privilege::Connect))
        words.push_back("CONNECT");
    if (Privileges.test(privilege::Execute))
        words.push_back("EXECUTE");
    if (Privileges.test(privilege::Usage))
        words.push_back("USAGE");
    std::string text = "GRANT " + JoinWords(words) + ColumnListText(quoted);
    // On InterBase an unquoted UPDATE grant on columns B and A of table T to user U reads "GRANT
    // UPDATE (A, B) ON TABLE T TO U".
    if (!ObjectName.empty())
        text += " ON " + ObjectWord(ObjectKind, interBase) + Quote(ObjectName, quoted);
    text += " TO " + GranteeWord(GranteeKind) + Quote(Grantee, quoted);
    if (option)
        text += " WITH GRANT OPTION";
    return text;
}

// Names are always quoted here, because a REVOKE is only executed and never serves as a key.
std::string TGntData::RevokeSQL(bool optionOnly) const {
    const TDatabaseType type = GetDatabaseType();
    // Tested before the unknown kind below, whose system privilege table has no words for the DDL
    // bits.
    if (IsDdlGrant())
        return "REVOKE " + std::string(optionOnly ? "GRANT OPTION FOR " : "") +
               DdlPrivilegeText(*this) + " FROM " + GranteeWord(GranteeKind) + QuoteName(Grantee);
    if (ObjectKind == TDbObject::dboUnknown) {
        // Oracle's system privileges are words of their own.
        const std::string words = type == TDatabaseType::dbOracle
                                      ? OracleSystemPrivilegeText()
                                      : JoinWords(PresentWords(Privileges, SystemPrivileges));
        return "REVOKE " + words + " FROM " + QuoteName(Grantee);
    }
    if (IsRoleGrant())
        return "REVOKE " + std::string(optionOnly ? "ADMIN OPTION FOR " : "") +
               QuoteName(ObjectName) + " FROM " + QuoteName(Grantee);
    std::vector<std::string> words;
    // ASE lists the five privileges by word, as MSSQLGrantSQL does for it. A view also has them
    // listed unless its All bit is set.
    if (Privileges.test(privilege::All) ||
        (ObjectKind == TDbObject::dboTable && HasTablePrivilegeSet() &&
         type != TDatabaseType::dbSybaseASE)) {
        words.push_back("ALL");
    } else {
        words = PresentWords(Privileges, ObjectPrivileges);
        if (Privileges.test(privilege::Usage))
            words.push_back("USAGE");
    }
    // EXECUTE carries its own ON and must stay the last word, because the object's name follows it
    // directly. A package gives "EXECUTE ON PACKAGE ", a procedure "EXECUTE ON PROCEDURE ", and
    // MSSQL the bare "EXECUTE ON".
    const bool execute = Privileges.test(privilege::Execute);
    if (execute)
        words.push_back(type == TDatabaseType::dbMSSQL
                            ? std::string("EXECUTE ON")
                            : "EXECUTE ON " + (ObjectKind == TDbObject::dboPackage ||
                                                       ObjectKind == TDbObject::dboFunction
                                                   ? ObjectWord(ObjectKind, true)
                                                   : std::string("PROCEDURE ")));
    std::string text = JoinWords(words);
    if (execute) {
        // "EXECUTE ON PROCEDURE " already ends with its blank.
        if (text.back() != ' ')
            text += " ";
        text += QuoteName(ObjectName) + " FROM ";
    } else {
        // A column grant is revoked with its columns: without them the
        // REVOKE would also take the privilege on the whole table.
        text += ColumnListText(true);
        // USAGE names the kind of its object; a table's privileges need none.
        const bool usage =
            ObjectKind == TDbObject::dboGenerator || ObjectKind == TDbObject::dboException;
        text += " ON " + (usage ? ObjectWord(ObjectKind, true) : std::string()) +
                QuoteName(ObjectName) + " FROM ";
    }
    text += GranteeWord(GranteeKind) + QuoteName(Grantee);
    // The option prefix belongs right after REVOKE, before the privileges: "REVOKE GRANT OPTION
    // FOR SELECT ON T FROM U", names shown unquoted.
    return "REVOKE " + std::string(optionOnly ? "GRANT OPTION FOR " : "") + text;
}

// The option is part of the key, so the same privilege with and without it counts as two different
// grants.
std::string TGntData::KeyName() const {
    return GrantSQL(false, true);
}

// RevokeGrants looks this key up among the master's grants; when it is found, only the option is
// revoked and the privilege stays.
std::string TGntData::KeyWithoutOption() const {
    return GrantSQL(false, false);
}

// Differs from KeyName in the quoting alone.
std::string TGntData::CreateSQL() const {
    return GrantSQL(true, true);
}

std::string TGntData::DropStatement() const {
    return RevokeSQL(false);
}

std::string TGntData::RevokeOptionSQL() const {
    return RevokeSQL(true);
}

}  // namespace dbc
