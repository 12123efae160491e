#include "schema/parse/CustomParser.h"

#include <charconv>
#include <cstring>
#include <fstream>

#include "platform/shell/IniFile.h"
#include "schema/model/DBStructure.h"
#include "schema/model/DependObj.h"
#include "schema/model/Msg.h"
#include "schema/model/Objs.h"
#include "schema/parse/ParserExtractor.h"

namespace dbc {

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char UpperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void UpperInPlace(std::string& s) {
    for (char& c : s)
        c = UpperChar(c);
}

bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperChar(a[i]) != UpperChar(b[i]))
            return false;
    return true;
}

// A byte as an error text shows it: control bytes by their code.
std::string Printable(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127)
        return "#" + std::to_string(u);
    return std::string(1, c);
}

// The start of a token for an error text, cut at the line end.
std::string Excerpt(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 30)) {
        if (c == '\r' || c == '\n')
            break;
        out += c;
    }
    return out;
}

int CountLineEnds(const std::string& text) {
    int count = 0;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= size || text[i + 1] != '\n')))
            ++count;
    return count;
}

// A UTF-16 little-endian file becomes 8-bit text: each code unit below 256
// is that byte, every other one a question mark.
std::string FromUtf16Le(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const unsigned unit =
            static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        text += unit < 256 ? static_cast<char>(unit) : '?';
    }
    return text;
}

}  // namespace

TCustomParser::TCustomParser(TParserExtractor* extractor) : Extractor(extractor) {
    if (Extractor)
        Objs = Extractor->ExtractorObjs();
    for (char c = 'A'; c <= 'Z'; ++c)
        IncludeInSet256(static_cast<unsigned char>(c), IdentChars);
    for (char c = 'a'; c <= 'z'; ++c)
        IncludeInSet256(static_cast<unsigned char>(c), IdentChars);
    for (char c = '0'; c <= '9'; ++c)
        IncludeInSet256(static_cast<unsigned char>(c), IdentChars);
    IncludeInSet256('_', IdentChars);
    IncludeInSet256('$', IdentChars);
    TCustomParser::FillKeywords();
    SetTerminator(";");
}

TCustomParser::~TCustomParser() = default;

void TCustomParser::FillKeywords() {
    static const char* const names[] = {
        "<EOF>",
        "<Ident>",
        "<Float value>",
        "<String value>",
        "<Integer value>",
        "<(>",
        "<)>",
        "<,>",
        "<->",
        "<+>",
        "<*>",
        "</>",
        "<Terminator>",
        "<;>",
        "<=>",
        "<.>",
        "<:>",
        "<||>",
        "\"<\"",
        "\">\"",
        "\"<=\"",
        "\">=\"",
        "[<>]",
        "<==>",
        "<[>",
        "<]>",
        "<@>",
        "\\",
        "%",
        "<&>",
    };
    Keywords.Clear();
    for (std::uint8_t kind = 0; kind <= tk::LastOwnKind; ++kind)
        Keywords.AddWord(names[kind], kind);
}

void TCustomParser::SetDatabaseType(TDatabaseType Value) {
    DatabaseType = Value;
    if (Objs)
        Objs->SetDatabaseType(Value);
}

void TCustomParser::SetTerminator(const std::string& Text) {
    Terminator = Text;
    TerminatorLength = static_cast<int>(Text.size());
}

void TCustomParser::SetSourceText(std::string text) {
    source_ = std::move(text);
    ResetReader();
}

void TCustomParser::ClearSource() {
    source_.clear();
    source_.shrink_to_fit();
    ResetReader();
}

void TCustomParser::ResetReader() {
    eof_ = false;
    Position = 1;
    Line = 1;
    Column = 1;
    CurrentChar = 0;
    TokenKind = tk::EndOfSource;
    TokenStart = 0;
    StatementStart = 0;
    TokenLine = 0;
    TokenColumn = 0;
    // A UTF-8 byte order mark is no text of the script.
    if (source_.compare(0, 3, "\xEF\xBB\xBF") == 0)
        Position = 4;
    NextChar();
}

std::string TCustomParser::GetText(int From, int Count) const {
    if (From < 1 || Count <= 0 || From > SourceLength())
        return {};
    return source_.substr(From - 1, Count);
}

std::string_view TCustomParser::TokenSource() const {
    const int end = CurrentIndex();
    if (TokenStart < 1 || end <= TokenStart)
        return {};
    return std::string_view(source_).substr(TokenStart - 1, end - TokenStart);
}

