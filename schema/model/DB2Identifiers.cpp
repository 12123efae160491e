/*
 * Decides whether a DB2 identifier needs double quotes, and supplies the keyword list used for
 * that. Keywords are matched on an upper-cased copy, but the characters are tested in the name as
 * given, so one lower-case letter is enough to force quotes.
 */
#include "schema/model/OtherServerIdentifiers.h"
#include "schema/model/OtherServerQuoting.h"

namespace dbc {

namespace {

using namespace otherserver;

// The 82 keywords of the DB2 parser.
// clang-format off
constexpr const char* Keywords[] = {
    "ADD", "AFTER", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "BEFORE", "BEGIN", "BETWEEN", "BY",
    "CALL", "CASE", "CAST", "CHECK", "COLUMN", "COMMIT", "CONSTRAINT", "CREATE", "CURRENT",
    "CURSOR", "DECLARE", "DEFAULT", "DELETE", "DESC", "DISTINCT", "DROP", "EACH", "ELSE", "END",
    "EXISTS", "FETCH", "FOR", "FOREIGN", "FROM", "FUNCTION", "GRANT", "GROUP", "HAVING", "IF",
    "IN", "INDEX", "INSERT", "INTO", "IS", "KEY", "LIKE", "NOT", "NULL", "OF", "ON", "OR", "ORDER",
    "PRIMARY", "PROCEDURE", "REFERENCES", "REFERENCING", "RETURN", "RETURNS", "REVOKE", "ROLLBACK",
    "ROW", "SCHEMA", "SELECT", "SET", "TABLE", "THEN", "TO", "TRIGGER", "UNION", "UNIQUE",
    "UPDATE", "USER", "VALUES", "VIEW", "WHEN", "WHERE", "WHILE", "WITH", "YEAR", "YEARS",
};
// clang-format on

bool IsDB2Later(char c) {
    return c == '#' || c == '$' || InRange(c, '0', '9') || InRange(c, '@', 'Z') || c == '_';
}

}  // namespace

TWordTable DB2Keywords() {
    return Keywords;
}

bool DB2QuoteIdentifier(const std::string& Name, std::string& Result, std::string* ErrorText) {
    Result = Name;
    if (Name.empty())
        return true;
    // The first character must be a capital letter; digits, '#', '$', '@' and '_' are accepted
    // only after it. A_1 stays bare, while _A1 and Ab are quoted.
    bool quote = InTable(Keywords, Upper(Name)) || !InRange(Name[0], 'A', 'Z');
    for (std::size_t i = 1; i < Name.size() && !quote; ++i)
        quote = !IsDB2Later(Name[i]);
    // Enclose receives Name in its own case, even when the match was a keyword.
    return !quote || Enclose(Name, '"', '"', "DB2", Result, ErrorText);
}

}  // namespace dbc
