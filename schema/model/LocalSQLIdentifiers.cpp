/*
 * Decides whether a name can stand bare in local SQL and puts it in double quotes when it cannot.
 * LocalSQLQuoteIdentifier is the way in: it copies the name to the result, asks LocalNeedsQuotes,
 * and calls Enclose only on a yes. The keyword table serves both this test and the callers of
 * LocalSQLKeywords, so a word added there is also quoted from then on.
 */
#include "schema/model/OtherServerIdentifiers.h"
#include "schema/model/OtherServerQuoting.h"

namespace dbc {

namespace {

using namespace otherserver;

// The 215 keywords of the local-SQL parser (Paradox and dBASE).
// clang-format off
constexpr const char* Keywords[] = {
    "IACTIVE", "ACTIVE", "AFTER", "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "ASCENDING",
    "AT", "AUTOINC", "AVG", "BEGIN", "BETWEEN", "BLOB", "BOOLEAN", "BOTH", "BY", "BYTES", "CACHE",
    "CASCADE", "CAST", "CHAR", "CHARACTER", "CHECK", "CHECK_POINT_LENGTH", "COLLATE", "COLUMN",
    "COMMIT", "COMMITTED", "COMPUTED", "CONDITIONAL", "CONSTRAINT", "CONTAINING", "COUNT",
    "CREATE", "CSTRING", "CURRENT", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURSOR",
    "DATABASE", "DATE", "DAY", "DEC", "DECIMAL", "DECLARE", "DEFAULT", "DELETE", "DESC",
    "DESCENDING", "DISTINCT", "DO", "DOMAIN", "DOUBLE", "DROP", "ELSE", "END", "ENTRY_POINT",
    "ESCAPE", "EXCEPTION", "EXECUTE", "EXISTS", "EXIT", "EXTERNAL", "EXTRACT", "FILE", "FILTER",
    "FLOAT", "FOR", "FOREIGN", "FROM", "FULL", "FUNCTION", "GDSCODE", "GENERATOR", "GEN_ID",
    "GRANT", "GROUP", "GROUP_COMMIT_WAIT_TIME", "HAVING", "HOUR", "IF", "IN", "INACTIVE", "INDEX",
    "INNER", "INPUT_TYPE", "INSERT", "INT", "INTEGER", "INTO", "IS", "ISOLATION", "JOIN", "KEY",
    "LEADING", "LEFT", "LENGTH", "LEVEL", "LIKE", "LOGFILE", "LONG", "LOG_BUFFER_SIZE", "LOWER",
    "MANUAL", "MAX", "MAXIMUM", "MAXIMUM_SEGMENT", "MERGE", "MESSAGE", "MIN", "MINUTE",
    "MODULE_NAME", "MONEY", "MONTH", "NAMES", "NATIONAL", "NATURAL", "NCHAR", "NO", "NOT", "NULL",
    "NUM_LOG_BUFFERS", "NUMERIC", "OF", "ON", "ONLY", "OPTION", "OR", "ORDER", "OUTER",
    "OUTPUT_TYPE", "OVERFLOW", "PAGE", "PAGES", "PAGE_SIZE", "PARAMETER", "PASSWORD", "PLAN",
    "POSITION", "POST_EVENT", "PRECISION", "PRIMARY", "PRIVILEGES", "PROCEDURE", "PROTECTED",
    "RAW_PARTITIONS", "READ", "REAL", "REFERENCES", "RESERV", "RESERVING", "RETAIN",
    "RETURNING_VALUES", "RETURNS", "REVOKE", "RIGHT", "ROLLBACK", "SCHEMA", "SECOND", "SEGMENT",
    "SELECT", "SET", "SHADOW", "SHARED", "SINGULAR", "SIZE", "SMALLINT", "SNAPSHOT", "SOME",
    "SORT", "SQLCODE", "STABILITY", "STARTING", "STARTS", "STATISTICS", "SUB_TYPE", "SUBSTRING",
    "SUM", "SUSPEND", "TABLE", "THEN", "TIME", "TIMESTAMP", "TIMEZONE_HOUR", "TIMEZONE_MINUTE",
    "TO", "TRAILING", "TRANSACTION", "TRIGGER", "TRIM", "UNCOMMITTED", "UNION", "UNIQUE", "UPDATE",
    "UPPER", "USER", "VALUE", "VALUES", "VARCHAR", "VARIABLE", "VARYING", "VIEW", "WAIT", "WHEN",
    "WHERE", "WHILE", "WITH", "WORK", "WRITE", "YEAR",
};
// clang-format on

bool IsLocalPlain(char c) {
    // Only ASCII letters, digits and the underscore pass. A byte above 127, as in accented or
    // UTF-8 text, falls outside the ranges and so forces quotes.
    return InRange(c, '0', '9') || InRange(c, 'A', 'Z') || InRange(c, 'a', 'z') || c == '_';
}

bool LocalNeedsQuotes(const std::string& name) {
    // An empty name counts as plain, so it comes back empty instead of as a pair of quotes.
    if (name.empty())
        return false;
    // The table is in upper case, so the name is folded before the search: "Order" is looked up as
    // ORDER and found.
    if (InTable(Keywords, Upper(name)))
        return true;
    // Not in the server's rule, which writes such names bare and breaks the
    // statement: a blank or a sign anywhere, or a digit first.
    if (InRange(name[0], '0', '9'))
        return true;
    // The digit test above is needed because this loop accepts digits in any place: "2nd" would
    // pass here, while "Cust No" is caught at its blank.
    for (char c : name)
        if (!IsLocalPlain(c))
            return true;
    return false;
}

}  // namespace

TWordTable LocalSQLKeywords() {
    return Keywords;
}

bool LocalSQLQuoteIdentifier(const std::string& Name, std::string& Result, std::string* ErrorText) {
    Result = Name;
    // A plain name returns true without reaching Enclose, so false can only mean that quoting was
    // needed and Enclose failed. Enclose gets the name in its original letter case.
    return !LocalNeedsQuotes(Name) || Enclose(Name, '"', '"', "local SQL", Result, ErrorText);
}

}  // namespace dbc
