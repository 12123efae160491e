/*
 * Holds the base of the script parsers: it loads a script, keeps the reading state, reports
 * messages and hands statements, objects and dependencies on. ParseFile reads and converts the
 * bytes, sets the terminator and the source, and then runs ParseStatements, while ParseScript does
 * the same for lines already in memory. Positions in the source count from 1, whereas the offsets
 * of unheld characters count from 0. Errors go to the message list, and the first one is also
 * shown at once.
 */
#include "schema/parse/CustomParser.h"

#include <fstream>

#include "platform/text/AsciiCase.h"
#include "schema/model/DBStructure.h"
#include "schema/model/DependObj.h"
#include "schema/model/Msg.h"
#include "schema/model/Objs.h"
#include "schema/objects/FldData.h"
#include "schema/parse/ParserChars.h"
#include "schema/parse/ParserExtractor.h"
#include "schema/parse/ScriptCharset.h"

namespace dbc {

namespace {

// A CR followed by LF counts once, at the LF, and a lone CR counts too: "a\r\nb\rc\n" gives 3. A
// last line without a line end is not counted.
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
    // Starts behind the two bytes of the byte order mark. The low byte comes first, so 41 00
    // becomes "A"; a single byte left at the end is dropped.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const unsigned unit =
            static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        text += unit < 256 ? static_cast<char>(unit) : '?';
    }
    return text;
}

// The word a message names an object's kind with.
std::string KindWord(TDbObject kind) {
    using K = TDbObject;
    // Each word ends in a blank, so the object name can follow directly. Kinds without a word give
    // an empty text, and the message then shows the name alone.
    switch (kind) {
        case K::dboTable:
            return "table ";
        case K::dboProcedure:
            return "procedure ";
        case K::dboTrigger:
            return "trigger ";
        case K::dboFunction:
            return "function ";
        case K::dboException:
            return "exception ";
        case K::dboIndex:
            return "index ";
        case K::dboDomain:
            return "domain ";
        case K::dboView:
            return "view ";
        case K::dboGenerator:
            return "generator ";
        case K::dboRole:
            return "role ";
        case K::dboPackage:
        case K::dboPackageBody:
            return "package ";
        default:
            return "";
    }
}

std::string HexBytes(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        // A plain char may be signed, and a byte above 127 would then give a negative index into
        // the digits. The bytes C3 and A9 come out as "C3 A9".
        const auto u = static_cast<unsigned char>(c);
        text += text.empty() ? "" : " ";
        text += digits[u >> 4];
        text += digits[u & 15];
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
    // Inside a constructor this runs the version of this class and no override, so a derived
    // parser has to fill in its own words itself.
    TCustomParser::FillKeywords();
    SetTerminator(";");
}

TCustomParser::~TCustomParser() = default;

void TCustomParser::FillKeywords() {
    // The position in this table is the token kind, so the entries must follow the order of the tk
    // constants. A new own kind needs an entry at its place, because the loop below reads one for
    // each kind up to LastOwnKind.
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
    // The object list has to follow the parser's type, so a change is passed on; without a list
    // only the parser changes.
    if (Objs)
        Objs->SetDatabaseType(Value);
}

// The length is kept beside the text, so the terminator should change only through this method.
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

// Starts reading from the front of the current source. TokenStart 0 means that no token has been
// read, and TokenLine 0 makes Error use the reader's position instead of a token's.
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
    // Loads the first character, so this call must come after Position is set, including the step
    // over the byte order mark.
    NextChar();
}

std::string TCustomParser::GetText(int From, int Count) const {
    // From counts from 1, so GetText(1, 3) gives the first three characters. A count that runs
    // past the end is cut off there.
    if (From < 1 || Count <= 0 || From > SourceLength())
        return {};
    return source_.substr(From - 1, Count);
}

// The result is a view into the source and is valid only until the source is replaced or cleared.
// It is empty while no token has been read.
std::string_view TCustomParser::TokenSource() const {
    const int end = CurrentIndex();
    if (TokenStart < 1 || end <= TokenStart)
        return {};
    return std::string_view(source_).substr(TokenStart - 1, end - TokenStart);
}

bool TCustomParser::ReadFileBytes(const std::string& FileName, std::string& text) {
    // The file is opened at its end, so the position gives the size; binary mode keeps the line
    // ends as they are. A read that delivers fewer bytes than that counts as a failure.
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

namespace {

// Each run of bytes above 127 is one character the target cannot hold.
void ListNonAscii(const std::string& text, std::vector<TUnheldChar>& unheld) {
    unheld.clear();
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80)
            ++end;
        // The offset is where the run starts, counted from 0. In "a", C3, A9, "b" the one entry
        // has offset 1 and two bytes; two such characters side by side also share one entry.
        unheld.push_back({i, text.substr(i, end - i)});
        i = end;
    }
}

}  // namespace

