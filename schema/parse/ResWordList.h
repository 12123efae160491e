#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbc {

// The tokenizer's keyword list: words with their symbol codes, sorted without
// regard to case, a word listed once (the first addition stays). Besides the
// sorted list it keeps a hash index over the upper-case words, so that a
// lookup costs no allocation and no string comparison per listed word.
class TResWordList {
  public:
    void AddWord(const std::string& Word, std::uint8_t Symbol);
    std::size_t Count() const { return words_.size(); }
    const std::string& Words(std::size_t index) const { return words_.at(index).Word; }
    std::uint8_t SymbolAt(std::size_t index) const { return words_.at(index).Symbol; }
    // The word of the last entry in list order that carries the symbol
    // ("INTEGER" over "INT"), "<???>" when none does.
    const std::string& WordOfSymbol(std::uint8_t Symbol) const;
    // The symbol of the word (compared without regard to case); false when
    // the word is not listed.
    bool Find(std::string_view Word, std::uint8_t& Symbol) const;
    void Clear();

  private:
    struct TEntry {
        std::string Word;
        std::string Upper;
        std::uint8_t Symbol;
    };
    // The index is rebuilt at the first look-up after a change.
    void Reindex() const;

    std::vector<TEntry> words_;
    mutable bool dirty_ = true;
    // Open addressing over the upper-case words: slot -> index + 1, 0 empty.
    mutable std::vector<std::uint32_t> slots_;
    // WordOfSymbol answers, rebuilt with the index.
    mutable std::array<std::string, 256> names_;
};

}  // namespace dbc
