// The tokenizer: blanks and comments, the token scanner, identifiers,
// numbers and literals, and the raw texts read up to a closing parenthesis.
#include <charconv>
#include <cstring>

#include "schema/parse/CustomParser.h"
#include "schema/parse/ParserChars.h"

namespace dbc {

namespace {

// Works byte by byte in the buffer the string already has, so no second string is built for each
// identifier.
void UpperInPlace(std::string& s) {
    for (char& c : s)
        c = UpperChar(c);
}

// A byte as an error text shows it: control bytes by their code.
std::string Printable(char c) {
    // The cast matters where char is signed: a byte above 127 would otherwise be negative, pass
    // the test for values below 32 and print as a negative code. A tab gives "#9".
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127)
        return "#" + std::to_string(u);
    return std::string(1, c);
}

// The start of a token for an error text, cut at the line end.
std::string Excerpt(std::string_view text) {
    std::string out;
    // Callers pass a view of the whole rest of the source. The limit of 30 bytes keeps the message
    // short, and substr accepts a rest that is shorter than that.
    for (char c : text.substr(0, 30)) {
        if (c == '\r' || c == '\n')
            break;
        out += c;
    }
    return out;
}

}  // namespace

// Leaves exactly one token behind, or EndOfSource at the end. On entry CurrentChar is the first
// character not yet used and Position is already one past it, which is why starts are computed as
// Position - 1. At the end there is no current character, so TokenStart becomes Position, one past
// the source.
void TCustomParser::NextToken() {
    for (;;) {
        // EndOfSource doubles as the mark for "no token yet": if it is still set after ScanToken
        // and the source is not finished, the loop tries again.
        TokenKind = tk::EndOfSource;
        TokenQuoted = false;
        TokenStart = Position - 1;
        TokenLine = Line;
        TokenColumn = Column;
        if (AtEnd()) {
            TokenStart = Position;
            return;
        }
        // SkipWhitespace is virtual and is repeated until it answers false, so an override may
        // skip one piece per call. It must answer true only when it has moved, or this loop does
        // not end.
        while (SkipWhitespace()) {
        }
        if (AtEnd()) {
            TokenStart = Position;
            TokenLine = Line;
            TokenColumn = Column;
            return;
        }
        // Taken before scanning so that the check below can tell whether the scanner moved at all.
        // A scanner that neither moves nor leaves a token would otherwise repeat the same
        // character forever.
        const int before = Position;
        // Also empties TokenText, so an identifier's text does not linger on a following number or
        // punctuation token.
        SkipBlanks();
        TokenLine = Line;
        // Column belongs to the next character, so the current one is a column back. It is stored
        // before ScanToken moves the reader.
        TokenColumn = Column - 1;
        ScanToken();
        AfterToken();
        if (TokenKind != tk::EndOfSource || AtEnd())
            return;
        // The scanner recorded an error and left no token. Read on: only
        // the end of the source may end the statement loop, so that no
        // statement after a bad character goes missing unnoticed.
        if (Position == before) {
            Error("Parser " + ClassName() + " deadlock.");
            NextChar();
        }
    }
}

void TCustomParser::SkipBlanks() {
    TokenText.clear();
    while (!AtEnd() && IsBlank(CurrentChar))
        NextChar();
}

// The answer tells NextToken whether anything was passed. Unlike SkipBlanks it leaves TokenText
// alone.
bool TCustomParser::SkipWhitespace() {
    bool skipped = false;
    while (!AtEnd() && IsBlank(CurrentChar)) {
        NextChar();
        skipped = true;
    }
    return skipped;
}

// Tests and consumes in one call: on a match the terminator is passed and TokenKind is set, on
// false neither has changed. An empty terminator does not match anything.
bool TCustomParser::IsTerminator() {
    if (TerminatorLength < 1 || AtEnd())
        return false;
    const int at = CurrentIndex();
    // The length test comes first and keeps memcmp inside the source. With 10 characters and a
    // terminator of 2, index 9 is the last place where it can fit.
    if (at + TerminatorLength - 1 > SourceLength() ||
        std::memcmp(source_.data() + at - 1, Terminator.data(), TerminatorLength) != 0)
        return false;
    TokenKind = tk::Terminator;
    // Steps through NextChar instead of adding to Position, so that Line, Column and the end flag
    // stay right.
    for (int i = 0; i < TerminatorLength; ++i)
        NextChar();
    return true;
}

