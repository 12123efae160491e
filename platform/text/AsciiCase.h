#pragma once

// ASCII-only case folding. Text is bytes of an 8-bit code page and is never
// transcoded, so only A-Z and a-z change.

#include <algorithm>
#include <string>

namespace text {

inline char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldAscii(x) == FoldAscii(y);
           });
}

inline std::string UpperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

inline std::string LowerAscii(std::string s) {
    for (char& c : s)
        c = FoldAscii(c);
    return s;
}

}  // namespace text
