// The GRANT texts of Oracle, MSSQL and ASE. Names go through the server's
// quoting like every other text; a grant's key is written without it.
#include "schema/objects/GntData.h"
#include "schema/objects/PrivilegeWords.h"

namespace dbc {

namespace {

// EXECUTE is an ordinary word of this table, whereas RevokeSQL adds it separately together with
// its ON.
const TPrivilegeWords OracleObjectPrivileges = {
    {privilege::Delete, "DELETE"},         {privilege::Insert, "INSERT"},
    {privilege::Select, "SELECT"},         {privilege::Update, "UPDATE"},
    {privilege::References, "REFERENCES"}, {privilege::Execute, "EXECUTE"},
};

// GRANT and REVOKE both read this table through OracleSystemPrivilegeText, so a changed row
// affects the two alike.
const TPrivilegeWords OracleSystemPrivileges = {
    {9, "CREATE DATABASE LINK"},
    {11, "CREATE SESSION"},
    {16, "CREATE PUBLIC SYNONYM"},
    {15, "CREATE SYNONYM"},
    {14, "CREATE TYPE"},
    {19, "CREATE TABLE"},
    {20, "CREATE VIEW"},
    {12, "CREATE TRIGGER"},
    {13, "CREATE PROCEDURE"},
    {10, "CREATE SEQUENCE"},
    {21, "CREATE INDEXTYPE"},
    {18, "DROP PUBLIC SYNONYM"},
    {17, "DROP SYNONYM"},
    {40, "DROP TYPE"},
    {35, "DROP TABLE"},
    {36, "DROP VIEW"},
    {37, "DROP TRIGGER"},
    {38, "DROP PROCEDURE"},
    {39, "DROP SEQUENCE"},
    {41, "DROP INDEXTYPE"},
    {34, "UNLIMITED TABLESPACE"},
    {42, "FORCE ANY TRANSACTION"},
};

// Bits 31 and 32 are the TruncateTable and UpdateStatistics flags, with the same words as in
// MSSQLObjectPrivileges. A grant thus names them alike with or without an object.
const TPrivilegeWords MSSQLSystemPrivileges = {
    {25, "CREATE DATABASE"},  {23, "CREATE DEFAULT"},    {24, "CREATE FUNCTION"},
    {13, "CREATE PROCEDURE"}, {22, "CREATE RULE"},       {19, "CREATE TABLE"},
    {20, "CREATE VIEW"},      {26, "BACKUP DATABASE"},   {27, "BACKUP LOG"},
    {28, "DUMP DATABASE"},    {29, "DUMP TRANSACTION"},  {30, "VIEW ANY DATABASE"},
    {31, "TRUNCATE TABLE"},   {32, "UPDATE STATISTICS"},
};

const TPrivilegeWords MSSQLObjectPrivileges = {
    {privilege::Delete, "DELETE"},
    {privilege::Insert, "INSERT"},
    {privilege::Select, "SELECT"},
    {privilege::Update, "UPDATE"},
    {privilege::References, "REFERENCES"},
    {privilege::Execute, "EXECUTE"},
    {privilege::Connect, "CONNECT"},
    {privilege::TruncateTable, "TRUNCATE TABLE"},
    {privilege::UpdateStatistics, "UPDATE STATISTICS"},
    {privilege::DeleteStatistics, "DELETE STATISTICS"},
};

}  // namespace

// A member function because RevokeSQL is in another source file and cannot reach the table, which
// is local to this one.
std::string TGntData::OracleSystemPrivilegeText() const {
    return JoinWords(PresentWords(Privileges, OracleSystemPrivileges));
}

// The option and the columns belong to the grant: written without them, a
// grant with the option would equal one without, and a column grant would
// give the privilege on the whole table.
std::string TGntData::OracleGrantSQL(bool quoted, bool withOption) const {
    // A stored text takes precedence over all the other fields; neither quoting nor the option
    // flag changes it.
    if (!GrantText.empty())
        return "GRANT " + GrantText;
    const bool option = withOption && GrantOption != 0;
    const std::string to = " TO " + Quote(Grantee, quoted);
    // Without an object the bits are system privileges, and their option is ADMIN OPTION, not
    // GRANT OPTION.
    if (ObjectName.empty())
        return "GRANT " + OracleSystemPrivilegeText() + to + (option ? " WITH ADMIN OPTION" : "");
    // An object name without a single privilege bit is taken as a role: role R to user U gives
    // "GRANT R TO U". ObjectKind is not consulted, so this test has to precede the word list,
    // which would be empty.
    if (Privileges.none())
        return "GRANT " + Quote(ObjectName, quoted) + to + (option ? " WITH ADMIN OPTION" : "");
    // Only the All bit gives ALL here. The five table privileges together are still listed one by
    // one, unlike in MSSQLGrantSQL.
    const std::string words = Privileges.test(privilege::All)
                                  ? std::string("ALL")
                                  : JoinWords(PresentWords(Privileges, OracleObjectPrivileges));
    // The columns follow the privilege words: "GRANT UPDATE (A, B) ON T TO U".
    return "GRANT " + words + ColumnListText(quoted) + " ON " + Quote(ObjectName, quoted) + to +
           (option ? " WITH GRANT OPTION" : "");
}

std::string TGntData::MSSQLGrantSQL(bool quoted, bool withOption) const {
    if (!GrantText.empty())
        return GrantText;
    const bool ase = GetDatabaseType() == TDatabaseType::dbSybaseASE;
    const bool option = withOption && GrantOption != 0;
    // CONNECT has a form of its own, with ObjectName after TO and Grantee after AS, but only when
    // it is the sole bit. Together with others it is one word in the list below.
    std::bitset<48> connect;
    connect.set(privilege::Connect);
    if (Privileges == connect)
        return "GRANT CONNECT TO " + Quote(ObjectName, quoted) + " AS " + Quote(Grantee, quoted);
    const std::string to = " TO " + Quote(Grantee, quoted);
    // ASE requires the word ROLE in front of the role's name; MSSQL takes the name alone.
    if (IsRoleGrant())
        return (ase ? "GRANT ROLE " : "GRANT ") + Quote(ObjectName, quoted) + to +
               (option ? " WITH ADMIN OPTION" : "");
    const std::string withGrant = option ? " WITH GRANT OPTION" : "";
    // Both conditions are needed: a grant of unknown kind that does name an object goes on to the
    // object privileges and gets its ON clause.
    if (ObjectKind == TDbObject::dboUnknown && ObjectName.empty())
        return "GRANT " + JoinWords(PresentWords(Privileges, MSSQLSystemPrivileges)) + to +
               withGrant;
    const bool tableLike = ObjectKind == TDbObject::dboUnknown ||
                           ObjectKind == TDbObject::dboTable || ObjectKind == TDbObject::dboView;
    // ASE is kept out of the shortening to ALL, in step with RevokeSQL, so a grant and its revoke
    // name the same privileges. The All bit itself gives ALL on both servers.
    const std::string words =
        Privileges.test(privilege::All) || (tableLike && HasTablePrivilegeSet() && !ase)
            ? std::string("ALL")
            : JoinWords(PresentWords(Privileges, MSSQLObjectPrivileges));
    std::string text = "GRANT " + words + ColumnListText(quoted);
    // Without a name the ON clause is dropped as a whole, since ON must be followed by an object.
    if (!ObjectName.empty())
        text += " ON " + Quote(ObjectName, quoted);
    return text + to + withGrant;
}

}  // namespace dbc