bool TCustomParser::ReadFileBytes(const std::string& FileName, std::string& text) {
    std::ifstream in(FileName, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    text.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(text.data(), size);
    return in.gcount() == size;
}

bool TCustomParser::ParseFile(const std::string& FileName, TObjs* aObjs) {
    Objs = aObjs;
    ClearSource();
    LineCount = 0;
    std::string bytes;
    if (!ReadFileBytes(FileName, bytes)) {
        Error("Cannot read file: " + FileName);
        return false;
    }
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        bytes = FromUtf16Le(bytes);
    LineCount = CountLineEnds(bytes);
    // Every run starts with the default terminator, whatever an earlier
    // script left behind.
    SetTerminator(DefaultTerminator());
    SetSourceText(std::move(bytes));
    DoProgress();
    DoLog("Parse file: " + FileName);
    ParseStatements();
    ClearSource();
    return true;
}

void TCustomParser::ParseScript(const std::vector<std::string>& Lines, TObjs* aObjs) {
    Objs = aObjs;
    std::string text;
    for (const auto& line : Lines) {
        text += line;
        text += "\r\n";
    }
    LineCount = static_cast<int>(Lines.size());
    SetTerminator(DefaultTerminator());
    SetSourceText(std::move(text));
    DoProgress();
    DoLog("Parse Script: " + ScriptName);
    ParseStatements();
}

void TCustomParser::ParseStatements() {
    do
        NextToken();
    while (TokenKind != tk::EndOfSource);
}

void TCustomParser::NextToken() {
    for (;;) {
        TokenKind = tk::EndOfSource;
        TokenStart = Position - 1;
        TokenLine = Line;
        TokenColumn = Column;
        if (AtEnd()) {
            TokenStart = Position;
            return;
        }
        while (SkipWhitespace()) {
        }
        if (AtEnd()) {
            TokenStart = Position;
            TokenLine = Line;
            TokenColumn = Column;
            return;
        }
        const int before = Position;
        SkipBlanks();
        TokenLine = Line;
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

bool TCustomParser::SkipWhitespace() {
    bool skipped = false;
    while (!AtEnd() && IsBlank(CurrentChar)) {
        NextChar();
        skipped = true;
    }
    return skipped;
}

bool TCustomParser::IsTerminator() {
    if (TerminatorLength < 1 || AtEnd())
        return false;
    const int at = CurrentIndex();
    if (at + TerminatorLength - 1 > SourceLength() ||
        std::memcmp(source_.data() + at - 1, Terminator.data(), TerminatorLength) != 0)
        return false;
    TokenKind = tk::Terminator;
    for (int i = 0; i < TerminatorLength; ++i)
        NextChar();
    return true;
}

void TCustomParser::ScanToken() {
    TokenStart = Position - 1;
    const char c = CurrentChar;
    if (IsLetter(c)) {
        ReadIdentifier();
        TokenKind = KeywordSymbol();
        if (TokenKind == tk::Ident)
            UpperInPlace(TokenText);
        return;
    }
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
            Error("Invalid char in source text: \"" + Printable(c) + "\".");
            NextChar();
            return;
    }
}

void TCustomParser::ReadIdentifier() {
    const int start = CurrentIndex();
    while (!AtEnd() && IsIdentChar(CurrentChar))
        NextChar();
    TokenText.assign(source_, start - 1, CurrentIndex() - start);
}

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
        if (ec != std::errc() || ptr != last || !IsDigit(StringValue.back())) {
            FloatValue = 0;
            ErrorAt("Invalid number: " + StringValue, startLine, startColumn);
        }
        return;
    }
    TokenKind = tk::Integer;
    auto [ptr, ec] = std::from_chars(first, last, IntValue);
    if (ec == std::errc::result_out_of_range) {
        // Beyond 64 bits: an approximate number, as the server reads it.
        IntValue = 0;
        TokenKind = tk::Float;
        std::from_chars(first, last, FloatValue);
    }
    (void)ptr;
}

