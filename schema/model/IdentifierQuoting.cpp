/*
 * Decides whether a name can stand bare in DDL and writes it accordingly. The character tests run
 * first, so the keyword lookups see only names made of plain upper-case characters.
 */
#include "schema/model/IdentifierQuoting.h"

#include "schema/model/Keywords.h"

namespace dbc {

namespace {

bool IsUpperLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

bool IsPlainNameChar(char c) {
    return IsUpperLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

}  // namespace

bool IBNameNeedsQuotes(const std::string& Name, TIBSQLServerVersionType Version) {
    if (Name.empty())
        return false;
    // Digits, "_" and "$" are allowed later in a bare name but not at its start, so 1A needs
    // quotes and A1 does not.
    if (!IsUpperLetter(Name[0]))
        return true;
    for (std::size_t i = 1; i < Name.size(); ++i)
        if (!IsPlainNameChar(Name[i]))
            return true;
    // Only A-Z, 0-9, "_" and "$" are left: the name is upper case already.
    if (IBKeywordCode(Name, Version) != IdentifierSymbol)
        return true;
    return MatchesWord(Name, IBReservedWords(Version));
}

bool IBQuoteIdentifier(const std::string& Name, TIBSQLServerVersionType Version,
                       TIBSQLDialectType Dialect, std::string& Result, std::string* ErrorText) {
    if (Dialect != 3) {
        Result = Name;
        if (Name.find('"') == std::string::npos)
            return true;
        if (ErrorText)
            *ErrorText = "The name " + Name +
                         " holds a double quote and cannot be written in SQL dialect " +
                         std::to_string(Dialect);
        return false;
    }
    if (!IBNameNeedsQuotes(Name, Version)) {
        Result = Name;
        return true;
    }
    // The name a"b becomes "a""b". Result must not be the same string as Name, because this
    // assignment would overwrite the characters still to be read.
    Result = "\"";
    for (char c : Name) {
        if (c == '"')
            Result += '"';
        Result += c;
    }
    Result += '"';
    return true;
}

}  // namespace dbc
