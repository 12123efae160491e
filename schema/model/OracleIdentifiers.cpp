/*
 * Decides whether a name can stand bare in Oracle and encloses it in double quotes when it cannot.
 * A bare name starts with A to Z, goes on with the characters of IsOracleLater and is no keyword.
 * Thus EMP_1 stays as it is, while Emp, 1EMP and DATE are quoted.
 */
#include "schema/model/OtherServerIdentifiers.h"
#include "schema/model/OtherServerQuoting.h"

namespace dbc {

namespace {

using namespace otherserver;

// The 112 keywords of the Oracle parser.
// clang-format off
constexpr const char* Keywords[] = {
    "ACCESS", "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUDIT", "BEGIN", "BETWEEN", "BY",
    "CHAR", "CHECK", "CLUSTER", "COLUMN", "COMMENT", "COMPRESS", "CONNECT", "CREATE", "CURRENT",
    "DATE", "DECIMAL", "DECLARE", "DEFAULT", "DELETE", "DESC", "DISTINCT", "DROP", "ELSE",
    "EXCLUSIVE", "EXISTS", "FILE", "FLOAT", "FOR", "FROM", "GRANT", "GROUP", "HAVING",
    "IDENTIFIED", "IMMEDIATE", "IN", "INCREMENT", "INDEX", "INITIAL", "INSERT", "INTEGER",
    "INTERSECT", "INTO", "IS", "LEVEL", "LIKE", "LOCK", "LONG", "MAXEXTENTS", "MINUS", "MLSLABEL",
    "MODE", "MODIFY", "NOAUDIT", "NOCOMPRESS", "NOT", "NOWAIT", "NULL", "NUMBER", "OF", "OFFLINE",
    "ON", "ONLINE", "OPTION", "OR", "ORDER", "PCTFREE", "PRIOR", "PRIVILEGES", "PROCEDURE",
    "PUBLIC", "RAW", "RENAME", "RESOURCE", "REVOKE", "ROW", "ROWID", "ROWNUM", "ROWS", "SELECT",
    "SESSION", "SET", "SHARE", "SIZE", "SMALLINT", "START", "SUCCESSFUL", "SYNONYM", "SYSDATE",
    "TABLE", "THEN", "TO", "TRIGGER", "UID", "UNION", "UNIQUE", "UPDATE", "USER", "VALIDATE",
    "VALUES", "VARCHAR", "VARCHAR2", "VIEW", "WHENEVER", "WHERE", "WITH",
};
// clang-format on

bool IsOracleLater(char c) {
    // Lower-case letters are left out because Oracle folds bare names to upper case: an unquoted
    // Emp would come to mean EMP.
    return c == '#' || c == '$' || InRange(c, '0', '9') || InRange(c, 'A', 'Z') || c == '_';
}

}  // namespace

TWordTable OracleKeywords() {
    // The span points at the constant array, which lives as long as the program, so callers may
    // keep it.
    return Keywords;
}

// Oracle has no way to write a double quote inside a name.
bool OracleQuoteIdentifier(const std::string& Name, std::string& Result, std::string* ErrorText) {
    // Set before any test, so that an empty or bare name is already the answer.
    Result = Name;
    if (Name.empty())
        return true;
    bool quote = InTable(Keywords, Upper(Name)) || !InRange(Name[0], 'A', 'Z');
    for (std::size_t i = 1; i < Name.size() && !quote; ++i)
        quote = !IsOracleLater(Name[i]);
    // A double quote is no bare character, so a name holding one always gets here, where it is
    // passed as forbidden and refused instead of doubled.
    return !quote || Enclose(Name, '"', '"', "Oracle", Result, ErrorText, '"');
}

}  // namespace dbc
