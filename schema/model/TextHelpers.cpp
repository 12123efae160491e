/*
 * Small text helpers shared by the code that writes DDL: number parsing, literals and statement
 * ends by server type, and splitting, joining and trimming of lines. The functions keep no state.
 * The server-dependent ones choose by a switch whose default covers InterBase/Firebird and the
 * other types without a case.
 */
#include "schema/model/TextHelpers.h"

#include <charconv>

namespace dbc {

// `value` is written only on success, so a caller's default survives a failed parse.
bool TextToInt(const std::string& text, int& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars accepts a minus but no plus, so the plus is skipped by hand. Without the second
    // test "+-5" would be read as -5.
    if (first != last && *first == '+') {
        ++first;  // a leading plus is a valid sign, but only one sign
        if (first != last && *first == '-')
            return false;
    }
    if (first == last)
        return false;
    int result = 0;
    auto [ptr, ec] = std::from_chars(first, last, result);
    // A value such as 2147483648 fails through `ec`, and trailing characters as in "12a" through
    // `ptr`.
    if (ec != std::errc() || ptr != last)
        return false;
    value = result;
    return true;
}

// Joins the parts as given, without quoting them.
std::string QualifyName(const std::string& schema, const std::string& name) {
    return schema.empty() ? name : schema + "." + name;
}

bool WritesOwnServerTexts(TDatabaseType databaseType) {
    switch (databaseType) {
        case TDatabaseType::dbSybaseASA:
        case TDatabaseType::dbMySQL:
        case TDatabaseType::dbOracle:
        case TDatabaseType::dbMSSQL:
        case TDatabaseType::dbPostgreSQL:
        case TDatabaseType::dbDB2:
        case TDatabaseType::dbSybaseASE:
            return true;
        default:
            return false;
    }
}

std::string StatementTerminator(TDatabaseType databaseType) {
    switch (databaseType) {
        case TDatabaseType::dbSybaseASA:
        case TDatabaseType::dbSybaseASE:
            // The leading line break puts the word on a line of its own, where the client tools
            // recognise it as the end of a batch.
            return "\r\ngo\r\n";
        case TDatabaseType::dbMSSQL:
            return "\r\nGO\r\n";
        default:
            return ";\r\n";
    }
}

namespace {

std::string MySQLLiteral(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        switch (c) {
            case '\0':
                out += "\\0";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\x1a':
                out += "\\z";
                break;
            case '"':
            case '\'':
            case '\\':
                out += '\\';
                out += c;
                break;
            default:
                out += c;
        }
    }
    return out + "'";
}

std::string PostgreSQLLiteral(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        switch (c) {
            case '\'':
                out += "''";
                break;
            case '\\':
                out += "\\x5c";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\x00";
                break;
            default:
                out += c;
        }
    }
    return out + "'";
}

}  // namespace

// For example, it's becomes 'it''s'. Backslashes pass through unchanged.
std::string SingleQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    return out + "'";
}

// MySQL and PostgreSQL have escapes of their own for backslashes and some control characters; for
// the other types only the single quote is special.
std::string QuotedLiteral(const std::string& text, TDatabaseType databaseType) {
    switch (databaseType) {
        case TDatabaseType::dbMySQL:
            return MySQLLiteral(text);
        case TDatabaseType::dbPostgreSQL:
            return PostgreSQLLiteral(text);
        default:
            return SingleQuoted(text);
    }
}

// Together with TextToLines this brings mixed line breaks to CR LF and adds one after a last line
// that had none.
std::string LinesToText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + CRLF;
    return text;
}

std::vector<std::string> TextToLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Ending at the text's size is what keeps a final break from adding an empty line. Empty lines
    // inside stay: "a", two CR LF and "b" give three lines.
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // CR LF must be skipped as one break, or each would yield an extra empty line. At the end
        // of the text compare sees just the one character left, so a lone CR counts 1.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string TrimText(const std::string& text) {
    const char* blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    // A character other than a blank exists here, so the search succeeds. For "  ab " first is 2
    // and last is 3, which gives a length of 2.
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace dbc
