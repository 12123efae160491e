/*
 * Turns an InterBase or Firebird script into tokens and statements, and passes DDL on by the kind
 * of object it concerns. ParseStatements keeps one token loaded and calls DispatchStatement until
 * the source ends; ALTER, CREATE and CREATE OR ALTER then make a second choice on the next token.
 * CreateForm is set before that choice, so that the shared object parsers can tell the forms
 * apart. INSERT, UPDATE, DELETE and SELECT are only read to their terminator and reported.
 * ScanToken depends on dialect and server version, and ReadBody leaves the tokens aside and copies
 * body text character by character.
 */
#include "schema/parse/IbParser.h"

#include "platform/text/AsciiCase.h"
#include "schema/model/IdentifierQuoting.h"
#include "schema/model/Keywords.h"
#include "schema/model/Objs.h"
#include "schema/model/StopFlag.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/FldData.h"
#include "schema/objects/PkgData.h"
#include "schema/parse/IbSymbols.h"
#include "schema/parse/ParserChars.h"

namespace dbc {

namespace {

// The caller must have checked the character with IsHexDigit: anything outside 0-9 and a-f is
// computed as if it were A-F. 'F' gives 5 + 10 = 15.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

}  // namespace

TIbParser::TIbParser(TParserExtractor* extractor) : TCustomSQLParser(extractor) {
    SetDatabaseType(TDatabaseType::dbInterBase);
    // While a base constructor runs, a virtual call cannot reach an override in this class, so the
    // InterBase words are added here.
    TIbParser::FillKeywords();
    IBServerOptions.SQLDialect = 1;
}

TIbParser::~TIbParser() = default;

void TIbParser::FillKeywords() {
    TCustomParser::FillKeywords();
    for (const TResWordSymb& word : IBKeywordTable())
        Keywords.AddWord(word.Word, word.Symbol);
}

// FillKeywords loads the words without regard to the version, and the version is applied here at
// each lookup. A change of server version therefore needs no refill of the table.
std::uint8_t TIbParser::KeywordSymbol() {
    return IBKeywordSymbolOf(TCustomParser::KeywordSymbol(), ServerVersion());
}

std::string TIbParser::ErrorPosition() const {
    std::string text = TCustomParser::ErrorPosition();
    // Both names must be set; a table without a current field adds nothing to the message.
    if (!CurrentTable.empty() && !CurrentField.empty())
        text += " Table:" + CurrentTable + " Field:" + CurrentField + " ";
    return text;
}

// Quotes are added only in dialect 3 and only where the name needs them for this server version;
// in other dialects the name comes back as it is.
std::string TIbParser::NameText(const std::string& Name) const {
    if (IBServerOptions.SQLDialect != 3 || !IBNameNeedsQuotes(Name, ServerVersion()))
        return Name;
    std::string quoted;
    IBQuoteIdentifier(Name, ServerVersion(), 3, quoted);
    return quoted;
}

// The child starts from the constructor's state, dialect 1 included; nothing of this parser is
// handed over here.
std::unique_ptr<TIbParser> TIbParser::NewChildParser() {
    return std::make_unique<TIbParser>();
}

// Tries the InterBase literal forms first and leaves the rest to the base scanner. The order
// matters: the base would otherwise get the first character of 0x1F or X'1F' before these forms
// are seen.
void TIbParser::ScanToken() {
    const char c = CurrentChar;
    // A character-set introducer: _WIN1252 'text'.
    if (c == '_') {
        TokenStart = CurrentIndex();
        TokenKind = IBIntroducerSymbol();
        NextChar();
        ReadIdentifier();
        // The underscore was passed before ReadIdentifier gathered the name, so it is put back:
        // the text is _WIN1252, not WIN1252.
        TokenText.insert(0, 1, '_');
        return;
    }
    // q'{text}': a literal whose delimiters need no doubled quotes.
    if (const int length = IsFirebird30() ? QStringLength() : 0) {
        TokenStart = CurrentIndex();
        TokenKind = tk::String;
        QuoteChar = '\'';
        // TokenStart counts from 1 and the string from 0, so + 2 lands just past q, the quote and
        // the opening delimiter. The five characters taken off are those three and the two that
        // close the literal: q'{abc}' has length 8 and yields the 3 characters abc.
        StringValue.assign(ScriptText(), static_cast<std::size_t>(TokenStart + 2),
                           static_cast<std::size_t>(length - 5));
        for (int i = 0; i < length; ++i)
            NextChar();
        return;
    }
    if (AtLeast(ServerVersion(), TIBSQLServerVersionType::st_Firebird_25)) {
        // 0x1F: a hexadecimal integer.
        if (c == '0' && (PeekChar() == 'x' || PeekChar() == 'X')) {
            TokenKind = tk::Integer;
            NextChar();
            NextChar();
            const int start = CurrentIndex();
            while (!AtEnd() && IsHexDigit(CurrentChar))
                NextChar();
            // Only the digits are kept, without the 0x. An empty result means that no digit
            // followed the prefix.
            StringValue.assign(ScriptText(), start - 1, CurrentIndex() - start);
            if (StringValue.empty())
                ErrorAt("Invalid number: " + GetText(start - 2, 2), TokenLine, TokenColumn);
            std::uint64_t value = 0;
            for (char d : StringValue)
                value = value << 4 | static_cast<unsigned>(HexValue(d));
            // Sixteen digits fill 64 bits. A longer number gets the value 0, with its digits still
            // in StringValue. Sixteen digits with the top bit set turn negative: FFFFFFFFFFFFFFFF
            // becomes -1.
            IntValue = StringValue.size() <= 16 ? static_cast<std::int64_t>(value) : 0;
            return;
        }
        // X'1F': a byte string. Conversion stops at the first pair that is
        // no pair of hexadecimal digits; the bytes from there on are zero.
        if ((c == 'x' || c == 'X') && PeekChar() == '\'') {
            NextChar();
            TokenKind = tk::String;
            QuoteChar = '\'';
            ReadString();
            const std::string digits = text::LowerAscii(StringValue);
            // Rounded up, so an odd last digit still has a byte: 1F2 gives two bytes, 1F and 00.
            StringValue.assign((digits.size() + 1) / 2, '\0');
            for (std::size_t i = 0; i < StringValue.size(); ++i) {
                const std::size_t at = 2 * i;
                if (at + 1 >= digits.size() || !IsHexDigit(digits[at]) ||
                    !IsHexDigit(digits[at + 1]))
                    break;
                StringValue[i] =
                    static_cast<char>(HexValue(digits[at]) << 4 | HexValue(digits[at + 1]));
            }
            return;
        }
    }
    TCustomSQLParser::ScanToken();
    // Dialect 3: a double-quoted text is a name that keeps its case.
    if (TokenKind == tk::String && QuoteChar == '"' && IBServerOptions.SQLDialect == 3 &&
        !StringValue.empty()) {
        TokenKind = tk::Ident;
        TokenText = StringValue;
        TokenQuoted = true;
    }
}

// The reset comes before the parse so that no setting from an earlier script carries over. The
// options are copied to the objects afterwards because statements of the script can change them.
void TIbParser::ParseScript(const std::vector<std::string>& Lines, TObjs* aObjs) {
    AutoDDL = true;
    IBServerOptions.SQLDialect = 1;
    TCustomSQLParser::ParseScript(Lines, aObjs);
    if (Objs)
        Objs->IBServerOptions.Assign(IBServerOptions);
}

void TIbParser::ParseStatements() {
    NextToken();
    StatementStart = TokenStart;
    while (TokenKind != tk::EndOfSource) {
        // Tested between statements only, so a statement already begun is finished first.
        if (StopFlag) {
            // A stopped parse is no complete script.
            Error("Parse stopped before the end of the script.");
            return;
        }
        StatementStart = TokenStart;
        DispatchStatement();
    }
}

// Moves to the next token and returns its text, or an empty string when it is no identifier. No
// error is raised here, and the token stays current for the caller.
std::string TIbParser::NextName() {
    NextToken();
    return TokenKind == tk::Ident ? TokenText : std::string();
}

void TIbParser::ReportStatement(TStatType StatType, const std::string& ObjName, TDbObject ObjKind,
                                TDbOperation Operation, const std::string& ParentName) {
    // Starts as null and is passed to be filled in, so CurrentStatement never keeps pointing at
    // the statement before.
    TStatement* statement = nullptr;
    DoSourceStatement(StatType, ObjName, ObjKind, Operation, ParentName, statement);
    CurrentStatement = statement;
}

void TIbParser::SkipStatement(TStatType StatType, const std::string& ObjName, TDbObject ObjKind,
                              TDbOperation Operation) {
    if (TokenKind != tk::Terminator)
        SkipUntil({tk::Terminator});
    // Reported while the terminator is still current. After the NextToken below, the parser would
    // already stand on the next statement. At the end of the source there is no terminator and
    // nothing is stepped over.
    ReportStatement(StatType, ObjName, ObjKind, Operation);
    if (TokenKind == tk::Terminator)
        NextToken();
}

// Called with the statement's first token current. Words without a keyword symbol are compared by
// text under the identifier case. Each path moves at least one token on, which the loop in
// ParseStatements needs in order to end.
void TIbParser::DispatchStatement() {
    using O = TDbOperation;
    using K = TDbObject;
    switch (TokenKind) {
        case tk::Ident:
            if (IsWord("CONNECT")) {
                NextToken();
                if (IsKeywordOrWord(kw::DATABASE, "DATABASE"))
                    NextToken();
                ParseConnect(false);
            } else if (IsWord("RECONNECT")) {
                NextToken();
                ReportStatement(TStatType::stReconnect, {}, K::dboUnknown, O::odbUnknown);
                ExpectAndNext(tk::Terminator);
            } else if (IsWord("DESCRIBE")) {
                ParseDescribe();
                ExpectAndNext(tk::Terminator);
            } else if (IsWord("COMMENT")) {
                ParseCommentOn();
                ExpectAndNext(tk::Terminator);
            } else if (IsWord("REINSERT")) {
                // Read to the terminator and passed, without a call to ReportStatement.
                SkipUntil({tk::Terminator});
                ExpectAndNext(tk::Terminator);
            } else if (IsWord("INPUT")) {
                ParseInput();
            } else {
                Error("Unknown statement: " + TokenName(TokenKind));
                NextToken();
            }
            return;
        case kw::ALTER:
            CreateForm = TCreateForm::Alter;
            NextToken();
            ParseAlter();
            return;
        case kw::COMMIT:
            NextToken();
            if (IsKeywordOrWord(kw::WORK, "WORK"))
                NextToken();
            ExpectAndNext(tk::Terminator);
            return;
        case kw::CREATE:
        case kw::RECREATE:
            CreateForm = TokenKind == kw::RECREATE ? TCreateForm::Recreate : TCreateForm::Create;
            NextToken();
            ParseCreate();
            return;
        case kw::DECLARE:
            NextAndExpect(kw::EXTERNAL);
            NextAndExpect(kw::FUNCTION);
            ParseExternalFunction();
            return;
        case kw::DELETE: {
            NextAndExpect(kw::FROM);
            NextAndExpect(tk::Ident);
            // Copied first, because SkipStatement reads on and replaces TokenText.
            const std::string table = TokenText;
            SkipStatement(TStatType::stDelete, table, K::dboTable, O::odbDelete);
            return;
        }
        case kw::DROP:
            ParseDrop();
            return;
        case kw::EXECUTE:
            NextToken();
            if (IsWord("BLOCK"))
                ParseExecuteBlock();
            else if (IsWord("STATEMENT") || TokenKind == kw::PROCEDURE) {
                // EXECUTE STATEMENT and EXECUTE PROCEDURE are passed over without being reported;
                // only EXECUTE BLOCK is parsed.
                SkipUntil({tk::Terminator});
                if (TokenKind == tk::Terminator)
                    NextToken();
            }
            return;
        case kw::GRANT:
            ParseGrant();
            return;
        case kw::INSERT: {
            NextAndExpect(kw::INTO);
            NextAndExpect(tk::Ident);
            const std::string table = TokenText;
            SkipStatement(TStatType::stInsert, table, K::dboTable, O::odbInsert);
            return;
        }
        case kw::REVOKE:
            ParseRevoke();
            return;
        case kw::SELECT:
        case kw::WITH:
            SkipStatement(TStatType::stSelect, {}, K::dboUnknown, O::odbUnknown);
            return;
        case kw::SET:
            ParseSet();
            return;
        case kw::UPDATE: {
            NextAndExpect(tk::Ident);
            const std::string table = TokenText;
            SkipStatement(TStatType::stUpdate, table, K::dboTable, O::odbUpdate);
            return;
        }
        default:
            Error("Missing/unknown: DDL-statement: " + TokenName(TokenKind));
            NextToken();
            return;
    }
}

// Entered past ALTER, on the word for the object kind. The first argument of ParseProcedure and
// the one of ParseTrigger mark an alteration; the second of ParseProcedure marks a function.
void TIbParser::ParseAlter() {
    if (TokenKind == kw::TABLE)
        ParseAlterTable();
    else if (TokenKind == kw::PROCEDURE)
        ParseProcedure(true, false);
    else if (TokenKind == kw::FUNCTION && IsFirebird30())
        ParseProcedure(true, true);
    else if (TokenKind == kw::VIEW)
        ParseView();
    else if (IsWord("PACKAGE"))
        ParsePackage();
    else if (TokenKind == kw::INDEX)
        ParseAlterIndex();
    else if (TokenKind == kw::TRIGGER)
        ParseTrigger(true);
    else if (IsKeywordOrWord(kw::DOMAIN, "DOMAIN"))
        ParseAlterDomain();
    else if (IsWord("SEQUENCE"))
        ParseAlterSequence();
    else if (TokenKind == kw::EXCEPTION || (IsFirebird30() && IsWord("EXCEPTION")))
        ParseAlterException();
    else
        Error("Unknown ALTER statement.");
}

void TIbParser::ParseCreate() {
    if (TokenKind == kw::TABLE) {
        ParseCreateTable(false);
    } else if (TokenKind == kw::GLOBAL) {
        NextToken();
        // TEMPORARY may be a keyword symbol or a plain word, so the text is checked only when the
        // symbol does not match.
        if (TokenKind != kw::TEMPORARY)
            ExpectWord("TEMPORARY");
        NextAndExpect(kw::TABLE);
        ParseCreateTable(true);
    } else if (TokenKind == kw::INDEX || TokenKind == kw::UNIQUE || TokenKind == kw::ASC ||
               TokenKind == kw::DESC || IsWord("ASC") || IsWord("ASCENDING") || IsWord("DESC") ||
               IsWord("DESCENDING")) {
        ParseCreateIndex();
    } else if (TokenKind == kw::PROCEDURE) {
        ParseProcedure(false, false);
    } else if (TokenKind == kw::TRIGGER) {
        ParseTrigger(false);
    } else if (TokenKind == kw::VIEW) {
        ParseView();
    } else if (IsWord("PACKAGE")) {
        ParsePackage();
    } else if (IsKeywordOrWord(kw::ROLE, "ROLE")) {
        ParseRole();
        ExpectAndNext(tk::Terminator);
    } else if (TokenKind == kw::OR) {
        ParseCreateOrAlter();
    } else if (TokenKind == kw::GENERATOR || IsWord("GENERATOR") || IsWord("SEQUENCE")) {
        ParseGenerator();
        ExpectAndNext(tk::Terminator);
    } else if (IsKeywordOrWord(kw::DOMAIN, "DOMAIN")) {
        ParseDomain();
    } else if (TokenKind == kw::FUNCTION && IsFirebird30()) {
        ParseProcedure(false, true);
    } else if (IsKeywordOrWord(kw::DATABASE, "DATABASE")) {
        NextToken();
        ParseConnect(true);
    } else if (TokenKind == kw::EXCEPTION || (IsFirebird30() && IsWord("EXCEPTION"))) {
        NextToken();
        ParseException();
    } else if (IsWord("GLOBAL") &&
               AtLeast(ServerVersion(), TIBSQLServerVersionType::st_Firebird_20)) {
        NextToken();
        if (!IsWord("TEMPORARY"))
            Error("TEMPORARY expected, but " + text::UpperAscii(TokenText) + " found.");
        NextAndExpect(kw::TABLE);
        ParseCreateTable(true);
    } else if (IsWord("COLLATION")) {
        ParseCollation();
    } else {
        Error("Unknown CREATE-statement");
    }
}

void TIbParser::ParseCreateOrAlter() {
    // Replaces the Create that DispatchStatement set on the CREATE token, and must come before any
    // object parser runs. Procedures, functions and triggers get the same true as in ParseAlter,
    // so only CreateForm tells the two statements apart.
    CreateForm = TCreateForm::CreateOrAlter;
    NextAndExpect(kw::ALTER);
    NextToken();
    if (TokenKind == kw::PROCEDURE)
        ParseProcedure(true, false);
    else if (TokenKind == kw::TRIGGER)
        ParseTrigger(true);
    else if (TokenKind == kw::VIEW)
        ParseView();
    else if (IsWord("PACKAGE") && IsFirebird30())
        ParsePackage();
    else if (TokenKind == kw::FUNCTION && IsFirebird30())
        ParseProcedure(true, true);
    else if (IsKeywordOrWord(kw::EXCEPTION, "EXCEPTION"))
        ParseAlterException();
    else if (IsWord("SEQUENCE") || IsKeywordOrWord(kw::GENERATOR, "GENERATOR")) {
        ParseGenerator();
        ExpectAndNext(tk::Terminator);
    } else {
        Error("Unknown ALTER-statement");
        NextToken();
    }
}

// Reads characters, not tokens, so the body keeps its text as written. A field or check takes one
// parenthesised expression; other objects take everything up to the terminator. Both paths end
// with NextToken, which brings the token scanner back in step.
void TIbParser::ReadBody(TDbObj* Obj, int StartPosition) {
    if (dynamic_cast<TFldData*>(Obj) || dynamic_cast<TCtrData*>(Obj)) {
        // An expression: "(" ... ")" from the "(" token, or after CHECK.
        std::string text;
        if (TokenKind == tk::LParen) {
            const int start = TokenStart;
            // The "(" is already the current token and CurrentChar stands behind it, hence 1. For
            // (a > (b)) the depth runs 1, 2, 1, 0, and GetText then takes the text with both outer
            // parentheses.
            int depth = 1;
            while (!AtEnd() && depth > 0) {
                // Keeps a parenthesis inside a literal or comment, as in ')', from being counted.
                if (SkipLiteralOrComment(nullptr))
                    continue;
                if (CurrentChar == '(')
                    ++depth;
                else if (CurrentChar == ')')
                    --depth;
                NextChar();
            }
            text = GetText(start, CurrentIndex() - start);
        } else {
            text = ReadParenthesized();
        }
        // Also catches a source that ended before the closing parenthesis.
        if (text.empty() || text.front() != '(' || text.back() != ')')
            Error("Missing: (expression)");
        // A check's line breaks as the live extractor gives them (CR LF).
        if (dynamic_cast<TCtrData*>(Obj))
            text = TrimText(LinesToText(TextToLines(text)));
        Obj->SetSource(text);
        NextToken();
        return;
    }
    // Nothing of the statement is lost: the text runs up to the terminator
    // in code, never to one inside a literal or a comment.
    std::string text;
    while (!AtEnd()) {
        if (SkipLiteralOrComment(&text))
            continue;
        // CurrentIndex counts from 1, hence - 1. The length test is needed because an empty
        // terminator would compare equal at once and leave the body empty.
        if (TerminatorLength > 0 &&
            ScriptText().compare(CurrentIndex() - 1, TerminatorLength, Terminator) == 0)
            break;
        text += CurrentChar;
        NextChar();
    }
    // A caller that has already read tokens of the body gives their start here, and the text is
    // taken again from that point. Zero keeps only what was read from the current character on.
    if (StartPosition > 0 && StartPosition < CurrentIndex())
        text = GetText(StartPosition, CurrentIndex() - StartPosition);
    // Line breaks as the live extractor gives them (CR LF), whatever the
    // script file holds, so a body read back compares equal.
    text = TrimText(LinesToText(TextToLines(text)));
    if (auto* package = dynamic_cast<TPkgData*>(Obj)) {
        // The text after AS is the header or the body.
        if (text.size() >= 2 && SameTextAscii(text.substr(0, 2), "AS"))
            text = TrimText(text.substr(2));
        (package->ParsingBody ? package->Source : package->Header) = text;
    } else if (Obj) {
        Obj->SetSource(text);
    }
    NextToken();
}

}  // namespace dbc
