#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "schema/model/CharSet256.h"
#include "schema/model/ServerVersions.h"

// The vocabulary of InterBase/Firebird SQL per server version. One table of
// words holds every fact (code, the versions in which the word is no
// keyword, data-type word); the tokenizer's keyword lookup and the quoting
// rule both read it.
namespace dbc {

// Versions as bits of a mask: bit n = version of ordinal n.
using TIBVersionMask = std::uint16_t;

struct TResWordSymb {
    const char* Word;
    std::uint8_t Symbol;          // synonyms share a code; every code is above 29
    TIBVersionMask NotKeywordIn;  // versions for which the word is an identifier
    bool DataType;                // a data-type word of external-function arguments
};

// Symbol of an identifier.
inline constexpr std::uint8_t IdentifierSymbol = 1;

// The 196 entries in table order (four words stand twice).
std::span<const TResWordSymb> IBKeywordTable();

// Code of the character-set introducer entry "_<charset>".
std::uint8_t IBIntroducerSymbol();

// The keyword codes of a server version; nullptr for a value outside the
// enumeration.
const TCharSet256* IBKeywordSet(TIBSQLServerVersionType version);

// The tokenizer's rule: a keyword code stays when it is in the version's set,
// else the word is an identifier; a value outside the enumeration keeps
// every code.
std::uint8_t IBKeywordSymbolOf(std::uint8_t symbol, TIBSQLServerVersionType version);

// Words outside the keyword table that must still be quoted (empty for
// Yaffil 1.x and InterBase 7.5).
const std::vector<std::string>& IBReservedWords(TIBSQLServerVersionType version);

// Codes of the data-type words.
const TCharSet256& IBDataTypeKeywords();

// The code of the upper-cased name when it is a keyword for the version,
// else IdentifierSymbol. InterBase 7.5 and values outside the enumeration
// take every word of the table as a keyword.
int IBKeywordCode(const std::string& Name, TIBSQLServerVersionType Version);

bool MatchesWord(const std::string& Name, const std::vector<std::string>& Words);

}  // namespace dbc
