#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dbc {

// A saved position of the tokenizer, for looking ahead and stepping back.
struct TParserState {
    int Line = 1;
    int Column = 1;
    char CurrentChar = 0;
    int Position = 1;
    std::uint8_t TokenKind = 0;
    int TokenStart = 0;
    std::string TokenText;
    bool AtEnd = false;
    bool TokenQuoted = false;
};

// The relations (and their aliases) of one SELECT while its column
// references are resolved; the body parser pushes and pops them.
struct TSelectContext {
    TParserState State;
    std::vector<std::string> Tables;
    std::vector<std::string> Aliases;  // same index as Tables, empty when none
    bool RelationsKnown = false;
};

}  // namespace dbc
