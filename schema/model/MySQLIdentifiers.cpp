/*
 * Decides when a MySQL name has to be enclosed in backquotes and supplies the word tables of that
 * dialect. MySQLQuoteIdentifier sends a name through MySQLNeedsQuotes, which looks at its letter
 * case, at the reserved words and then at its bytes, and hands it to Enclose only when one of
 * these tests asks for quotes. The keyword table takes no part in quoting; it is what
 * MySQLKeywords returns and MySQLKeywordCode searches. Both tables are constants, so there is no
 * state and no order of calls to keep.
 */
#include "schema/model/OtherServerIdentifiers.h"
#include "schema/model/OtherServerQuoting.h"

namespace dbc {

namespace {

using namespace otherserver;

// The 75 keywords of the MySQL parser, then the character-set introducer.
// clang-format off
constexpr const char* Keywords[] = {
    "ADD", "ALL", "ALTER", "AND", "AS", "ASC", "AUTO_INCREMENT", "BIGINT", "BINARY", "BLOB", "BY",
    "CASCADE", "CHAR", "CHARACTER", "CHECK", "COLLATE", "COLUMN", "CONSTRAINT", "CREATE",
    "DATABASE", "DATE", "DATETIME", "DECIMAL", "DEFAULT", "DELETE", "DESC", "DISTINCT", "DOUBLE",
    "DROP", "ENUM", "EXISTS", "FLOAT", "FOREIGN", "FROM", "FULLTEXT", "FUNCTION", "IF", "INDEX",
    "INSERT", "INT", "INTEGER", "INTO", "KEY", "LONGBLOB", "LONGTEXT", "MEDIUMBLOB", "MEDIUMINT",
    "MEDIUMTEXT", "NOT", "NULL", "NUMERIC", "ON", "OR", "PRIMARY", "PROCEDURE", "REFERENCES",
    "SELECT", "SET", "SMALLINT", "TABLE", "TEXT", "TIME", "TIMESTAMP", "TINYBLOB", "TINYINT",
    "TINYTEXT", "TRIGGER", "UNIQUE", "UNSIGNED", "UPDATE", "VARCHAR", "VIEW", "WHERE", "YEAR",
    "ZEROFILL", "_<charset>",
};
// clang-format on

// The 215 reserved words.
// clang-format off
constexpr const char* ReservedWords[] = {
    "ADD", "ALL", "ALTER", "ANALYZE", "AND", "AS", "ASC", "ASENSITIVE", "BEFORE", "BETWEEN",
    "BIGINT", "BINARY", "BLOB", "BOTH", "BY", "CALL", "CASCADE", "CASE", "CHANGE", "CHAR",
    "CHARACTER", "CHECK", "COLLATE", "COLUMN", "CONDITION", "CONSTRAINT", "CONTINUE", "CONVERT",
    "CREATE", "CROSS", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER",
    "CURSOR", "DATABASE", "DATABASES", "DAY_HOUR", "DAY_MICROSECOND", "DAY_MINUTE", "DAY_SECOND",
    "DEC", "DECIMAL", "DECLARE", "DEFAULT", "DELAYED", "DELETE", "DESC", "DESCRIBE",
    "DETERMINISTIC", "DISTINCT", "DISTINCTROW", "DIV", "DOUBLE", "DROP", "DUAL", "EACH", "ELSE",
    "ELSEIF", "ENCLOSED", "ESCAPED", "EXISTS", "EXIT", "EXPLAIN", "FALSE", "FETCH", "FLOAT",
    "FLOAT4", "FLOAT8", "FOR", "FORCE", "FOREIGN", "FROM", "FULLTEXT", "GRANT", "GROUP", "HAVING",
    "HIGH_PRIORITY", "HOUR_MICROSECOND", "HOUR_MINUTE", "HOUR_SECOND", "IF", "IGNORE", "IN",
    "INDEX", "INFILE", "INNER", "INOUT", "INSENSITIVE", "INSERT", "INT", "INT4", "INT8", "INTEGER",
    "INTERVAL", "INTO", "IS", "ITERATE", "JOIN", "KEY", "KEYS", "KILL", "LEADING", "LEAVE", "LEFT",
    "LIKE", "LIMIT", "LINES", "LOAD", "LOCALTIME", "LOCALTIMESTAMP", "LOCK", "LONG", "LONGBLOB",
    "LONGTEXT", "LOOP", "LOW_PRIORITY", "MATCH", "MEDIUMBLOB", "MEDIUMINT", "MEDIUMTEXT",
    "MINUTE_MICROSECOND", "MINUTE_SECOND", "MOD", "MODIFIES", "NATURAL", "NOT",
    "NO_WRITE_TO_BINLOG", "NULL", "NUMERIC", "ON", "OPTIMIZE", "OPTION", "OPTIONALLY", "OR",
    "ORDER", "OUT", "OUTER", "OUTFILE", "PRECISION", "PRIMARY", "PROCEDURE", "PURGE", "READ",
    "READS", "REAL", "REFERENCES", "REGEXP", "RELEASE", "RENAME", "REPEAT", "REPLACE", "REQUIRE",
    "RESTRICT", "RETURN", "REVOKE", "RIGHT", "RLIKE", "SCHEMA", "SCHEMAS", "SECOND_MICROSECOND",
    "SELECT", "SENSITIVE", "SEPARATOR", "SET", "SHOW", "SMALLINT", "SONAME", "SPATIAL", "SPECIFIC",
    "SQL", "SQLEXCEPTION", "SQLSTATE", "SQLWARNING", "SQL_BIG_RESULT", "SQL_CALC_FOUND_ROWS",
    "SQL_SMALL_RESULT", "SSL", "STARTING", "STRAIGHT_JOIN", "TABLE", "TERMINATED", "THEN",
    "TINYBLOB", "TINYINT", "TINYTEXT", "TO", "TRAILING", "TRIGGER", "TRUE", "UNDO", "UNION",
    "UNIQUE", "UNLOCK", "UNSIGNED", "UPDATE", "USAGE", "USE", "USING", "UTC_DATE", "UTC_TIME",
    "UTC_TIMESTAMP", "VALUES", "VARBINARY", "VARCHAR", "VARYING", "WHEN", "WHERE", "WHILE", "WITH",
    "WRITE", "XOR", "YEAR_MONTH", "ZEROFILL", "FIELD",
};
// clang-format on

// Bytes a bare name may hold; bytes above 127 are letters of the code page.
bool IsMySQLPlain(char c) {
    // The cast matters where char is signed: the byte 0xE9 would then be negative and fail the
    // comparison with 128.
    return InRange(c, '0', '9') || InRange(c, 'A', 'Z') || InRange(c, 'a', 'z') || c == '_' ||
           c == '$' || static_cast<unsigned char>(c) >= 128;
}

// Only names already in upper case can stay bare: ORDERS is written as it is, Orders gets quotes
// for its case and ORDER because it is reserved.
bool MySQLNeedsQuotes(const std::string& name) {
    const std::string upper = Upper(name);
    // The table is searched only when upper equals name, so the lookup sees the name exactly as
    // written.
    if (upper != name || InTable(ReservedWords, upper))
        return true;
    // Not in the server's rule, which writes such names bare and breaks the
    // statement: a blank or a sign, or a name of digits alone.
    bool digitsOnly = true;
    // "A B" is quoted at the blank and "123" after the loop, while "A1" stays bare because its
    // letter clears digitsOnly.
    for (char c : name) {
        if (!IsMySQLPlain(c))
            return true;
        digitsOnly = digitsOnly && InRange(c, '0', '9');
    }
    // For an empty name the loop never runs and digitsOnly is still true; the second test keeps
    // such a name from being quoted here.
    return digitsOnly && !name.empty();
}

}  // namespace

TWordTable MySQLKeywords() {
    return Keywords;
}

// FIELD stands after ZEROFILL, so the table is not sorted throughout and a search by bisection
// could not rely on it.
TWordTable MySQLReservedWords() {
    return ReservedWords;
}

// Searches Keywords, not ReservedWords: CURSOR, for one, is reserved but not in the table searched
// here.
int MySQLKeywordCode(const std::string& word) {
    return WordTableCode(Keywords, word);
}

// Result holds the plain name before any test, so a name that needs no quotes yields true with its
// own text and leaves ErrorText untouched. Otherwise the answer is the one Enclose gives.
bool MySQLQuoteIdentifier(const std::string& Name, std::string& Result, std::string* ErrorText) {
    Result = Name;
    return !MySQLNeedsQuotes(Name) || Enclose(Name, '`', '`', "MySQL", Result, ErrorText);
}

}  // namespace dbc