bool TCustomParser::ParseFile(const std::string& FileName, TObjs* aObjs) {
    Objs = aObjs;
    // Clears the old source and position first, so that an error in reading the file does not
    // point at a token of an earlier script.
    ClearSource();
    LineCount = 0;
    std::string bytes;
    if (!ReadFileBytes(FileName, bytes)) {
        Error("Cannot read file: " + FileName);
        return false;
    }
    // A UTF-16 file is turned into 8-bit text before anything else, because the conversion and the
    // line count below work on single bytes.
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        bytes = FromUtf16Le(bytes);
    unheld_.clear();
    reportedUnheld_ = 0;
    if (!TargetCharSet.empty()) {
        std::string error;
        if (!ConvertScriptText(bytes, TargetCharSet, unheld_, error)) {
            Error(error + " (" + FileName + ")");
            return false;
        }
    }
    // ListNonAscii empties the list before it fills it, so its entries replace those of the
    // conversion. Its offsets fit the text that becomes the source, which ReportUnheld needs to
    // find the line.
    if (TargetHoldsAsciiOnly)
        ListNonAscii(bytes, unheld_);
    // Must come before SetSourceText, which moves the bytes away.
    LineCount = CountLineEnds(bytes);
    // Every run starts with the default terminator, whatever an earlier
    // script left behind.
    SetTerminator(DefaultTerminator());
    SetSourceText(std::move(bytes));
    DoProgress();
    DoLog("Parse file: " + FileName);
    ParseStatements();
    // What no statement took (a comment at the end) is reported on its own.
    ReportUnheld(SourceLength() + 1, {}, TDbObject::dboUnknown);
    // The source may go only after the last ReportUnheld, which walks through it to find lines and
    // columns.
    ClearSource();
    return true;
}