void TCustomParser::ReadString() {
    const char quote = CurrentChar;
    const int start = CurrentIndex();
    const int startLine = Line;
    const int startColumn = Column - 1;
    const bool escapes = DatabaseType == TDatabaseType::dbMySQL;
    StringValue.clear();
    for (;;) {
        const char c = NextChar();
        if (AtEnd()) {
            ErrorAt("Unterminated string: " + Excerpt(std::string_view(source_).substr(start - 1)),
                    startLine, startColumn);
            return;
        }
        if (c == quote) {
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
    if (c == '\'' || c == '"') {
        take();
        for (;;) {
            if (AtEnd()) {
                ErrorAt(
                    "Unterminated string: " + Excerpt(std::string_view(source_).substr(start - 1)),
                    startLine, startColumn);
                return true;
            }
            if (CurrentChar == c) {
                take();
                if (CurrentChar != c || AtEnd())
                    return true;
            }
            take();
        }
    }
    if (c == '-' && n == '-') {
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
    NextChar();
}

void TCustomParser::Expect(std::uint8_t Kind) {
    if (TokenKind == Kind)
        return;
    std::string text = "Missing: ";
    text += Kind == tk::Terminator ? std::string("<TERM>") : TokenName(Kind);
    if (TokenKind == tk::Ident)
        text += " (" + TokenName(TokenKind) + ": " + TokenText + ")";
    else
        text += " (" + TokenName(TokenKind) + ")";
    Error(text);
}

void TCustomParser::ExpectAndNext(std::uint8_t Kind) {
    Expect(Kind);
    NextToken();
}

void TCustomParser::NextAndExpect(std::uint8_t Kind) {
    NextToken();
    Expect(Kind);
}

bool TCustomParser::IsWord(std::string_view Word) const {
    return TokenKind == tk::Ident && SameTextAscii(TokenText, Word);
}

void TCustomParser::ExpectWord(std::string_view Word) {
    if (!IsWord(Word))
        Error("Must be: " + shell::UpperAscii(std::string(Word)));
}

const std::string& TCustomParser::TokenName(std::uint8_t Kind) const {
    return Keywords.WordOfSymbol(Kind);
}

std::uint8_t TCustomParser::KeywordSymbol() {
    std::uint8_t symbol = tk::Ident;
    if (Keywords.Find(TokenText, symbol) && symbol > tk::LastOwnKind)
        return symbol;
    return tk::Ident;
}

void TCustomParser::SaveState(TParserState& State) const {
    State.Line = Line;
    State.Column = Column;
    State.CurrentChar = CurrentChar;
    State.Position = Position;
    State.TokenKind = TokenKind;
    State.TokenStart = TokenStart;
    State.TokenText = TokenText;
    State.AtEnd = eof_;
}

void TCustomParser::RestoreState(const TParserState& State) {
    Line = State.Line;
    Column = State.Column;
    CurrentChar = State.CurrentChar;
    Position = State.Position;
    TokenKind = State.TokenKind;
    TokenStart = State.TokenStart;
    TokenText = State.TokenText;
    eof_ = State.AtEnd;
}

bool TCustomParser::HasRecordedError() {
    if (Messages.Count() < checkedMessages_) {
        checkedMessages_ = 0;
        sawError_ = false;
    }
    for (; checkedMessages_ < Messages.Count(); ++checkedMessages_)
        if (Messages.Items(checkedMessages_).Kind == TMsgManager::KindError)
            sawError_ = true;
    return sawError_;
}

// An error points at the token it is about, which is the current one.
void TCustomParser::Error(const std::string& Text) {
    if (TokenLine > 0)
        ErrorAt(Text, TokenLine, TokenColumn);
    else
        ErrorAt(Text, Line, Column - 1);
}

void TCustomParser::ErrorAt(const std::string& Text, int aLine, int aColumn) {
    if (!HasRecordedError()) {
        const int line = Line;
        const int column = Column;
        Line = aLine;
        Column = aColumn + 1;
        const std::string position = ErrorPosition();
        Line = line;
        Column = column;
        DoError(Text + position);
    }
    Messages.AddScriptMessage(Text, ScriptName, aColumn, aLine, TMsgManager::KindError);
}

void TCustomParser::Warning(const std::string& Text) {
    Messages.AddScriptMessage(Text, ScriptName, Column - 1, Line, TMsgManager::KindWarning);
}

std::string TCustomParser::ErrorPosition() const {
    return "\r\nScript: " + ScriptName + " Line:" + std::to_string(Line) +
           " Pos:" + std::to_string(Column) + "\r\n";
}

void TCustomParser::DoError(const std::string& Text) {
    if (OnErrorMessage)
        OnErrorMessage(this, Text);
    else
        ShowErrorText("Error: " + Text);
}

void TCustomParser::DoLog(const std::string& Text) {
    if (OnLogNextLine) {
        OnLogNextLine(this, Text);
        return;
    }
    if (Objs && Objs->DBStructure && Objs->DBStructure->Extractor) {
        TStructureExtractor* extractor = Objs->DBStructure->Extractor;
        extractor->LogNextLine(extractor, Text);
    }
}

void TCustomParser::DoDebug(const std::string& Text) {
    if (OnDebugMessage)
        OnDebugMessage(this, Text);
}

void TCustomParser::DoProgress() {
    if (ProgressEnabled && OnProgressUpdate)
        OnProgressUpdate(this, Line, LineCount);
}

void TCustomParser::DoStatement(const std::string& SQL, TStatType StatType,
                                const std::string& ObjName, TDbObject ObjKind,
                                TDbOperation Operation, const std::string& ParentName,
                                TStatement*& Statement) {
    if (OnStatement)
        OnStatement(this, SQL, StatType, ObjName, ObjKind, Operation, ParentName, Statement);
}

void TCustomParser::DoSourceStatement(TStatType StatType, const std::string& ObjName,
                                      TDbObject ObjKind, TDbOperation Operation,
                                      const std::string& ParentName, TStatement*& Statement) {
    Statement = nullptr;
    if (OnStatement)
        OnStatement(this, SourceText(StatementStart), StatType, ObjName, ObjKind, Operation,
                    ParentName, Statement);
}

std::string TCustomParser::SourceText(int From) const {
    int from = From < 1 ? 1 : From;
    int to = TokenStart;  // exclusive
    if (to > SourceLength() + 1)
        to = SourceLength() + 1;
    while (from < to && IsBlank(source_[from - 1]))
        ++from;
    while (to > from && IsBlank(source_[to - 2]))
        --to;
    if (to <= from)
        return {};
    return source_.substr(from - 1, to - from);
}

void TCustomParser::AddParsedObject(std::unique_ptr<TDbObj>& Obj, bool FreeIfRejected) {
    if (!Obj)
        return;
    if (Extractor) {
        Extractor->AddExtractedObject(std::move(Obj));
        return;
    }
    if (Objs) {
        Objs->AddObject(Obj, FreeIfRejected);
        return;
    }
    if (FreeIfRejected)
        Obj.reset();
}

void TCustomParser::AddDependency(TDbObj* Obj, TDbObj* Other, const std::string& FieldName) {
    if (!Obj || !Other)
        return;
    for (const auto& link : Obj->UseOf)
        if (link->DependObj == Other && link->FieldName == FieldName)
            return;
    TObjs* objs = Objs ? Objs : Obj->Objs;
    if (objs)
        objs->LinkDependency(Obj, Other, FieldName, Line, Column);
}

void TCustomParser::LinkDepend(TDbObj* Obj, const std::string& Name, TEnumSet<TDbObject> Kinds) {
    if (!Objs || !Obj)
        return;
    if (DatabaseType == TDatabaseType::dbInterBase && SameTextAscii(Name.substr(0, 4), "RDB$"))
        return;
    // An object never depends on itself.
    if (Kinds.Contains(Obj->ObjType) && Obj->ObjName == Name)
        Kinds.Exclude(Obj->ObjType);
    using K = TDbObject;
    const std::pair<K, TDbObj* (TObjs::*)(const std::string&)> lookups[] = {
        {K::dboTable, &TObjs::FindTable},         {K::dboView, &TObjs::FindView},
        {K::dboProcedure, &TObjs::FindProcedure}, {K::dboTrigger, &TObjs::FindTrigger},
        {K::dboGenerator, &TObjs::FindGenerator}, {K::dboIndex, &TObjs::FindIndex},
        {K::dboException, &TObjs::FindException}, {K::dboDomain, &TObjs::FindDomain},
        {K::dboFunction, &TObjs::FindUdf},
    };
    TDbObj* found = nullptr;
    for (const auto& [kind, find] : lookups)
        if (!found && Kinds.Contains(kind))
            found = (Objs->*find)(Name);
    // Rules and defaults replace what was found.
    if (Kinds.Contains(K::dboRule))
        if (TDbObj* rule = Objs->Rules().Find(Name))
            found = rule;
    if (Kinds.Contains(K::dboDefault))
        if (TDbObj* def = Objs->Defaults().Find(Name))
            found = def;
    if (found)
        AddDependency(Obj, found, {});
}

TCustomParser::TNestingGuard::TNestingGuard(TCustomParser& parser)
    : parser_(parser), ok_(++parser.nesting_ <= MaxNesting) {
    if (!ok_ && parser_.nesting_ == MaxNesting + 1)
        parser_.Error("Nesting deeper than " + std::to_string(MaxNesting) + " levels");
}

}  // namespace dbc
