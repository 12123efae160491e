#pragma once

// The privilege words of the grant texts: lists of (bit, word) in the order a
// text writes them, and the words of a grant's privileges by such a list.
#include <bitset>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace dbc {

using TPrivilegeWords = std::vector<std::pair<std::size_t, const char*>>;

inline std::string JoinWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : ", ") + word;
    return text;
}

// The words of the privileges that are set, in the list's order.
inline std::vector<std::string> PresentWords(const std::bitset<48>& privileges,
                                             const TPrivilegeWords& list) {
    std::vector<std::string> words;
    for (const auto& [bit, word] : list)
        if (privileges.test(bit))
            words.push_back(word);
    return words;
}

}  // namespace dbc
