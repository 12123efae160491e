/*
 * Decides whether an ASA identifier must stand in double quotes, and hands out the two word lists
 * that decision rests on. A name is upper-cased first, then looked up in both tables; its
 * characters are tested one by one only if neither table holds it. The character tests also see
 * the upper-cased copy, so a name in lower case can pass without quotes.
 */
#include "schema/model/OtherServerIdentifiers.h"
#include "schema/model/OtherServerQuoting.h"

namespace dbc {

namespace {

using namespace otherserver;

// The 125 keywords of the ASA parser.
// clang-format off
constexpr const char* Keywords[] = {
    "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "BEGIN", "BETWEEN", "BINARY", "BIT", "BY",
    "CALL", "CASCADE", "CASE", "CAST", "CHAR", "CHARACTER", "CHECK", "CHECKPOINT", "CLOSE",
    "COMMENT", "COMMIT", "CONNECT", "CONSTRAINT", "CREATE", "CROSS", "CURRENT", "CURSOR", "DATE",
    "DEC", "DECIMAL", "DECLARE", "DEFAULT", "DELETE", "DESC", "DISTINCT", "DO", "DOUBLE", "DROP",
    "ELSE", "END", "EXCEPTION", "EXECUTE", "EXISTS", "EXTERNAL", "FETCH", "FIRST", "FLOAT", "FOR",
    "FOREIGN", "FROM", "FULL", "FUNCTION", "GLOBAL", "GRANT", "GROUP", "HAVING", "IDENTIFIED",
    "IF", "IN", "INDEX", "INNER", "INOUT", "INSERT", "INT", "INTEGER", "INTO", "IS", "JOIN", "KEY",
    "LEFT", "LIKE", "LOCK", "LONG", "NATURAL", "NOT", "NULL", "NUMERIC", "OF", "OFF", "ON", "OPEN",
    "OPTION", "OR", "ORDER", "OUT", "OUTER", "PRIMARY", "PROCEDURE", "REAL", "REFERENCES",
    "RELEASE", "RESTRICT", "RETURN", "RETURNS", "REVOKE", "RIGHT", "ROLLBACK", "SAVEPOINT",
    "SELECT", "SET", "SMALLINT", "SOME", "START", "TABLE", "TEMPORARY", "THEN", "TIME",
    "TIMESTAMP", "TO", "TRIGGER", "UNION", "UNIQUE", "UPDATE", "USER", "USING", "VALUES",
    "VARCHAR", "VIEW", "WHEN", "WHERE", "WHILE", "WITH", "WORK",
};
// clang-format on

// The 105 reserved words that are no keywords of the parser.
// clang-format off
constexpr const char* ReservedWords[] = {
    "BACKUP", "BIGINT", "BREAK", "CAPABILITY", "CHAR_CONVERT", "COMPRESSED", "CONTINUE", "CONVERT",
    "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "DBSPACE", "DEALLOCATE",
    "DELETING", "DESCRIBE", "DISABLE", "ENCRYPTED", "ESCAPE", "EXCEPT", "EXCEPTIONS", "EXEC",
    "EXISTING", "EXTERNLOGIN", "FORWARD", "GOTO", "HOLDLOCK", "IDENTITY", "INDICATOR", "INSERTING",
    "INSTALL", "INTERSECT", "INTEGRATED", "LOGIN", "MERGE", "MONEY", "NCHAR", "NOHOLDLOCK",
    "NVARCHAR", "OPENSTRING", "OTHERS", "OUTPUT", "OVER", "PASSTHROUGH", "PRECISION", "PREPARE",
    "PRINT", "PRIVILEGES", "PROC", "RAISERROR", "READTEXT", "RECEIVE", "REFERENCE", "REMOVE",
    "RESTORE", "ROLLUP", "SAVE", "SENSITIVE", "SESSION_USER", "SETUSER", "SHARE", "SQLCODE",
    "SQLSTATE", "STOP", "SUBTRANS", "SUBTRANSACTION", "SYNCHRONIZE", "SYNTAX_ERROR", "TOP", "TRAN",
    "TRUNCATE", "TSEQUAL", "UNBOUNDED", "UNIQUEIDENTIFIER", "UNKNOWN", "UNSIGNED", "UPDATING",
    "VALIDATE", "VARBINARY", "VARIABLE", "VARYING", "WAITFOR", "WINDOW", "WITHIN", "ARRAY",
    "ATTACH", "CLEAR", "COMPUTES", "CUBE", "DETACH", "GROUPING", "KILL", "LIMIT", "OPENXML",
    "READONLY", "READWRITE", "ROW", "ROWTYPE", "STATEMENT", "TREAT", "XML", "ELSEIF", "ENDIF",
    "MESSAGE", "WRITETEXT",
};
// clang-format on

bool IsASAStart(char c) {
    // The range from '@' to 'Z' takes in the at sign, which directly precedes 'A' in ASCII.
    // Lower-case letters fail here, so the caller has to pass an upper-cased character.
    return c == '#' || c == '$' || InRange(c, '@', 'Z') || c == '_';
}

bool IsASALater(char c) {
    // The set for a first character plus the digits: T1 can stay bare, while 1T needs quotes.
    return c == '#' || c == '$' || InRange(c, '0', '9') || InRange(c, '@', 'Z') || c == '_';
}

}  // namespace

TWordTable ASAKeywords() {
    return Keywords;
}

TWordTable ASAReservedWords() {
    return ReservedWords;
}

// A keyword or reserved word is written upper-cased in its quotes; any other
// name that needs quotes keeps its case.
bool ASAQuoteIdentifier(const std::string& Name, std::string& Result, std::string* ErrorText) {
    // Set before the checks, so an empty name and a name that needs no quotes both return true
    // with Result equal to Name.
    Result = Name;
    if (Name.empty())
        return true;
    const std::string upper = Upper(Name);
    // Tested before the characters, since a word such as ORDER consists of legal characters and
    // would otherwise be left bare.
    if (InTable(Keywords, upper) || InTable(ReservedWords, upper))
        return Enclose(upper, '"', '"', "ASA", Result, ErrorText);
    // The first character has the narrower set. The loop ends at the first character that forces
    // quotes: in "my col" that is the blank at index 2.
    bool quote = !IsASAStart(upper[0]);
    for (std::size_t i = 1; i < upper.size() && !quote; ++i)
        quote = !IsASALater(upper[i]);
    // A bare name returns true without calling Enclose; otherwise the result is whatever Enclose
    // reports. It is given Name, not upper, which is how the case survives.
    return !quote || Enclose(Name, '"', '"', "ASA", Result, ErrorText);
}

}  // namespace dbc