// Chooses the token by its first character. Each branch that yields a token leaves the reader on
// the first character after it; branches that record an error without a token leave TokenKind at
// EndOfSource, which sends NextToken round again.
void TCustomParser::ScanToken() {
    TokenStart = Position - 1;
    const char c = CurrentChar;
    if (IsLetter(c)) {
        ReadIdentifier();
        // KeywordSymbol runs after ReadIdentifier because the word must be in TokenText by then.
        // Plain identifiers are then raised to upper case, while a word given another kind keeps
        // its spelling from the source.
        TokenKind = KeywordSymbol();
        if (TokenKind == tk::Ident)
            UpperInPlace(TokenText);
        return;
    }
    // The look ahead separates ".5", one number, from ".a", a Dot followed by an identifier.
    if (IsDigit(c) || (c == '.' && IsDigit(PeekChar()))) {
        ReadNumber();
        return;
    }
    auto single = [this](std::uint8_t kind) {
        TokenKind = kind;
        NextChar();
    };
    // Blanks may stand between the two characters of an operator for these
    // servers.
    auto second = [this]() {
        // For the two servers tested here "> =" reads as GreaterEqual; for others it is Greater,
        // then Equal. Blanks passed while looking stay passed even if no second character fits. At
        // the end CurrentChar is 0, so the comparisons fail and the single operator is returned.
        NextChar();
        if (DatabaseType == TDatabaseType::dbMSSQL || DatabaseType == TDatabaseType::dbSybaseASE)
            while (!AtEnd() && IsBlank(CurrentChar))
                NextChar();
        return CurrentChar;
    };
    switch (c) {
        case '\'':
        case '"':
        case '`':
            TokenKind = tk::String;
            QuoteChar = c;
            ReadString();
            return;
        case '.':
            return single(tk::Dot);
        case '(':
            return single(tk::LParen);
        case ')':
            return single(tk::RParen);
        case ',':
            return single(tk::Comma);
        case '-':
            return single(tk::Minus);
        case '+':
            return single(tk::Plus);
        case '*':
            return single(tk::Star);
        case '/':
            return single(tk::Slash);
        case ';':
            return single(tk::Semicolon);
        case ':':
            return single(tk::Colon);
        case '[':
            return single(tk::LBracket);
        case ']':
            return single(tk::RBracket);
        case '@':
            return single(tk::At);
        case '\\':
            return single(tk::Backslash);
        case '%':
            return single(tk::Percent);
        case '&':
            return single(tk::Ampersand);
        case '=':
            if (second() == '=')
                return single(tk::EqualEqual);
            // No NextChar here: second() has already moved past the "=", and another step would
            // swallow the first character of the next token. The same holds for Less and Greater.
            TokenKind = tk::Equal;
            return;
        case '<': {
            const char n = second();
            if (n == '=')
                return single(tk::LessEqual);
            if (n == '>')
                return single(tk::NotEqual);
            TokenKind = tk::Less;
            return;
        }
        case '>':
            if (second() == '=')
                return single(tk::GreaterEqual);
            TokenKind = tk::Greater;
            return;
        case '!':
            if (second() == '=')
                return single(tk::NotEqual);
            // A lone "!" is no token: an error, and the reader has moved on.
            ErrorAt("Invalid char in source text: \"!\".", TokenLine, TokenColumn);
            return;
        default:
            // Error comes before NextChar so that the reader still stands on the bad character
            // when it is recorded. The step afterwards keeps NextToken from seeing a stall.
            Error("Invalid char in source text: \"" + Printable(c) + "\".");
            NextChar();
            return;
    }
}

void TCustomParser::ReadIdentifier() {
    const int start = CurrentIndex();
    while (!AtEnd() && IsIdentChar(CurrentChar))
        NextChar();
    // CurrentIndex is one past the source at the end, so the subtraction also holds for an
    // identifier that closes the script: "ab" alone gives 3 - 1 = 2 characters.
    TokenText.assign(source_, start - 1, CurrentIndex() - start);
}

