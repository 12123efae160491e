#include "schema/connect/SQLParamScanner.h"

#include <cstring>

namespace dbc {

namespace {

bool IsQuote(char c) {
    return c == '\'' || c == '"' || c == '`';
}

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsNameDelimiter(char c) {
    return c == '\0' || std::strchr("\t\n\r !\"%&'()*+,-/;<=>?[\\]^`|~", c) != nullptr;
}

// A colon at `i` (outside a literal, not doubled) starts a reference: it is
// followed by something that can begin a name, and it does not continue a
// word (T.A:B, 10:30). A digit then a colon at the very start counts.
bool StartsReference(const std::string& sql, std::size_t i) {
    if (i + 1 >= sql.size())
        return false;
    const char next = sql[i + 1];
    if (next == '\0' || next == '\t' || next == '\n' || next == '\r' || next == ' ' || next == ':')
        return false;
    if (i == 1 && sql[0] >= '0' && sql[0] <= '9')
        return true;
    return i > 0 && !IsNameChar(sql[i - 1]);
}

}  // namespace

std::string ScanSQLParams(const std::string& sql, bool create, TDBCParams* params) {
    if (create && params)
        params->Clear();
    std::string out;
    out.reserve(sql.size());
    char literal = 0;  // the quote of the open literal
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (literal) {
            if (c == literal)
                literal = 0;
            out += c;
            ++i;
        } else if (IsQuote(c)) {
            literal = c;
            out += c;
            ++i;
        } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
            out += ':';
            i += 2;
        } else if (c == ':' && StartsReference(sql, i)) {
            std::string name;
            std::size_t j = i + 1;
            if (IsQuote(sql[j])) {
                // A quoted name keeps its delimiters and loses its quotes.
                const char quote = sql[j++];
                while (j < sql.size() && sql[j] != quote)
                    name += sql[j++];
                if (j < sql.size())
                    ++j;
            }
            while (j < sql.size() && !IsNameDelimiter(sql[j]))
                name += sql[j++];
            if (create && params)
                params->Add(name);
            out += '?';
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace dbc
