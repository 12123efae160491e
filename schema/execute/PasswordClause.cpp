/*
 * Cuts SQL text into parts and uses them to hide passwords and to read quoted values. SQLPartEnd
 * decides where a part ends, and MaskPasswords walks from part to part, copying the text and
 * replacing the values. As a quoted text or a comment is a single part, a keyword inside one is
 * never seen.
 */
#include "schema/execute/PasswordClause.h"

namespace dbc {

namespace {

bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The length is compared first, so a longer word such as PASSWORD2 does not match and the loop
// stays inside the range.
bool IsPasswordWord(const std::string& text, std::size_t from, std::size_t to) {
    static const char word[] = "PASSWORD";
    if (to - from != sizeof word - 1)
        return false;
    for (std::size_t i = 0; i < sizeof word - 1; ++i) {
        char c = text[from + i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != word[i])
            return false;
    }
    return true;
}

bool IsComment(const std::string& text, std::size_t i) {
    return i + 1 < text.size() &&
           ((text[i] == '-' && text[i + 1] == '-') || (text[i] == '/' && text[i + 1] == '*'));
}

}  // namespace

// Expects i to be inside the text. The result is always greater than i, which is what lets the
// loops of the callers end. A quote or block comment that is never closed runs to the end of the
// text.
std::size_t SQLPartEnd(const std::string& text, std::size_t i) {
    const std::size_t n = text.size();
    const char c = text[i];
    if (c == '\'' || c == '"') {
        std::size_t j = i + 1;
        while (j < n) {
            // A doubled quote is stepped over as a pair. For 'a''b' from 0, j goes 1, 2, 4, 5 and
            // the last quote ends the part at 6.
            if (text[j] == c && j + 1 < n && text[j + 1] == c)
                j += 2;
            else if (text[j++] == c)
                break;
        }
        return j;
    }
    if (c == '-' && i + 1 < n && text[i + 1] == '-') {
        std::size_t j = i;
        while (j < n && text[j] != '\r' && text[j] != '\n')
            ++j;
        return j;
    }
    if (c == '/' && i + 1 < n && text[i + 1] == '*') {
        const std::size_t close = text.find("*/", i + 2);
        return close == std::string::npos ? n : close + 2;
    }
    if (IsWordChar(c)) {
        std::size_t j = i;
        while (j < n && IsWordChar(text[j]))
            ++j;
        return j;
    }
    return i + 1;
}

std::string SQLPartValue(const std::string& part) {
    if (part.empty() || (part[0] != '\'' && part[0] != '"'))
        return part;
    const char quote = part[0];
    std::string value;
    for (std::size_t i = 1; i < part.size(); ++i) {
        if (part[i] != quote) {
            value += part[i];
            continue;
        }
        // A doubled quote gives one character and a single one ends the value, so 'it''s' becomes
        // it's.
        if (i + 1 < part.size() && part[i + 1] == quote)
            value += part[++i];
        else
            break;
    }
    return value;
}

std::string MaskPasswords(const std::string& text, bool loginStatement) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = SQLPartEnd(text, i);
        out.append(text, i, end - i);
        const bool keyword = IsWordChar(text[i]) && IsPasswordWord(text, i, end);
        i = end;
        if (!keyword)
            continue;
        // The value is the next part that is neither blank nor a comment.
        std::size_t j = i;
        while (j < text.size() && (IsBlank(text[j]) || IsComment(text, j)))
            j = IsBlank(text[j]) ? j + 1 : SQLPartEnd(text, j);
        if (j >= text.size())
            break;
        const char c = text[j];
        // In a login statement, PASSWORD abc; becomes PASSWORD '*****'; with the gap copied as it
        // was. If the next part is no value to mask, i stays behind the keyword and the main loop
        // copies what follows.
        if (c == '\'' || c == '"' || (loginStatement && IsWordChar(c))) {
            out.append(text, i, j - i);
            out += MaskedPassword;
            i = SQLPartEnd(text, j);
        }
    }
    return out;
}

}  // namespace dbc
