// Data types, column options and default values.
#include "platform/text/AsciiCase.h"
#include "schema/model/Keywords.h"
#include "schema/model/Objs.h"
#include "schema/model/SqlComments.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/TblData.h"
#include "schema/parse/IbParser.h"
#include "schema/parse/IbSymbols.h"
#include "schema/parse/ParserChars.h"
#include "schema/parse/ParserExtractor.h"

namespace dbc {

namespace {

// The type keywords that Yaffil reads as identifiers.
std::uint8_t YaffilTypeSymbol(const std::string& word) {
    // Short forms share the symbol of the long one: NUM and NUMERIC both give kw::NUMERIC, and
    // CHAR and CHARACTER both give kw::CHARACTER, so ParseDataType needs one case for each pair.
    static const std::pair<const char*, std::uint8_t> words[] = {
        {"BIGINT", kw::BIGINT},       {"REAL", kw::REAL},           {"FLOAT", kw::FLOAT},
        {"NUMERIC", kw::NUMERIC},     {"NUM", kw::NUMERIC},         {"DECIMAL", kw::DECIMAL},
        {"DEC", kw::DECIMAL},         {"BLOB", kw::BLOB},           {"CHAR", kw::CHARACTER},
        {"CHARACTER", kw::CHARACTER}, {"INT", kw::INTEGER},         {"INTEGER", kw::INTEGER},
        {"SMALLINT", kw::SMALLINT},   {"CSTRING", kw::CSTRING},     {"TIME", kw::TIME},
        {"DATE", kw::DATE},           {"TIMESTAMP", kw::TIMESTAMP}, {"NCHAR", kw::NCHAR},
    };
    for (const auto& [text, symbol] : words)
        if (SameTextAscii(word, text))
            return symbol;
    // tk::Ident doubles as "no match": ParseDataType tests for it and then leaves the token an
    // identifier, which can still be a domain name.
    return tk::Ident;
}

}  // namespace

// Expects the current token to be the one just after the type name. CHAR without parentheses gets
// length 1, while CHAR(20) sets both lengths to 20 and leaves the parser past the closing
// parenthesis.
void TIbParser::ReadLength(TFldData* Field) {
    Field->Length = 1;
    Field->CharLength = 1;
    if (TokenKind != tk::LParen)
        return;
    NextAndExpect(tk::Integer);
    Field->Length = static_cast<int>(IntValue);
    Field->CharLength = Field->Length;
    NextAndExpect(tk::RParen);
    NextToken();
}

// Reads an optional list of bounds such as [5, 0:3], which yields the pairs 1..5 and 0..3. Without
// an opening bracket it touches neither the field nor the token, so callers may call it
// unconditionally.
void TIbParser::ReadArrayBounds(TFldData* Field) {
    if (TokenKind != tk::LBracket)
        return;
    Field->Dimensions.clear();
    NextToken();
    for (;;) {
        TDimension bound;
        Expect(tk::Integer);
        // The first number is taken as the lower bound until the next token shows whether a colon
        // follows; without one it moves to Upper.
        bound.Lower = static_cast<int>(IntValue);
        NextToken();
        if (TokenKind == tk::Colon) {
            NextAndExpect(tk::Integer);
            bound.Upper = static_cast<int>(IntValue);
            NextToken();
        } else {
            // [n] stands for [1:n].
            bound.Upper = bound.Lower;
            bound.Lower = 1;
        }
        Field->Dimensions.push_back(bound);
        if (TokenKind != tk::Comma)
            break;
        NextToken();
    }
    ExpectAndNext(tk::RBracket);
}

// Appends to List without clearing it, so a caller that reuses a vector keeps the earlier names.
// At least one name is required, as the loop body expects an identifier right after the
// parenthesis.
void TIbParser::ReadNameList(std::vector<std::string>& List) {
    Expect(tk::LParen);
    do {
        NextAndExpect(tk::Ident);
        List.push_back(TokenText);
        NextToken();
    } while (TokenKind == tk::Comma);
    ExpectAndNext(tk::RParen);
}

// Steps over A or A.B and stores nothing; the parser ends on the token after the name.
void TIbParser::SkipQualifiedName() {
    Expect(tk::Ident);
    NextToken();
    if (TokenKind == tk::Dot) {
        NextToken();
        Expect(tk::Ident);
        NextToken();
    }
}

// Reads the name, then leaves the type and all options to ParseDataType. Table may be null:
// TableName then stays as constructed and Owner becomes null.
std::unique_ptr<TFldData> TIbParser::ParseColumn(TTblData* Table) {
    if (TokenKind != tk::String)
        Expect(tk::Ident);
    auto field = std::make_unique<TFldData>(Objs);
    // A quoted name arrives as a string token with its text in StringValue, a plain one in
    // TokenText. It has to be copied before NextToken moves on.
    field->ObjName = TokenKind == tk::String ? StringValue : TokenText;
    if (Table)
        field->TableName = Table->ObjName;
    field->Owner = Table;
    CurrentField = field->ObjName;
    NextToken();
    // The null domain tells ParseDataType and ParseColumnOptions that this is a column, which
    // decides how CHECK, CONSTRAINT and GENERATED ALWAYS are handled.
    ParseDataType(field.get(), nullptr);
    // A column must have a type, a domain or an expression.
    if (field->DataType == dtUnknown && !field->IsComputed())
        Error("Missing data type of column " + field->ObjName);
    return field;
}

// On TYPE: TYPE OF domain, or TYPE OF COLUMN table.column.
void TIbParser::ParseTypeOf(TFldData* Field, TDmnData* Domain) {
    // TYPE OF TYPE OF ... nests: the cap keeps the stack.
    TNestingGuard guard(*this);
    if (!guard)
        return;
    NextAndExpect(kw::OF);
    NextToken();
    // Set before the branch so that both forms carry the flag, including the one that
    // ParseDataType completes.
    Field->TypeOf = true;
    if (!IsKeywordOrWord(kw::COLUMN, "COLUMN")) {
        // The domain form goes back through ParseDataType, which stores the name as DomainName and
        // also reads the bounds and options. Reading them again here would be wrong, hence the
        // return.
        ParseDataType(Field, Domain);
        return;
    }
    // In the COLUMN form the type is marked as a domain but DomainName is not set; the source is
    // held in TypeOfTable and TypeOfColumn instead.
    Field->DataType = dtDomain;
    NextAndExpect(tk::Ident);
    Field->EditRare().TypeOfTable = TokenText;
    NextAndExpect(tk::Dot);
    NextAndExpect(tk::Ident);
    Field->EditRare().TypeOfColumn = TokenText;
    // The lookup is optional: with no object list, or a table that is not found, Owner keeps the
    // value it had.
    if (Objs)
        if (TDbObj* table = Objs->FindTable(Field->Rare().TypeOfTable))
            Field->Owner = table;
    // ParseDataType returns straight after calling this method and skips its own tail, so bounds
    // and options must be read here for the COLUMN form.
    NextToken();
    ReadArrayBounds(Field);
    ParseColumnOptions(Field, Domain != nullptr);
}

// Dispatches on the first token of the type. TYPE OF, a leading COMPUTED and GENERATED ALWAYS
// return early; the other branches stop on the token after the type and share the tail, which
// reads bounds, character set, options and a trailing COMPUTED. A token that starts no type leaves
// DataType untouched, and ParseColumn then reports the missing type.
void TIbParser::ParseDataType(TFldData* Field, TDmnData* Domain) {
    // The token kind is rewritten in place, so the switch below takes the same keyword cases for
    // Yaffil as for the other servers.
    if (ServerVersion() == TIBSQLServerVersionType::st_Yaffil_1x && TokenKind == tk::Ident) {
        const std::uint8_t symbol = YaffilTypeSymbol(TokenText);
        if (symbol != tk::Ident)
            TokenKind = symbol;
    }
    // Starts true and is lowered in the BLOB branch, so the sub-type rule at the character set can
    // apply just to blobs that named none.
    bool blobSubTypeNamed = true;
    // BY is optional: COMPUTED (A + B) and COMPUTED BY (A + B) give the same result. ReadBody
    // receives the position of the opening parenthesis.
    auto computed = [&] {
        NextToken();
        if (TokenKind == kw::BY || IsWord("BY"))
            NextToken();
        Expect(tk::LParen);
        ReadBody(Field, TokenStart);
    };
    switch (TokenKind) {
        case tk::Ident:
        case tk::String:
            // These words can arrive as plain identifiers, so they must be tested before the
            // fallback below, which takes the identifier as a domain name.
            if (IsWord("TYPE")) {
                ParseTypeOf(Field, Domain);
                return;
            }
            if (IsWord("COMPUTED")) {
                computed();
                return;
            }
            // A domain may still be named GENERATED.
            if (ReadGeneratedAlways(Field))
                return;
            // BOOLEAN is no keyword of the table: a Firebird 3 type all the same.
            if (IsFirebird30() && IsWord("BOOLEAN")) {
                Field->DataType = dtBoolean;
                NextToken();
                break;
            }
            Field->DataType = dtDomain;
            Field->DomainName = TokenKind == tk::String ? StringValue : TokenText;
            NextToken();
            break;
        case kw::TYPE:
            ParseTypeOf(Field, Domain);
            return;
        case kw::BLOB:
            Field->DataType = dtBlob;
            Field->SegmentSize = 80;
            blobSubTypeNamed = false;
            NextToken();
            // BLOB(100, 1) means segment size 100 and sub-type 1. BLOB(100) gives the size alone,
            // so the sub-type still counts as not named.
            if (TokenKind == tk::LParen) {
                NextAndExpect(tk::Integer);
                Field->SegmentSize = static_cast<int>(IntValue);
                NextToken();
                if (TokenKind == tk::Comma) {
                    NextAndExpect(tk::Integer);
                    Field->SubType = static_cast<int>(IntValue);
                    blobSubTypeNamed = true;
                    NextToken();
                }
                ExpectAndNext(tk::RParen);
            }
            // SUB_TYPE and SEGMENT SIZE may come in either order, and a repeated clause overrides
            // the earlier one. The first other token ends the loop and stays current for the
            // shared tail.
            for (;;) {
                if (IsKeywordOrWord(kw::SUB_TYPE, "SUB_TYPE")) {
                    blobSubTypeNamed = true;
                    NextToken();
                    if (IsWord("BINARY"))
                        Field->SubType = 0;
                    else if (IsWord("TEXT"))
                        Field->SubType = 1;
                    else if (IsWord("BLR"))
                        Field->SubType = 2;
                    else if (TokenKind == tk::Integer)
                        Field->SubType = static_cast<int>(IntValue);
                    else if (TokenKind == tk::Minus || TokenKind == tk::Plus) {
                        // The sign is a token of its own and has to be remembered before the
                        // number replaces it: SUB_TYPE -5 arrives as a minus and then 5.
                        const bool negative = TokenKind == tk::Minus;
                        NextAndExpect(tk::Integer);
                        Field->SubType = static_cast<int>(negative ? -IntValue : IntValue);
                    } else
                        Error("Unknown blob-subtype.");
                    NextToken();
                } else if (IsKeywordOrWord(kw::SEGMENT, "SEGMENT")) {
                    NextToken();
                    if (TokenKind != kw::SIZE)
                        ExpectWord("SIZE");
                    NextAndExpect(tk::Integer);
                    Field->SegmentSize = static_cast<int>(IntValue);
                    NextToken();
                } else {
                    break;
                }
            }
            break;
        case kw::CHARACTER:
            NextToken();
            // VARYING must be consumed before ReadLength, which looks for the parenthesis at the
            // current token; otherwise CHARACTER VARYING(10) would get length 1.
            if (TokenKind == kw::VARYING) {
                Field->DataType = dtVarChar;
                NextToken();
            } else {
                Field->DataType = dtChar;
            }
            ReadLength(Field);
            break;
        case kw::VARCHAR:
            Field->DataType = dtVarChar;
            NextToken();
            ReadLength(Field);
            break;
        case kw::CSTRING:
            Field->DataType = dtCString;
            NextToken();
            ReadLength(Field);
            break;
        case kw::NCHAR:
            NextToken();
            Field->DataType = dtChar;
            if (TokenKind == kw::VARYING) {
                Field->DataType = dtVarChar;
                NextToken();
            }
            // This is a starting value: an explicit CHARACTER SET clause in the shared tail
            // overwrites it.
            Field->CharSetName = "ISO8859_1";
            ReadLength(Field);
            break;
        case kw::DECIMAL:
        case kw::NUMERIC:
            // TokenKind tells the two types apart, so it is read before NextToken. The defaults
            // below cover omitted parts: NUMERIC gives 9 and 0, NUMERIC(15) gives 15 and 0,
            // NUMERIC(15,2) gives 15 and 2.
            Field->DataType = TokenKind == kw::DECIMAL ? dtDecimal : dtNumeric;
            Field->Precision = 9;
            Field->Scale = 0;
            NextToken();
            if (TokenKind == tk::LParen) {
                NextAndExpect(tk::Integer);
                Field->Precision = static_cast<int>(IntValue);
                NextToken();
                if (TokenKind == tk::Comma) {
                    NextAndExpect(tk::Integer);
                    Field->Scale = static_cast<int>(IntValue);
                    NextToken();
                }
                ExpectAndNext(tk::RParen);
            }
            break;
        case kw::DOUBLE:
            NextAndExpect(kw::PRECISION);
            Field->DataType = dtDoublePrecision;
            NextToken();
            break;
        case kw::COMPUTED:
            computed();
            return;
        case kw::INTEGER:
        case kw::BIGINT:
        case kw::FLOAT:
        case kw::REAL:
        case kw::SMALLINT:
        case kw::DATE:
        case kw::TIME:
        case kw::TIMESTAMP:
        case kw::BOOLEAN: {
            static const std::pair<std::uint8_t, std::uint8_t> codes[] = {
                {kw::INTEGER, dtInteger},   {kw::BIGINT, dtBigInt},
                {kw::FLOAT, dtFloat},       {kw::REAL, 8},
                {kw::SMALLINT, dtSmallInt}, {kw::DATE, dtDate},
                {kw::TIME, dtTime},         {kw::TIMESTAMP, dtTimestamp},
                {kw::BOOLEAN, dtBoolean},
            };
            for (const auto& [symbol, code] : codes)
                if (symbol == TokenKind)
                    Field->DataType = code;
            NextToken();
            break;
        }
        default:
            break;
    }
    // Bounds come before the character set, as in VARCHAR(10) [1:5] CHARACTER SET X.
    ReadArrayBounds(Field);
    // The same symbol starts the CHARACTER type and this clause. There is no clash, because the
    // type's own token has been consumed by now.
    if (TokenKind == kw::CHARACTER) {
        // A blob given a character set and no sub-type holds text.
        if (Field->DataType == dtBlob && !blobSubTypeNamed)
            Field->SubType = 1;
        NextAndExpect(kw::SET);
        NextAndExpect(tk::Ident);
        Field->CharSetName = SameTextAscii(TokenText, IBServerOptions.DBCharSet()) ? "" : TokenText;
        NextToken();
    }
    ParseColumnOptions(Field, Domain != nullptr);
    // Handles a type written ahead of the expression, as in F INTEGER COMPUTED BY (A + B).
    // ParseColumnOptions does not know COMPUTED and stops on it, which leaves it current here.
    if (TokenKind == kw::COMPUTED || IsWord("COMPUTED"))
        computed();
}

// The comments next to a clause are not part of it (the server files them
// with the clause before and after alike): a clause ends at its last token,
// so no text written after it can land in a line comment.
std::string TIbParser::ClauseSince(int from) const {
    // Call this once the parser stands on the token after the clause; the text is taken from the
    // given position, stripped of outer comments, and trimmed.
    return TrimText(LinesToText(TextToLines(WithoutOuterComments(SourceText(from)))));
}

// Returns the value as source text, not evaluated, and leaves the parser on the token after it.
// ParseColumnOptions relies on that to cut out the whole DEFAULT clause afterwards.
std::string TIbParser::ReadDefault(TFldData* /*Field*/) {
    const int start = TokenStart;
    switch (TokenKind) {
        case tk::Ident:
        case tk::Float:
        case tk::String:
        case tk::Integer:
        case kw::CURRENT_DATE:
        case kw::NULL_:
        case kw::USER:
            NextToken();
            return WithoutOuterComments(SourceText(start));
        case tk::Minus:
        case tk::Plus:
            // Sign and number are separate tokens, so two steps are needed; start still points at
            // the sign, and -5 comes back whole.
            NextToken();
            NextToken();
            return WithoutOuterComments(SourceText(start));
        case kw::CURRENT_TIME:
        case kw::CURRENT_TIMESTAMP:
            // The optional precision is sought in the raw characters while the keyword is still
            // the current token, so CURRENT_TIMESTAMP(3) is returned with its parentheses. The
            // AtEnd tests stop the scan at the end of the source.
            while (!AtEnd() && (CurrentChar == ' ' || CurrentChar == '\t'))
                NextChar();
            if (!AtEnd() && CurrentChar == '(')
                ReadParenthesized();
            NextToken();
            return WithoutOuterComments(SourceText(start));
        default:
            // The introducer's symbol comes from a function call and is tested here, not as a case
            // label. The string after it belongs to the value, so both are returned as one text.
            if (TokenKind == IBIntroducerSymbol()) {
                NextAndExpect(tk::String);
                NextToken();
                return WithoutOuterComments(SourceText(start));
            }
            Error("DEFAUT <value> error...");
            NextToken();
            return {};
    }
}

// Returns false with the parser back on GENERATED, so the caller can still read it differently:
// ParseDataType as a domain name, ParseColumnOptions as GENERATED BY DEFAULT.
bool TIbParser::ReadGeneratedAlways(TFldData* Field) {
    if (!IsWord("GENERATED"))
        return false;
    TParserState at;
    SaveState(at);
    NextToken();
    if (!IsWord("ALWAYS")) {
        RestoreState(at);
        return false;
    }
    // Once ALWAYS is seen there is no way back: the rest must match, and the state saved above is
    // no longer used.
    NextAndExpect(kw::AS);
    NextToken();
    Expect(tk::LParen);
    ReadBody(Field, TokenStart);
    return true;
}

// Reads options in whatever order they come and returns at the first token that starts none,
// leaving it current for the caller. IsDomain changes the handling of CHECK, CONSTRAINT and
// GENERATED ALWAYS.
void TIbParser::ParseColumnOptions(TFldData* Field, bool IsDomain) {
    // After a type: GENERATED ALWAYS AS (...) makes the column computed.
    if (!IsDomain && ReadGeneratedAlways(Field))
        return;
    if (IsWord("GENERATED")) {
        NextAndExpect(kw::BY);
        NextAndExpect(kw::DEFAULT);
        NextAndExpect(kw::AS);
        NextToken();
        ExpectWord("IDENTITY");
        NextToken();
        Field->Identity = true;
        // (START WITH n): the seed of the identity's generator.
        if (TokenKind == tk::LParen) {
            NextToken();
            ExpectWord("START");
            NextAndExpect(kw::WITH);
            NextToken();
            // The sign is a separate token, so START WITH -10 is read as a minus and 10 and stored
            // as -10.
            const bool negative = TokenKind == tk::Minus;
            if (negative)
                NextToken();
            Expect(tk::Integer);
            Field->IdentitySeed = static_cast<int>(negative ? -IntValue : IntValue);
            NextAndExpect(tk::RParen);
            NextToken();
        }
    }
    for (;;) {
        switch (TokenKind) {
            case kw::DEFAULT:
            case tk::Equal: {
                // Position and token kind are saved before NextToken replaces them. DEFAULT 0 and
                // = 0 both set the value 0, but the clause text is kept for the keyword form
                // alone.
                const int clauseStart = TokenStart;
                const bool keyword = TokenKind == kw::DEFAULT;
                NextToken();
                Field->DefaultValue = ReadDefault(Field);
                // The clause as written: the server keeps its text.
                if (keyword)
                    Field->EditRare().DefaultClause = ClauseSince(clauseStart);
                else
                    Field->ClearDefaultClause();
                // A default equal to the one of the column's domain is dropped together with its
                // clause: with a domain default of 0, DEFAULT 0 on the column leaves nothing
                // stored. DomainType may give null, and then the default stays.
                const TFldData* domainType = Field->DomainType();
                if (domainType && !Field->GetDefaultValue().empty() &&
                    Field->GetDefaultValue() == domainType->GetDefaultValue()) {
                    Field->DefaultValue.clear();
                    Field->ClearDefaultClause();
                }
                break;
            }
            case kw::NOT:
                NextAndExpect(kw::NULL_);
                Field->Nullable = false;
                NextToken();
                break;
            // An explicit NULL is accepted and consumed but does not change Nullable.
            case kw::NULL_:
                NextToken();
                break;
            case kw::COLLATE:
                NextAndExpect(tk::Ident);
                Field->CollationName = TokenText;
                NextToken();
                break;
            case kw::BY:
                NextToken();
                if (IsKeywordOrWord(kw::DESCRIPTOR, "DESCRIPTOR")) {
                    Field->ByDescriptor = true;
                    NextToken();
                } else if (TokenKind == kw::VALUE) {
                    Field->ByValue = true;
                    NextToken();
                } else {
                    Error("Must be: BY DESCRIPTOR / BY VALUE");
                }
                break;
            case kw::CHECK:
                if (IsDomain) {
                    const int clauseStart = TokenStart;
                    // ReadParenthesized runs while CHECK is still the current token, and NextToken
                    // then moves past the condition. ClauseSince must follow that step, so that
                    // the clause covers everything from CHECK to the closing parenthesis.
                    const std::string text = ReadParenthesized();
                    Field->CheckSource = " " + text;
                    NextToken();
                    Field->EditRare().CheckClause = ClauseSince(clauseStart);
                } else {
                    ParseConstraint(nullptr, Field, {}, nullptr);
                }
                break;
            case kw::CONSTRAINT:
                if (IsDomain)
                    NextAndExpect(kw::CHECK);
                else
                    ParseNamedConstraint(Field, nullptr, {});
                break;
            case kw::FOREIGN:
            case kw::PRIMARY:
            case kw::UNIQUE:
            case kw::REFERENCES:
                // The keyword is not consumed here, so ParseConstraint sees it as the current
                // token and can tell the kinds apart.
                ParseConstraint(nullptr, Field, {}, nullptr);
                break;
            default:
                return;
        }
    }
}

}  // namespace dbc
