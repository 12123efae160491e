#include "schema/execute/PasswordClause.h"

namespace dbc {

namespace {

bool WordAt(const std::string& text, std::size_t at, const char* word) {
    for (std::size_t i = 0; word[i]; ++i) {
        if (at + i >= text.size())
            return false;
        char c = text[at + i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != word[i])
            return false;
    }
    return true;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string WithoutPasswordClause(const std::string& text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const bool wordStart = i == 0 || IsBlank(text[i - 1]);
        if (wordStart && WordAt(text, i, "PASSWORD")) {
            std::size_t j = i + 8;
            while (j < text.size() && IsBlank(text[j]))
                ++j;
            if (j < text.size() && (text[j] == '\'' || text[j] == '"')) {
                const char quote = text[j++];
                while (j < text.size()) {
                    if (text[j] == quote && j + 1 < text.size() && text[j + 1] == quote)
                        j += 2;
                    else if (text[j++] == quote)
                        break;
                }
                while (!out.empty() && IsBlank(out.back()))
                    out.pop_back();
                i = j;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace dbc