void TCustomParser::ParseScript(const std::vector<std::string>& Lines, TObjs* aObjs) {
    Objs = aObjs;
    std::string text;
    // Each line gets a CR and LF, also the last one, so line numbers in messages match the entries
    // of the list. The source stays loaded after the run.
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

// This version takes no statement; it only reads tokens to the end. The loop tests after reading,
// because the token kind already says end of source right after a reset.
void TCustomParser::ParseStatements() {
    do
        NextToken();
    while (TokenKind != tk::EndOfSource);
}

// Reports a wrong token but neither skips it nor tells the caller, so a caller that has to react
// must look at TokenKind itself.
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

// Moves on even when the token was wrong, so parsing goes forward after an error.
void TCustomParser::ExpectAndNext(std::uint8_t Kind) {
    Expect(Kind);
    NextToken();
}

void TCustomParser::NextAndExpect(std::uint8_t Kind) {
    NextToken();
    Expect(Kind);
}

bool TCustomParser::IsWord(std::string_view Word) const {
    // A quoted identifier is a name and never a word of the language, even when it is spelled like
    // one.
    return TokenKind == tk::Ident && !TokenQuoted && SameTextAscii(TokenText, Word);
}

void TCustomParser::ExpectWord(std::string_view Word) {
    if (!IsWord(Word))
        Error("Must be: " + text::UpperAscii(std::string(Word)));
}

const std::string& TCustomParser::TokenName(std::uint8_t Kind) const {
    return Keywords.WordOfSymbol(Kind);
}

std::uint8_t TCustomParser::KeywordSymbol() {
    std::uint8_t symbol = tk::Ident;
    // The table also holds the names of the parser's own token kinds, such as "%". The test
    // against LastOwnKind keeps a text that equals one of them from passing as a keyword.
    if (Keywords.Find(TokenText, symbol) && symbol > tk::LastOwnKind)
        return symbol;
    return tk::Ident;
}

// Together with RestoreState this allows reading ahead and going back. The source itself is not
// saved, so a state may only be restored while the same source is loaded.
void TCustomParser::SaveState(TParserState& State) const {
    State.Line = Line;
    State.Column = Column;
    State.CurrentChar = CurrentChar;
    State.Position = Position;
    State.TokenKind = TokenKind;
    State.TokenStart = TokenStart;
    State.TokenText = TokenText;
    State.AtEnd = eof_;
    State.TokenQuoted = TokenQuoted;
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
    TokenQuoted = State.TokenQuoted;
}

bool TCustomParser::HasRecordedError() {
    // A shorter list means that messages were removed, so the search starts over. Otherwise only
    // messages added since the last call are looked at: after 5 checked of 7, just the last two.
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
    // The test comes before the message is added; the other way round, the list would already hold
    // an error and none would ever be shown. Later errors are only recorded.
    if (!HasRecordedError()) {
        const int line = Line;
        const int column = Column;
        // ErrorPosition reads Line and Column, so they are swapped for a moment and put back
        // before the handler runs. The shown position counts from 1 and the recorded one from 0:
        // column 4 is shown as 5.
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
    // Uses the reader's position, not the start of the token, and shows nothing at once.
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
    // A handler set on the parser takes the line alone. The extractor of the structure gets it
    // only when there is none, and without either the line is lost.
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
    // Stays null when no handler is set, so a caller must test it before use.
    Statement = nullptr;
    // Comes before the statement is passed on, so characters up to the current position are
    // reported under the name of the object they stand in.
    ReportUnheld(CurrentIndex(), ObjName, ObjKind);
    if (OnStatement)
        OnStatement(this, SourceText(StatementStart), StatType, ObjName, ObjKind, Operation,
                    ParentName, Statement);
}

void TCustomParser::ReportUnheld(int end, const std::string& objName, TDbObject objKind) {
    // The end counts from 1 and is exclusive, while offsets count from 0: end 11 covers offsets 0
    // to 9. The index only moves forward, so an entry is reported once, which needs the list
    // sorted by offset.
    while (reportedUnheld_ < unheld_.size() &&
           static_cast<int>(unheld_[reportedUnheld_].Offset) < end - 1) {
        const TUnheldChar& c = unheld_[reportedUnheld_++];
        int line = 1;
        std::size_t lineStart = 0;
        // Counts lines from the start of the source each time, because the reader has moved on by
        // then.
        for (std::size_t i = 0; i < c.Offset; ++i)
            if (source_[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        const int column = static_cast<int>(c.Offset - lineStart);
        std::string text = "Character (bytes " + HexBytes(c.Bytes) +
                           ") cannot be held in the database's character set " + TargetCharSet;
        if (!objName.empty())
            text += ": " + KindWord(objKind) + objName;
        ErrorAt(text, line, column);
    }
}

std::string TCustomParser::SourceText(int From) const {
    int from = From < 1 ? 1 : From;
    // The current token, usually the terminator, is not part of the text. With "  DROP VIEW V ;"
    // and the token at 15, from moves to 3 and to moves back to 14, which leaves the 11 characters
    // "DROP VIEW V".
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

// The extractor comes first and takes over the object. Otherwise the object list gets it, and with
// neither the object stays with the caller unless FreeIfRejected is set.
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
    // The same object may be linked several times for different fields, but not twice for the same
    // one.
    for (const auto& link : Obj->UseOf)
        if (link->DependObj == Other && link->FieldName == FieldName)
            return;
    TObjs* objs = Objs ? Objs : Obj->Objs;
    if (!objs)
        return;
    objs->LinkDependency(Obj, Other, FieldName, Line, Column);
    // A view reading a table also rests on the domains of its fields.
    if (Obj->ObjType != TDbObject::dboView || Other->ObjType != TDbObject::dboTable ||
        FieldName.empty())
        return;
    // Goes through all fields of the table, not just the named one. The nested call passes no
    // field name and so ends there; a domain that is not found is null and is ignored.
    for (TDbObj* part : Other->Parts())
        if (auto* field = dynamic_cast<TFldData*>(part); field && field->DataType == dtDomain)
            AddDependency(Obj, objs->FindDomain(field->DomainName), {});
}

void TCustomParser::LinkDepend(TDbObj* Obj, const std::string& Name, TEnumSet<TDbObject> Kinds) {
    if (!Objs || !Obj)
        return;
    // Names starting with RDB$ are InterBase's system objects, which are not part of the compared
    // structure, so they get no link.
    if (DatabaseType == TDatabaseType::dbInterBase && SameTextAscii(Name.substr(0, 4), "RDB$"))
        return;
    // An object never depends on itself.
    if (Kinds.Contains(Obj->ObjType) && Obj->ObjName == Name)
        Kinds.Exclude(Obj->ObjType);
    using K = TDbObject;
    // The order decides when a name exists in several allowed kinds: the first hit is kept, so a
    // table wins over a procedure of the same name.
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
