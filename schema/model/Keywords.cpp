/*
 * Turns a name into its keyword code for one server version. IBKeywordCode looks up the
 * upper-cased name in a map built once from the word table, then lets IBKeywordSymbolOf reduce the
 * code to IdentifierSymbol when the version's set lacks it.
 */
#include "schema/model/Keywords.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "platform/text/AsciiCase.h"

namespace dbc {

namespace {

// Word -> code of its first entry in table order.
const std::unordered_map<std::string_view, std::uint8_t>& CodesByWord() {
    static const auto codes = [] {
        std::unordered_map<std::string_view, std::uint8_t> map;
        // emplace keeps the entry already present, so a word that stands twice keeps its earlier
        // code; assigning through operator[] would let the later one win.
        for (const auto& k : IBKeywordTable())
            map.emplace(k.Word, k.Symbol);
        return map;
    }();
    return codes;
}

}  // namespace

std::uint8_t IBKeywordSymbolOf(std::uint8_t symbol, TIBSQLServerVersionType version) {
    if (symbol == IdentifierSymbol)
        return symbol;
    const TCharSet256* set = IBKeywordSet(version);
    if (!set || CharInSet256(symbol, *set))
        return symbol;
    return IdentifierSymbol;
}

int IBKeywordCode(const std::string& Name, TIBSQLServerVersionType Version) {
    const auto& codes = CodesByWord();
    auto found = codes.find(text::UpperAscii(Name));
    if (found == codes.end())
        return IdentifierSymbol;
    // InterBase 7.5 quotes every word of the table, although its tokenizer
    // uses its own set.
    if (Version == TIBSQLServerVersionType::st_InterBase_75)
        return found->second;
    return IBKeywordSymbolOf(found->second, Version);
}

bool MatchesWord(const std::string& Name, const std::vector<std::string>& Words) {
    // The comparison is exact, so Name must already have the letter case of the list.
    return std::find(Words.begin(), Words.end(), Name) != Words.end();
}

}  // namespace dbc
