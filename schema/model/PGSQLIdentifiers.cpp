/*
 * Decides whether a name can stand bare in PostgreSQL and encloses it in double quotes when it
 * cannot. Characters are tested first and the keyword table is searched only for names that pass,
 * so order_1 stays bare while order, Order and 1st are quoted.
 */
#include "schema/model/OtherServerIdentifiers.h"
#include "schema/model/OtherServerQuoting.h"

namespace dbc {

namespace {

using namespace otherserver;

// The 96 entries of the PostgreSQL parser: its keywords, then three operators.
// clang-format off
constexpr const char* Keywords[] = {
    "ALL", "ANALYZE", "AND", "ANY", "ARRAY", "AS", "ASC", "ASYMMETRIC", "AUTHORIZATION", "BETWEEN",
    "BINARY", "BOTH", "CASE", "CAST", "CHECK", "COLLATE", "COLUMN", "CONSTRAINT", "CREATE",
    "CROSS", "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER",
    "DEFAULT", "DEFERRABLE", "DESC", "DISTINCT", "DO", "ELSE", "END", "EXCEPT", "FALSE", "FOR",
    "FOREIGN", "FREEZE", "FROM", "FULL", "GRANT", "GROUP", "HAVING", "ILIKE", "IN", "INITIALLY",
    "INNER", "INTERSECT", "INTO", "IS", "ISNULL", "JOIN", "LEADING", "LEFT", "LIKE", "LIMIT",
    "LOCALTIME", "LOCALTIMESTAMP", "NATURAL", "NOT", "NOTNULL", "NULL", "OFF", "OFFSET", "ON",
    "ONLY", "OR", "ORDER", "OUTER", "OVERLAPS", "PRIMARY", "REFERENCES", "RETURNING", "RIGHT",
    "SELECT", "SESSION_USER", "SIMILAR", "SOME", "SYMMETRIC", "TABLE", "THEN", "TO", "TRAILING",
    "TRUE", "UNION", "UNIQUE", "USER", "USING", "VARIADIC", "VERBOSE", "WHEN", "WHERE", "WINDOW",
    "WITH", ":=", "..", "::",
};
// clang-format on

bool IsPGLater(char c) {
    // Bytes above 127 are not in these ranges, so a name with an accented letter is quoted.
    return c == '$' || InRange(c, '0', '9') || c == '_' || InRange(c, 'a', 'z');
}

}  // namespace

TWordTable PGSQLKeywords() {
    return Keywords;
}

// Every upper-case letter forces quotes: the server folds bare names to
// lower case.
bool PGSQLQuoteIdentifier(const std::string& Name, std::string& Result, std::string* ErrorText) {
    Result = Name;
    if (Name.empty())
        return true;
    // A digit or $ may follow but not lead, hence the separate test of the first character.
    bool quote = !(Name[0] == '_' || InRange(Name[0], 'a', 'z'));
    for (std::size_t i = 1; i < Name.size() && !quote; ++i)
        quote = !IsPGLater(Name[i]);
    // The table is in upper case while a name that gets this far has no upper-case letters, so
    // without Upper no keyword would match.
    quote = quote || InTable(Keywords, Upper(Name));
    // Only a NUL byte is refused here; an inner double quote is doubled, so a"b becomes "a""b".
    return !quote || Enclose(Name, '"', '"', "PostgreSQL", Result, ErrorText);
}

}  // namespace dbc
