/*
 * Splits a script at its SET NAMES statements and converts each stretch from its declared
 * character set to the target's. ScriptNamesStatements scans the bytes once and records where each
 * statement starts and which set it names. ConvertScriptText cuts the text at those offsets,
 * converts piece by piece and replaces the caller's text at the very end.
 */
#include "schema/parse/ScriptCharset.h"

#include <cctype>

#include "platform/text/AsciiCase.h"

namespace dbc {

namespace {

bool IsNameChar(char c) {
    // The cast is needed: std::isalnum is undefined for negative char values, which bytes above
    // 127 can be.
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The word at `at` when it is `word` (any case) standing alone.
bool WordAt(const std::string& text, std::size_t at, const char* word, std::size_t length) {
    // The neighbours on both sides are checked, so the SET in OFFSET or SETTING does not match.
    // The word must be passed in upper case.
    if (at + length > text.size() || (at > 0 && IsNameChar(text[at - 1])))
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    return at + length == text.size() || !IsNameChar(text[at + length]);
}

std::size_t SkipSpace(const std::string& text, std::size_t at) {
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    return at;
}

}  // namespace

std::vector<TScriptNames> ScriptNamesStatements(const std::string& text) {
    std::vector<TScriptNames> names;
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const char c = text[i];
        if (c == '/' && i + 1 < size && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            // An unclosed comment or quote runs to the end of the text, so nothing behind it
            // counts as a statement.
            i = end == std::string::npos ? size : end + 2;
        } else if (c == '-' && i + 1 < size && text[i + 1] == '-') {
            const std::size_t end = text.find('\n', i);
            i = end == std::string::npos ? size : end + 1;
        } else if (c == '\'' || c == '"') {
            // A doubled quote inside reads as two quoted texts in a row.
            const std::size_t end = text.find(c, i + 1);
            i = end == std::string::npos ? size : end + 1;
        } else if ((c == 'S' || c == 's') && WordAt(text, i, "SET", 3)) {
            std::size_t at = SkipSpace(text, i + 3);
            if (WordAt(text, at, "NAMES", 5)) {
                at = SkipSpace(text, at + 5);
                std::size_t end = at;
                while (end < size && IsNameChar(text[end]))
                    ++end;
                // Without a name right behind NAMES no entry is recorded, and the scan goes on
                // from there.
                if (end > at)
                    names.push_back({i, text::UpperAscii(text.substr(at, end - at))});
                i = end;
            } else {
                i += 3;
            }
        } else {
            ++i;
        }
    }
    return names;
}

bool ConvertScriptText(std::string& text, const std::string& targetCharSet,
                       std::vector<TUnheldChar>& unheld, std::string& error) {
    const std::vector<TScriptNames> names = ScriptNamesStatements(text);
    bool same = true;
    for (const TScriptNames& n : names)
        same = same && SameTextBytes(n.CharSet, targetCharSet);
    // Also covers a script without SET NAMES, so names.front() below has an element to return.
    if (same)
        return true;
    std::string out = text.substr(0, names.front().Offset);
    out.reserve(text.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::size_t from = names[k].Offset;
        const std::size_t to = k + 1 < names.size() ? names[k + 1].Offset : text.size();
        std::string piece = text.substr(from, to - from);
        std::vector<TUnheldChar> found;
        if (!ConvertText(piece, names[k].CharSet, targetCharSet, found, error))
            return false;
        for (TUnheldChar& u : found) {
            // Turns an offset within the piece into one within the whole result, so it must run
            // before the piece is appended: with 40 bytes in out, offset 5 becomes 45.
            u.Offset += out.size();
            unheld.push_back(std::move(u));
        }
        out += piece;
    }
    // Reached only when every piece was converted. After a failure text is unchanged, though
    // unheld may already list characters of earlier pieces.
    text = std::move(out);
    return true;
}

}  // namespace dbc
