/*
 * Decides whether a name can stand bare in MSSQL and puts it in square brackets when it cannot.
 * MSSQLQuoteIdentifier checks the first character, then the later ones, then both word tables, and
 * hands the name to Enclose if one of these checks objects. The two tables overlap but neither
 * contains the other, which is why both are searched. They are also handed out separately through
 * MSSQLKeywords and MSSQLReservedWords.
 */
#include "schema/model/OtherServerIdentifiers.h"
#include "schema/model/OtherServerQuoting.h"

namespace dbc {

namespace {

using namespace otherserver;

// The 194 entries of the MSSQL parser: its keywords, then operator names in angle brackets.
// clang-format off
constexpr const char* Keywords[] = {
    "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUTHORIZATION", "BACKUP", "BEGIN",
    "BETWEEN", "BINARY", "BREAK", "BROWSE", "BULK", "BY", "CASCADE", "CASE", "CHAR", "CHARACTER",
    "CHECK", "CHECKPOINT", "CLOSE", "CLUSTERED", "COALESCE", "COLLATE", "COLUMN", "COMMIT",
    "COMPUTE", "CONSTRAINT", "CONTAINS", "CONTAINSTABLE", "CONTINUE", "CONVERT", "CREATE", "CROSS",
    "CURRENT", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "CURSOR",
    "DATABASE", "DBCC", "DEALLOCATE", "DEC", "DECIMAL", "DECLARE", "DEFAULT", "DELETE", "DENY",
    "DESC", "DISK", "DISTINCT", "DISTRIBUTED", "DOUBLE", "DROP", "DUMMY", "DUMP", "ELSE", "END",
    "ERRLVL", "ESCAPE", "EXCEPT", "EXEC", "EXECUTE", "EXISTS", "EXIT", "FETCH", "FILE",
    "FILLFACTOR", "FLOAT", "FOR", "FOREIGN", "FREETEXT", "FREETEXTTABLE", "FROM", "FULL",
    "FUNCTION", "GOTO", "GRANT", "GROUP", "HAVING", "HOLDLOCK", "IDENTITY", "IDENTITY_INSERT",
    "IDENTITYCOL", "IF", "IN", "INDEX", "INNER", "INSERT", "INT", "INTEGER", "INTERSECT", "INTO",
    "IS", "JOIN", "KEY", "KILL", "LEFT", "LIKE", "LINENO", "LOAD", "NATIONAL", "NOCHECK",
    "NONCLUSTERED", "NOT", "NULL", "NULLIF", "NUMERIC", "OF", "OFF", "OFFSETS", "ON", "OPEN",
    "OPENDATASOURCE", "OPENQUERY", "OPENROWSET", "OPENXML", "OPTION", "OR", "ORDER", "OUTER",
    "OVER", "PERCENT", "PLAN", "PRECISION", "PRIMARY", "PRINT", "PROC", "PROCEDURE", "PUBLIC",
    "RAISERROR", "READ", "READTEXT", "REAL", "RECONFIGURE", "REFERENCES", "REPLICATION", "RESTORE",
    "RESTRICT", "RETURN", "REVOKE", "RIGHT", "ROLLBACK", "ROWCOUNT", "ROWGUIDCOL", "RULE", "SAVE",
    "SCHEMA", "SELECT", "SESSION_USER", "SET", "SETUSER", "SHUTDOWN", "SMALLINT", "SOME",
    "STATISTICS", "SYSTEM_USER", "TABLE", "TEXTSIZE", "THEN", "TIMESTAMP", "TO", "TOP", "TRAN",
    "TRANSACTION", "TRIGGER", "TRUNCATE", "TSEQUAL", "UNION", "UNIQUE", "UPDATE", "UPDATETEXT",
    "USE", "USER", "VALUES", "VARCHAR", "VARYING", "VIEW", "WAITFOR", "WHEN", "WHERE", "WHILE",
    "WITH", "<>", "<=", "<EQ>", "<NE>", "<LT>", "<GT>", "<LE>", "<GE>",
};
// clang-format on

// The 174 reserved words.
// clang-format off
constexpr const char* ReservedWords[] = {
    "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUTHORIZATION", "BACKUP", "BEGIN",
    "BETWEEN", "BREAK", "BROWSE", "BULK", "BY", "CASCADE", "CASE", "CHECK", "CHECKPOINT", "CLOSE",
    "CLUSTERED", "COALESCE", "COLLATE", "COLUMN", "COMMIT", "COMPUTE", "CONSTRAINT", "CONTAINS",
    "CONTAINSTABLE", "CONTINUE", "CONVERT", "CREATE", "CROSS", "CURRENT", "CURRENT_DATE",
    "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "CURSOR", "DATABASE", "DBCC",
    "DEALLOCATE", "DECLARE", "DEFAULT", "DELETE", "DENY", "DESC", "DISK", "DISTINCT",
    "DISTRIBUTED", "DOUBLE", "DROP", "DUMMY", "DUMP", "ELSE", "END", "ERRLVL", "ESCAPE", "EXCEPT",
    "EXEC", "EXECUTE", "EXISTS", "EXIT", "FETCH", "FILE", "FILLFACTOR", "FOR", "FOREIGN",
    "FREETEXT", "FREETEXTTABLE", "FROM", "FULL", "FUNCTION", "GOTO", "GRANT", "GROUP", "HAVING",
    "HOLDLOCK", "IDENTITY", "IDENTITY_INSERT", "IDENTITYCOL", "IF", "IN", "INDEX", "INNER",
    "INSERT", "INTERSECT", "INTO", "IS", "JOIN", "KEY", "KILL", "LEFT", "LIKE", "LINENO", "LOAD",
    "NATIONAL", "NOCHECK", "NONCLUSTERED", "NOT", "NULL", "NULLIF", "OF", "OFF", "OFFSETS", "ON",
    "OPEN", "OPENDATASOURCE", "OPENQUERY", "OPENROWSET", "OPENXML", "OPTION", "OR", "ORDER",
    "OUTER", "OVER", "PERCENT", "PLAN", "PRECISION", "PRIMARY", "PRINT", "PROC", "PROCEDURE",
    "PUBLIC", "RAISERROR", "READ", "READTEXT", "RECONFIGURE", "REFERENCES", "REPLICATION",
    "RESTORE", "RESTRICT", "RETURN", "REVOKE", "RIGHT", "ROLLBACK", "ROWCOUNT", "ROWGUIDCOL",
    "RULE", "SAVE", "SCHEMA", "SELECT", "SESSION_USER", "SET", "SETUSER", "SHUTDOWN", "SOME",
    "STATISTICS", "SYSTEM_USER", "TABLE", "TEXTSIZE", "THEN", "TO", "TOP", "TRAN", "TRANSACTION",
    "TRIGGER", "TRUNCATE", "TSEQUAL", "UNION", "UNIQUE", "UPDATE", "UPDATETEXT", "USE", "USER",
    "VALUES", "VARYING", "VIEW", "WAITFOR", "WHEN", "WHERE", "WHILE", "WITH", "WRITETEXT",
};
// clang-format on

bool IsMSSQLStart(char c) {
    // Digits and '@' are missing here because they may only follow the first character. A name
    // such as "#tmp" starts with an accepted sign and can stay bare.
    return c == '#' || c == '$' || InRange(c, 'A', 'Z') || c == '_' || InRange(c, 'a', 'z') ||
           IsHighLetter(c);
}

bool IsMSSQLLater(char c) {
    // Builds on the start rule, so a character newly allowed at the start is allowed later too.
    // With '@' added only here, "a@1" stays bare while "@a" gets brackets.
    return IsMSSQLStart(c) || InRange(c, '0', '9') || c == '@';
}

}  // namespace

// The list includes the operator entries behind WITH, such as "<>" and "<EQ>", so a caller that
// wants words alone has to skip the entries starting with '<'.
TWordTable MSSQLKeywords() {
    return Keywords;
}

// Type words such as INT, FLOAT and VARCHAR are not in this list; they stand only in the keyword
// table.
TWordTable MSSQLReservedWords() {
    return ReservedWords;
}

// An operator name ("<...>") is never quoted.
bool MSSQLQuoteIdentifier(const std::string& Name, std::string& Result, std::string* ErrorText) {
    Result = Name;
    // The empty test must come first, since the rest of the function relies on a first character.
    // Both cases succeed with Result equal to Name.
    if (Name.empty() || Name[0] == '<')
        return true;
    // The first character has the stricter rule: "1st" is marked for quoting here, and the loop
    // below is then not entered.
    bool quote = !IsMSSQLStart(Name[0]);
    // Starts at 1 because the first character is already judged, and stops at the first character
    // that needs quotes: for "Order Date" that is the blank at index 5.
    for (std::size_t i = 1; i < Name.size() && !quote; ++i)
        quote = !IsMSSQLLater(Name[i]);
    // Both tables are in upper case, so "order" has to become ORDER to be found. The folded copy
    // serves the search only; Enclose receives the name as it was written.
    const std::string upper = Upper(Name);
    // Each table catches words the other lacks: CHAR is only among the keywords, WRITETEXT only
    // among the reserved words. The operator entries cannot match here, since a name starting with
    // '<' has already returned.
    quote = quote || InTable(Keywords, upper) || InTable(ReservedWords, upper);
    // False is returned only when quoting was needed and Enclose failed.
    return !quote || Enclose(Name, '[', ']', "MSSQL", Result, ErrorText);
}

}  // namespace dbc
