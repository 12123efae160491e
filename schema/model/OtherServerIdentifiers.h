#pragma once

#include <span>
#include <string>

// Identifier rules of the servers other than InterBase/Firebird: each
// server's keyword table, its reserved-word list where it has one, and the
// function that writes a name the way that server needs it. Only the
// container's QuoteIdentifier calls the quoting functions.
namespace dbc {

using TWordTable = std::span<const char* const>;

// The keyword tables, in table order. Only membership matters: a word's code
// is its place in the table above 29, so no word of them has the identifier
// code 1.
TWordTable ASAKeywords();
TWordTable MySQLKeywords();  // ends with the introducer entry "_<charset>"
TWordTable DB2Keywords();
TWordTable MSSQLKeywords();  // ends with operator names in angle brackets
TWordTable LocalSQLKeywords();
TWordTable PGSQLKeywords();  // ends with the operators ":=", ".." and "::"
TWordTable OracleKeywords();

// The reserved-word lists (only these three servers have one).
TWordTable ASAReservedWords();
TWordTable MySQLReservedWords();
TWordTable MSSQLReservedWords();

// The code of the upper-cased word in the table, first match; 1 when absent.
// An entry that is no word (MySQL's "_<charset>") matches as it is written.
int WordTableCode(TWordTable table, const std::string& word);

// The symbol code of a word in the MySQL keyword table (1 when absent), for
// the conversion of a structure to MySQL.
int MySQLKeywordCode(const std::string& word);

// The name as each server writes it: bare, or enclosed in its quote
// characters with an inner closing quote character doubled. A name that the
// server cannot write (a NUL byte; for Oracle a double quote) gives false,
// Result is the name unchanged and ErrorText (when given) says why.
bool ASAQuoteIdentifier(const std::string& Name, std::string& Result, std::string* ErrorText);
bool MySQLQuoteIdentifier(const std::string& Name, std::string& Result, std::string* ErrorText);
bool DB2QuoteIdentifier(const std::string& Name, std::string& Result, std::string* ErrorText);
bool MSSQLQuoteIdentifier(const std::string& Name, std::string& Result, std::string* ErrorText);
// Paradox and dBASE share the local-SQL rule.
bool LocalSQLQuoteIdentifier(const std::string& Name, std::string& Result, std::string* ErrorText);
bool PGSQLQuoteIdentifier(const std::string& Name, std::string& Result, std::string* ErrorText);
bool OracleQuoteIdentifier(const std::string& Name, std::string& Result, std::string* ErrorText);

}  // namespace dbc
