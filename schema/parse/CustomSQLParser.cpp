#include "schema/parse/CustomSQLParser.h"

#include <algorithm>

#include "schema/model/Objs.h"

namespace dbc {

TCustomSQLParser::TCustomSQLParser(TParserExtractor* extractor) : TCustomParser(extractor) {}

void TCustomSQLParser::ParseScript(const std::vector<std::string>& Lines, TObjs* aObjs) {
    TCustomParser::ParseScript(Lines, aObjs);
    if (Objs)
        Objs->ConnectionOptions.Assign(ConnectionOptions);
}

void TCustomSQLParser::LinkDependencies() {
    TCustomParser::LinkDependencies();
    if (Objs)
        Objs->RekeyGrants();
}

void TCustomSQLParser::SkipUntil(std::initializer_list<std::uint8_t> Kinds) {
    for (;;) {
        NextToken();
        if (TokenKind == tk::EndOfSource ||
            std::find(Kinds.begin(), Kinds.end(), TokenKind) != Kinds.end())
            return;
    }
}

void TCustomSQLParser::ScanToken() {
    // The terminator comes first: after SET TERM ^ a ";" is an ordinary
    // token. TokenStart stays at the end of the previous token.
    if (IsTerminator())
        return;
    if (CurrentChar == '|' && PeekChar() == '|') {
        TokenKind = tk::Concat;
        NextChar();
        NextChar();
        return;
    }
    TCustomParser::ScanToken();
}

bool TCustomSQLParser::SkipWhitespace() {
    if (ReadComment())
        return true;
    return TCustomParser::SkipWhitespace();
}

bool TCustomSQLParser::ReadComment() {
    const char c = CurrentChar;
    const char n = PeekChar();
    if (!((c == '-' && n == '-') || (c == '/' && n == '*')))
        return false;
    // The scanner moves over the whole comment; its text without the
    // comment marks is kept.
    LastCommentText.clear();
    SkipLiteralOrComment(&LastCommentText);
    if (c == '/') {
        LastCommentText.erase(0, 2);
        if (LastCommentText.size() >= 2 &&
            LastCommentText.compare(LastCommentText.size() - 2, 2, "*/") == 0)
            LastCommentText.resize(LastCommentText.size() - 2);
    } else {
        LastCommentText.erase(0, 2);
    }
    return true;
}

}  // namespace dbc
