/*
 * Keeps keywords in a sorted vector and answers look-ups from a hash table derived from it.
 * AddWord and Clear change the vector and mark the index dirty; Find and WordOfSymbol rebuild it
 * through Reindex before they read. Hashing and comparison fold ASCII letters alike, so a word
 * finds its slot in any case.
 */
#include "schema/parse/ResWordList.h"

#include <algorithm>

#include "platform/text/AsciiCase.h"

namespace dbc {

namespace {

char UpperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// FNV-1a over the upper-cased bytes.
std::uint32_t HashUpper(std::string_view word) {
    std::uint32_t h = 2166136261u;
    for (char c : word) {
        h ^= static_cast<unsigned char>(UpperChar(c));
        h *= 16777619u;
    }
    return h;
}

// Folds the first argument only; the second must be upper-cased already.
bool EqualUpper(std::string_view word, const std::string& upper) {
    if (word.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (UpperChar(word[i]) != upper[i])
            return false;
    return true;
}

}  // namespace

void TResWordList::AddWord(const std::string& Word, std::uint8_t Symbol) {
    std::string upper = text::UpperAscii(Word);
    auto at = std::lower_bound(words_.begin(), words_.end(), upper,
                               [](const TEntry& e, const std::string& u) { return e.Upper < u; });
    if (at != words_.end() && at->Upper == upper)
        return;
    words_.insert(at, TEntry{Word, std::move(upper), Symbol});
    dirty_ = true;
}

// The reference points into names_, whose text the next rebuild overwrites.
const std::string& TResWordList::WordOfSymbol(std::uint8_t Symbol) const {
    if (dirty_)
        Reindex();
    return names_[Symbol];
}

bool TResWordList::Find(std::string_view Word, std::uint8_t& Symbol) const {
    if (dirty_)
        Reindex();
    if (slots_.empty())
        return false;
    const std::size_t mask = slots_.size() - 1;
    // Linear probing: a collision moves on to the next slot, and an empty slot proves the word
    // absent. Symbol is then left unchanged.
    for (std::size_t i = HashUpper(Word) & mask;; i = (i + 1) & mask) {
        const std::uint32_t slot = slots_[i];
        if (slot == 0)
            return false;
        const TEntry& e = words_[slot - 1];
        if (EqualUpper(Word, e.Upper)) {
            Symbol = e.Symbol;
            return true;
        }
    }
}

void TResWordList::Clear() {
    words_.clear();
    dirty_ = true;
}

void TResWordList::Reindex() const {
    dirty_ = false;
    // The size is a power of two, as the mask needs, and at least four times the word count: 100
    // words give 512 slots. Empty slots therefore remain, and every probe ends.
    std::size_t size = 16;
    while (size < words_.size() * 4)
        size *= 2;
    slots_.assign(size, 0);
    for (auto& name : names_)
        name = "<?\?\?>";
    for (std::size_t n = 0; n < words_.size(); ++n) {
        std::size_t i = HashUpper(words_[n].Upper) & (size - 1);
        while (slots_[i] != 0)
            i = (i + 1) & (size - 1);
        slots_[i] = static_cast<std::uint32_t>(n + 1);
        // List order: a later entry with the same symbol replaces the word.
        names_[words_[n].Symbol] = words_[n].Word;
    }
}

}  // namespace dbc
