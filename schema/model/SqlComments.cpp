#include "schema/model/SqlComments.h"

#include "schema/model/TextHelpers.h"

namespace dbc {

namespace {

// One piece of a text: code, a literal or quoted name, a comment or blanks.
enum class TPiece { Code, Comment, Blank };

bool IsBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Calls `take(kind, from, to)` for each piece of `text` in order. A literal
// or quoted name runs to its closing quote (doubled quotes inside); a line
// comment to its line break (excluded); a block comment to "*/". An
// unclosed one runs to the end.
template <typename Take>
void ForEachPiece(const std::string& text, Take take) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        std::size_t end = i + 1;
        TPiece kind = TPiece::Code;
        if (c == '\'' || c == '"') {
            while (end < n) {
                if (text[end] == c) {
                    if (end + 1 < n && text[end + 1] == c) {
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
            if (end > n)
                end = n;
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            kind = TPiece::Comment;
            end = text.find_first_of("\r\n", i);
            if (end == std::string::npos)
                end = n;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            kind = TPiece::Comment;
            const std::size_t close = text.find("*/", i + 2);
            end = close == std::string::npos ? n : close + 2;
        } else if (IsBlankChar(c)) {
            kind = TPiece::Blank;
        }
        take(kind, i, end);
        i = end;
    }
}

}  // namespace

std::string WithoutOuterComments(const std::string& text) {
    std::size_t first = std::string::npos;
    std::size_t last = 0;
    ForEachPiece(text, [&](TPiece kind, std::size_t from, std::size_t to) {
        if (kind != TPiece::Code)
            return;
        if (first == std::string::npos)
            first = from;
        last = to;
    });
    if (first == std::string::npos)
        return {};
    return text.substr(first, last - first);
}

bool EndsInLineComment(const std::string& text) {
    bool open = false;
    ForEachPiece(text, [&](TPiece kind, std::size_t from, std::size_t to) {
        if (kind == TPiece::Comment)
            open = text[from] == '-' && to == text.size();
        else if (kind == TPiece::Code || text[from] == '\r' || text[from] == '\n')
            open = false;
    });
    return open;
}

std::string ClosedLineComment(const std::string& text) {
    return EndsInLineComment(text) ? text + CRLF : text;
}

}  // namespace dbc
