/*
 * Parses the code stored in database objects, such as procedure bodies, view queries and check
 * expressions, and keeps its text. ParseObjectSource starts from the text an object already holds,
 * ReadBody from the middle of a script statement; both go through ParseObjectBody, which picks the
 * grammar by object kind. CurrentObject names the object being read and decides how Error labels
 * its messages, so code that switches it puts the old value back. Local names are kept per body in
 * a list with an upper-case index beside it. Bodies are read with "^" as terminator, which must be
 * set before their first token is fetched.
 */
#include "schema/parse/IbExParser.h"

#include <utility>

#include "platform/text/AsciiCase.h"
#include "schema/model/Objs.h"
#include "schema/model/SqlComments.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/FldData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/PkgData.h"
#include "schema/objects/TrgData.h"
#include "schema/parse/IbBodySymbols.h"
#include "schema/parse/ParserChars.h"

namespace dbc {

namespace {

using K = TDbObject;

bool IsCheck(const TDbObj* Obj) {
    const auto* ctr = dynamic_cast<const TCtrData*>(Obj);
    return ctr && ctr->ConstraintType == 3;
}

// The table an expression of the object belongs to: a field's, an index's
// or a constraint's.
std::string ExpressionTable(const TDbObj* Obj) {
    if (const auto* field = dynamic_cast<const TFldData*>(Obj))
        return field->TableName.empty() ? Obj->OwnerTableName() : field->TableName;
    if (const auto* index = dynamic_cast<const TIdxData*>(Obj))
        return index->TableName;
    if (const auto* ctr = dynamic_cast<const TCtrData*>(Obj))
        return ctr->TableName;
    return Obj->OwnerTableName();
}

}  // namespace

TIbExParser::TIbExParser(TParserExtractor* extractor) : TIbParser(extractor) {
    ProgressEnabled = true;
}

TIbExParser::~TIbExParser() = default;

std::unique_ptr<TIbParser> TIbExParser::NewChildParser() {
    // The child gets no extractor, since the constructor's default is null.
    return std::make_unique<TIbExParser>();
}

// Puts the kind and name of the current object before the text: a computed field F of table T
// gives "Field T/F: ". Without a current object the base class reports the error unchanged.
void TIbExParser::Error(const std::string& Text) {
    if (!CurrentObject) {
        TIbParser::Error(Text);
        return;
    }
    std::string prefix;
    switch (CurrentObject->ObjType) {
        case K::dboProcedure:
            prefix = "Procedure ";
            break;
        case K::dboTrigger:
            prefix = "Trigger ";
            break;
        case K::dboView:
            prefix = "View ";
            break;
        case K::dboIndex:
            prefix = "Index ";
            break;
        default:
            if (IsCheck(CurrentObject))
                prefix = "Check-constraint ";
            else if (CurrentObject->IsComputedField())
                prefix = "Field " + ExpressionTable(CurrentObject) + "/";
            break;
    }
    prefix += CurrentObject->ObjName + ": ";
    // Points at the start of the current token when its line is known, otherwise at the reading
    // position, one column back.
    const int line = TokenLine > 0 ? TokenLine : Line;
    const int column = TokenLine > 0 ? TokenColumn : Column - 1;
    // With a script name the error is reported by script position alone, and no object message is
    // added.
    if (!ScriptName.empty()) {
        ErrorAt(prefix + Text, line, column);
        return;
    }
    // DoError is skipped once an error is recorded, but the object message below is still added
    // for each call.
    if (!HasRecordedError())
        DoError(prefix + Text + ErrorPosition());
    Messages.AddObjectMessage(prefix + Text, CurrentObject, column, line, TMsgManager::KindError);
}

void TIbExParser::ParseObjectSource(TDbObj* Obj) {
    if (!Obj) {
        Error("Expression / body parsing not implemented.");
        return;
    }
    // Stays null for kinds that can't be parsed here, which is reported below; an empty text is
    // different and is skipped silently.
    const std::string* text = nullptr;
    const auto* domain = dynamic_cast<const TDmnData*>(Obj);
    switch (Obj->ObjType) {
        case K::dboProcedure:
        case K::dboTrigger:
        case K::dboView:
        case K::dboIndex:
        case K::dboField:
            text = &Obj->Source;
            break;
        default:
            if (IsCheck(Obj))
                text = &Obj->Source;
            else if (domain && domain->DomainType)
                text = &domain->DomainType->CheckSource;
            break;
    }
    if (!text) {
        Error("Body parsing for DB-Obj: (" + Obj->ClassName() + ") not implemented.");
        return;
    }
    auto parse = [this, Obj](const std::string& source) {
        if (source.empty())
            return;
        // Semicolons separate statements inside a body, so they must not end the source.
        SetTerminator("^");
        SetSourceText(source);
        NextToken();
        ParseObjectBody(Obj);
    };
    parse(*text);
    // A domain has two separate expressions, its check and its default, so the parser is loaded a
    // second time with the default.
    if (domain && domain->DomainType)
        parse(domain->DomainType->GetDefaultValue());
}

void TIbExParser::ParseObjectBody(TDbObj* Obj) {
    // A body read inside another (a package member, an EXECUTE BLOCK of a
    // script) gives the outer object back afterwards.
    TDbObj* outerObject = std::exchange(CurrentObject, Obj);
    std::vector<std::string> outerLocals = std::exchange(LocalNames, {});
    std::unordered_set<std::string> outerIndex = std::exchange(localIndex_, {});
    // Only the outermost body resets the member cache and the message mark; nested bodies go on
    // using both.
    if (!outerObject) {
        members_.clear();
        bodyMessageMark_ = Messages.Count();
    }
    // A null object counts as unknown and reaches the default branch, which then reads nothing.
    switch (Obj ? Obj->ObjType : K::dboUnknown) {
        case K::dboTrigger:
            if (TokenKind == bk::AS)
                NextToken();
            ParseDeclarations();
            ParseBlock();
            break;
        case K::dboProcedure:
            ParseDeclarations();
            ParseBlock();
            break;
        case K::dboPackage:
        case K::dboPackageBody:
            if (TokenKind == bk::AS)
                NextToken();
            ParsePackageBlock(Obj);
            break;
        case K::dboView:
            ParseWithSelect();
            break;
        case K::dboDomain:
            ParseCondition();
            break;
        default:
            if (Obj && (Obj->ObjType == K::dboField || Obj->ObjType == K::dboIndex ||
                        IsConstraintKind(Obj->ObjType))) {
                // The one table is known beforehand, so the context is opened with its relations
                // known and columns need not wait for a FROM list. Tables and Aliases are filled
                // in step, here with an empty alias.
                TSelectContext& ctx = PushContext(true);
                ctx.Tables.push_back(ExpressionTable(Obj));
                ctx.Aliases.emplace_back();
                ExpectAndNext(tk::LParen);
                ParseCondition();
                ExpectAndNext(tk::RParen);
                PopContext();
            }
            break;
    }
    CurrentObject = outerObject;
    LocalNames = std::move(outerLocals);
    localIndex_ = std::move(outerIndex);
}

void TIbExParser::ReadBody(TDbObj* Obj, int StartPosition) {
    if (StartPosition == -1)
        StartPosition = CurrentIndex();
    const bool isField = Obj && Obj->ObjType == K::dboField;
    auto* package = dynamic_cast<TPkgData*>(Obj);
    // A computed field is already on its "(", which ParseObjectBody expects; other kinds still
    // stand on the token before the body.
    if (!isField)
        NextToken();
    // A package's text starts at its first body token, whatever start position was passed in.
    if (package)
        StartPosition = TokenStart;
    const std::string terminator = Terminator;
    // Keeps the ";" between body statements from ending the whole statement; the caller's
    // terminator is put back after the body.
    if (terminator == ";")
        SetTerminator("^");
    ParseObjectBody(Obj);
    if (terminator != Terminator)
        SetTerminator(terminator);
    // This token was read while "^" was the terminator, so a closing ";" came in as a plain
    // semicolon. It is turned into a terminator so that AtStop sees the end of the statement.
    if (TokenKind == tk::Semicolon)
        TokenKind = tk::Terminator;
    if (!Obj)
        return;
    std::string text = SourceText(StartPosition);
    // Line breaks as the live extractor gives them (CR LF), whatever the
    // script file holds, so a body read back compares equal. Computed
    // fields keep theirs: the live side keeps them as stored.
    if (!isField)
        text = TrimText(LinesToText(TextToLines(text)));
    // A check ends at its closing parenthesis: a comment after it is not
    // part of it (see ClauseSince).
    if (dynamic_cast<TCtrData*>(Obj))
        text = WithoutOuterComments(text);
    // Package header and body share one object: the header text goes to its own field, so it does
    // not replace the source.
    if (package && !package->ParsingBody)
        package->Header = text;
    else
        Obj->SetSource(text);
}

std::string TIbExParser::ReadDefaultExpression(TDbObj* Field) {
    const int start = TokenStart;
    TDbObj* outer = std::exchange(CurrentObject, Field);
    NextToken();
    ParseCondition();
    std::string text;
    // The text is taken while ")" is still the current token, because the next read moves
    // CurrentIndex. For "(1+2)" starting at 10 the index is then 15, giving 5 characters. On any
    // other token the text stays empty and ExpectAndNext handles the mismatch.
    if (TokenKind == tk::RParen)
        text = GetText(start, CurrentIndex() - start);
    CurrentObject = outer;
    ExpectAndNext(tk::RParen);
    return text;
}

std::string TIbExParser::ReadDefault(TFldData* Field) {
    if (TokenKind != tk::LParen)
        return TIbParser::ReadDefault(Field);
    return ReadDefaultExpression(Field);
}

// Token helpers.

std::string TIbExParser::NameOfToken() const {
    // Quoted names keep their case, so the source character at the token's start is checked for
    // the quote.
    if (TokenStart >= 1 && CharAt(TokenStart) == '"')
        return TokenText;
    return text::UpperAscii(TokenText);
}

bool TIbExParser::NextCharIs(char c) const {
    // Looks ahead in the source only; the current token stays as it is.
    int at = CurrentIndex();
    while (IsBlank(CharAt(at)))
        ++at;
    return CharAt(at) == c;
}

std::string TIbExParser::PeekWord() const {
    int at = CurrentIndex();
    while (IsBlank(CharAt(at)))
        ++at;
    std::string word;
    // A zero character marks the end of the text and stops the loop.
    for (char c = CharAt(at); c && IsIdentChar(c); c = CharAt(++at))
        word += UpperChar(c);
    return word;
}

// On "(": reads up to the matching ")" and past it.
void TIbExParser::SkipParenthesized() {
    // For "(a(b))" the depth goes 1, 2, 1, 0, and the token after the last ")" becomes current. An
    // unclosed list ends at the terminator or the end of the source.
    int depth = 0;
    while (!AtStop()) {
        if (TokenKind == tk::LParen)
            ++depth;
        else if (TokenKind == tk::RParen && --depth <= 0) {
            NextToken();
            return;
        }
        NextToken();
    }
}

bool TIbExParser::IsLocal(const std::string& Name) {
    // Differing sizes show that LocalNames was filled without AddLocal.
    if (localIndex_.size() != LocalNames.size()) {
        // Names given from outside (a caller) are indexed on first use.
        localIndex_.clear();
        for (const std::string& local : LocalNames)
            localIndex_.insert(text::UpperAscii(local));
    }
    return localIndex_.count(text::UpperAscii(Name)) > 0;
}

void TIbExParser::AddLocal(const std::string& Name) {
    // The index decides whether a name is new: after "Id", adding "ID" changes neither container,
    // so their sizes stay equal.
    if (localIndex_.insert(text::UpperAscii(Name)).second)
        LocalNames.push_back(Name);
}

}  // namespace dbc