// Decides on the peeked character while the reader stays on the last accepted one; the NextChar
// after the loop then leaves the number. A sign is taken only directly after the E: "1E+5" is one
// number, but "1E5-2" is 1E5, Minus and 2.
void TCustomParser::ReadNumber() {
    const int start = CurrentIndex();
    const int startLine = Line;
    const int startColumn = Column - 1;
    bool dot = CurrentChar == '.';
    bool exponent = false;
    bool lastWasE = false;
    for (;;) {
        const char c = UpperChar(PeekChar());
        bool take = false;
        if (IsDigit(c))
            take = true;
        else if (c == '.' && !dot && !exponent)
            // "1..2" is the integer 1 and two points.
            take = PeekNextChar() != '.';
        else if (c == 'E' && !exponent)
            take = true;
        else if ((c == '+' || c == '-') && lastWasE)
            take = true;
        if (!take)
            break;
        NextChar();
        dot = dot || c == '.';
        exponent = exponent || c == 'E';
        lastWasE = c == 'E';
    }
    NextChar();
    StringValue.assign(source_, start - 1, CurrentIndex() - start);
    const char* first = StringValue.data();
    const char* last = first + StringValue.size();
    if (dot || exponent) {
        TokenKind = tk::Float;
        FloatValue = 0;
        auto [ptr, ec] = std::from_chars(first, last, FloatValue);
        // "1." and ".5" are numbers; "1E" and "1E+" are not.
        const char end = UpperChar(StringValue.back());
        // A bad number still leaves a Float token of value 0, so parsing goes on after the
        // recorded error. An exponent too large for a double, as in "1E999", ends here too.
        if (ec != std::errc() || ptr != last || end == 'E' || end == '+' || end == '-') {
            FloatValue = 0;
            ErrorAt("Invalid number: " + StringValue, startLine, startColumn);
        }
        return;
    }
    TokenKind = tk::Integer;
    // A minus sign is a token of its own, so only unsigned digits arrive here. 9223372036854775807
    // is the largest that stays Integer; one more turns into Float. StringValue keeps the exact
    // digits either way.
    auto [ptr, ec] = std::from_chars(first, last, IntValue);
    if (ec == std::errc::result_out_of_range) {
        // Beyond 64 bits: an approximate number, as the server reads it.
        IntValue = 0;
        TokenKind = tk::Float;
        std::from_chars(first, last, FloatValue);
    }
    (void)ptr;
}

// Puts the decoded text, without its outer quotes, in StringValue. If the closing quote is
// missing, the error points at the opening one, and the token remains a String holding everything
// up to the end.
void TCustomParser::ReadString() {
    const char quote = CurrentChar;
    const int start = CurrentIndex();
    const int startLine = Line;
    const int startColumn = Column - 1;
    const bool escapes = DatabaseType == TDatabaseType::dbMySQL;
    StringValue.clear();
    for (;;) {
        const char c = NextChar();
        // The end is tested with AtEnd and not by c being 0, because a zero byte may stand in the
        // source itself.
        if (AtEnd()) {
            ErrorAt("Unterminated string: " + Excerpt(std::string_view(source_).substr(start - 1)),
                    startLine, startColumn);
            return;
        }
        if (c == quote) {
            // A doubled quote stands for one: 'it''s' yields it's. The extra NextChar moves onto
            // the second quote, and the loop's own NextChar then moves past it.
            if (PeekChar() == quote) {
                StringValue += quote;
                NextChar();
                continue;
            }
            NextChar();
            return;
        }
        if (escapes && c == '\\') {
            const char e = NextChar();
            // A backslash as the last character goes back to the loop, whose next read finds the
            // end and records the unterminated string.
            if (AtEnd())
                continue;
            switch (e) {
                case 'r':
                    StringValue += '\r';
                    break;
                case 'n':
                    StringValue += '\n';
                    break;
                case 't':
                    StringValue += '\t';
                    break;
                case 'b':
                    StringValue += '\b';
                    break;
                case 'z':
                    StringValue += '\x1A';
                    break;
                case '0':
                    StringValue += '\0';
                    break;
                default:
                    // An escaped quote lands here and is added as text, so it does not close the
                    // string.
                    StringValue += e;
                    break;
            }
            continue;
        }
        StringValue += c;
    }
}

// The splitting rule of every raw text read up to a terminator or a closing
// parenthesis: terminators and parentheses count only in code, never inside
// a literal or a comment. One call moves over one whole literal or comment.
//
//   state    | at                     | goes to
//   ---------+------------------------+-----------------------------------
//   code     | ' or "                 | literal, until the same quote that
//            |                        | is not doubled
//   code     | --                     | line comment, until the line end
//   code     | /*                     | block comment, until */
//   literal  | end of source          | error: unterminated string
//   block    | end of source          | error: unterminated comment
//   line     | end of source          | code (a last line needs no break)
int TCustomParser::QStringLength() const {
    if (DatabaseType != TDatabaseType::dbInterBase || (CurrentChar != 'q' && CurrentChar != 'Q') ||
        PeekChar() != '\'')
        return 0;
    const int at = CurrentIndex();
    // A q that ends a longer word does not open such a literal. At the first character CharAt gets
    // index 0 and answers 0.
    if (IsIdentChar(CharAt(at - 1)))
        return 0;
    const char open = CharAt(at + 2);
    char close = open;
    switch (open) {
        case '(':
            close = ')';
            break;
        case '[':
            close = ']';
            break;
        case '{':
            close = '}';
            break;
        case '<':
            close = '>';
            break;
        case 0:
        case ' ':
        case '\t':
        case '\r':
        case '\n':
            return 0;
        default:
            break;
    }
    const int size = static_cast<int>(source_.size());
    // Only the closing character directly followed by a quote ends the literal, so quotes may
    // stand inside. For q'{it's}' at index 1 the "}" is found at 8, giving 8 + 2 - 1 = 9. Without
    // such an end the answer is 0, and the q counts as ordinary code.
    for (int i = at + 3; i < size; ++i)
        if (CharAt(i) == close && CharAt(i + 1) == '\'')
            return i + 2 - at;
    return 0;
}

bool TCustomParser::SkipLiteralOrComment(std::string* out) {
    const char c = CurrentChar;
    const char n = PeekChar();
    const int start = CurrentIndex();
    const int startLine = Line;
    const int startColumn = Column - 1;
    auto take = [&] {
        if (out)
            out->push_back(CurrentChar);
        NextChar();
    };
    // Checked at the q, before the quote is reached: taken as an ordinary literal, q'{it's}' would
    // end at the inner quote.
    if (const int length = QStringLength()) {
        for (int i = 0; i < length; ++i)
            take();
        return true;
    }
    if (c == '\'' || c == '"') {
        take();
        for (;;) {
            if (AtEnd()) {
                ErrorAt(
                    "Unterminated string: " + Excerpt(std::string_view(source_).substr(start - 1)),
                    startLine, startColumn);
                // Still true after the error, since the reader has moved. It now stands at the
                // end, which also stops a caller's loop on AtEnd.
                return true;
            }
            if (CurrentChar == c) {
                take();
                // If the same quote follows, it was a doubled one; the take() below then consumes
                // the second and the literal continues.
                if (CurrentChar != c || AtEnd())
                    return true;
            }
            take();
        }
    }
    if (c == '-' && n == '-') {
        // The line break is neither passed nor appended; it is left to the caller as code.
        while (!AtEnd() && CurrentChar != '\r' && CurrentChar != '\n')
            take();
        return true;
    }
    if (c == '/' && n == '*') {
        take();
        take();
        for (;;) {
            if (AtEnd()) {
                ErrorAt(
                    "Unterminated comment: " + Excerpt(std::string_view(source_).substr(start - 1)),
                    startLine, startColumn);
                return true;
            }
            if (CurrentChar == '*' && PeekChar() == '/') {
                take();
                take();
                return true;
            }
            take();
        }
    }
    return false;
}

// Works on characters, not tokens, so the "(" must not have been read as a token yet. From "(a,
// ')', (b)) c" it returns "(a, ')', (b))", with literals and comments copied unchanged in meaning.
// Anything other than "(" returns that one character, and the end of the source returns an empty
// text.
std::string TCustomParser::ReadParenthesized() {
    while (!AtEnd() && IsBlank(CurrentChar))
        NextChar();
    std::string text;
    if (AtEnd())
        return text;
    if (CurrentChar != '(') {
        text += CurrentChar;
        NextChar();
        return text;
    }
    int depth = 0;
    while (!AtEnd()) {
        // Must come before the parenthesis count, so that a ")" in a literal or comment does not
        // lower the depth.
        if (SkipLiteralOrComment(&text))
            continue;
        const char c = CurrentChar;
        text += c;
        NextChar();
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
            break;
    }
    return text;
}

void TCustomParser::SkipLine() {
    while (!AtEnd() && CurrentChar != '\r' && CurrentChar != '\n')
        NextChar();
    // Passes one break character: of a CR LF pair only the CR, leaving the LF as the current
    // character. At the end of the source this call changes nothing.
    NextChar();
}

}  // namespace dbc
