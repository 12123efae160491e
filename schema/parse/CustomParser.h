#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "schema/model/CharSet256.h"
#include "schema/model/DbEnums.h"
#include "schema/model/EnumSet.h"
#include "schema/model/Events.h"
#include "schema/model/MsgManager.h"
#include "schema/model/Object.h"
#include "schema/model/TextConversion.h"
#include "schema/parse/ResWordList.h"
#include "schema/parse/SelectContext.h"
#include "schema/parse/TokenKinds.h"

namespace dbc {

class TDbObj;
class TObjs;
class TStatement;
class TParserExtractor;

using TDebugMessageEvent = std::function<void(TObject* Sender, const std::string& Text)>;
// A statement read from the script; the handler may return the statement it
// built in Statement.
using TParserStatementEvent =
    std::function<void(TObject* Sender, const std::string& SQL, TStatType StatType,
                       const std::string& ObjName, TDbObject ObjKind, TDbOperation Operation,
                       const std::string& ParentName, TStatement*& Statement)>;
// Gives a statement that the statement handler returned its description text
// (the statement class lives with the executor, which assigns this).
using TStatementDescriptionEvent =
    std::function<void(TStatement* Statement, const std::string& Description)>;

// A character reader and tokenizer over one script held in memory. A token
// is its kind and its place in the source (TokenStart, Position); the texts
// it carries (TokenText, StringValue) reuse their buffers, so reading a
// script allocates nothing per token. Errors are recorded with line and
// column and never raised.
class TCustomParser : public TObject {
  public:
    explicit TCustomParser(TParserExtractor* extractor = nullptr);
    ~TCustomParser() override;
    TCustomParser(const TCustomParser&) = delete;
    TCustomParser& operator=(const TCustomParser&) = delete;
    std::string ClassName() const override { return "TCustomParser"; }

    TParserExtractor* Extractor = nullptr;  // not owned
    std::string Terminator;
    int TerminatorLength = 0;
    TDatabaseType DatabaseType = TDatabaseType::dbAbstract;
    bool ProgressEnabled = true;
    char CurrentChar = 0;
    int LineCount = 0;
    int Line = 1;
    int Column = 1;    // column of the next character
    int Position = 1;  // 1-based index of the next character
    std::uint8_t TokenKind = tk::EndOfSource;
    int TokenStart = 0;   // 1-based index of the current token's first character
    int TokenLine = 0;    // line of the current token's first character
    int TokenColumn = 0;  // its 1-based column
    int StatementStart = 0;
    std::string ScriptName;
    std::string TokenText;
    std::int64_t IntValue = 0;
    std::string StringValue;
    char QuoteChar = 0;
    // The current identifier was written in double quotes: a name, never a word.
    bool TokenQuoted = false;
    double FloatValue = 0;
    TObjs* Objs = nullptr;  // not owned
    TMsgManager Messages;
    TResWordList Keywords;
    TCharSet256 IdentChars{};
    TErrorMessageEvent OnErrorMessage;
    TLogNextLineEvent OnLogNextLine;
    TDebugMessageEvent OnDebugMessage;
    TProgressUpdateEvent OnProgressUpdate;
    TParserStatementEvent OnStatement;
    // The character set a file's text is converted into when it is read
    // (the target database's); empty: the bytes are taken as they are.
    std::string TargetCharSet;
    // The target keeps texts of ASCII only: a Firebird 3 database of no
    // character set, read and changed through a connection of none, turns
    // every other character of its structure's texts into '?'.
    bool TargetHoldsAsciiOnly = false;

    // Deepest nesting of parentheses, NOT chains and subqueries that the
    // grammar follows; deeper input is an error, not a stack overflow.
    static constexpr int MaxNesting = 200;

    // The source text and the reader.
    const std::string& ScriptText() const { return source_; }
    void SetSourceText(std::string text);
    void ClearSource();
    // True once the reader has gone past the last character.
    bool AtEnd() const { return eof_; }
    // 1-based index of the current character (one past the source at the end).
    int CurrentIndex() const { return eof_ ? static_cast<int>(source_.size()) + 1 : Position - 1; }
    int SourceLength() const { return static_cast<int>(source_.size()); }
    std::string GetText(int From, int Count) const;
    // The current token's bytes in the source.
    std::string_view TokenSource() const;

    // Reads the next character. A line ends at LF, or at a CR that no LF
    // follows; Ctrl-Z reads as a blank.
    char NextChar() {
        const int size = static_cast<int>(source_.size());
        if (Position > size) {
            CurrentChar = 0;
            eof_ = true;
            return 0;
        }
        const char c = source_[Position - 1];
        if (c == '\n' || (c == '\r' && (Position >= size || source_[Position] != '\n'))) {
            ++Line;
            Column = 0;
            if (ProgressEnabled)
                DoProgress();
        }
        CurrentChar = c == 26 ? ' ' : c;
        ++Position;
        ++Column;
        return CurrentChar;
    }
    char PeekChar() const { return CharAt(Position); }
    char PeekNextChar() const { return CharAt(Position + 1); }
    bool IsIdentChar(char c) const {
        return CharInSet256(static_cast<unsigned char>(c), IdentChars);
    }

    // Entry points.
    virtual void SetDatabaseType(TDatabaseType Value);
    // Reads a whole file into the container; false (with a recorded error)
    // when it cannot be read.
    virtual bool ParseFile(const std::string& FileName, TObjs* aObjs);
    virtual void ParseScript(const std::vector<std::string>& Lines, TObjs* aObjs);
    virtual void ParseStatements();
    virtual void LinkDependencies() {}

    // Tokens.
    void NextToken();
    virtual void Expect(std::uint8_t Kind);
    void ExpectAndNext(std::uint8_t Kind);
    void NextAndExpect(std::uint8_t Kind);
    bool IsWord(std::string_view Word) const;
    void ExpectWord(std::string_view Word);
    std::string ReadParenthesized();
    void SkipLine();
    virtual const std::string& TokenName(std::uint8_t Kind) const;
    const std::string& TokenKindName() const { return TokenName(TokenKind); }
    virtual std::uint8_t KeywordSymbol();
    virtual std::string DefaultTerminator() const { return ";"; }
    void SetTerminator(const std::string& Text);
    virtual std::string CommentText(const std::string& Text) const { return "/* " + Text + " */"; }
    void SaveState(TParserState& State) const;
    void RestoreState(const TParserState& State);

    // Messages.
    virtual void Error(const std::string& Text);
    // An error at a place other than the reader's (the start of an
    // unterminated literal or comment).
    void ErrorAt(const std::string& Text, int aLine, int aColumn);
    void Warning(const std::string& Text);
    virtual std::string ErrorPosition() const;
    virtual void DoError(const std::string& Text);
    virtual void DoLog(const std::string& Text);
    virtual void DoDebug(const std::string& Text);
    virtual void DoProgress();

    // Statements and objects.
    void DoStatement(const std::string& SQL, TStatType StatType, const std::string& ObjName,
                     TDbObject ObjKind, TDbOperation Operation, const std::string& ParentName,
                     TStatement*& Statement);
    void DoSourceStatement(TStatType StatType, const std::string& ObjName, TDbObject ObjKind,
                           TDbOperation Operation, const std::string& ParentName,
                           TStatement*& Statement);
    // The trimmed source from index From up to the current token.
    std::string SourceText(int From) const;
    // Hands the object to the extractor or the container. Obj is empty
    // afterwards unless the container rejected it and FreeIfRejected is
    // false: then the caller keeps it.
    virtual void AddParsedObject(std::unique_ptr<TDbObj>& Obj, bool FreeIfRejected);
    void AddDependency(TDbObj* Obj, TDbObj* Other, const std::string& FieldName);
    void LinkDepend(TDbObj* Obj, const std::string& Name, TEnumSet<TDbObject> Kinds);

    // Counts one level of nesting for as long as it lives; false (after a
    // recorded error) when the cap is passed, and the caller then skips the
    // nested part.
    class TNestingGuard {
      public:
        explicit TNestingGuard(TCustomParser& parser);
        ~TNestingGuard() { --parser_.nesting_; }
        TNestingGuard(const TNestingGuard&) = delete;
        TNestingGuard& operator=(const TNestingGuard&) = delete;
        explicit operator bool() const { return ok_; }

      private:
        TCustomParser& parser_;
        bool ok_;
    };

  protected:
    virtual void FillKeywords();
    virtual void ScanToken();
    virtual bool SkipWhitespace();
    virtual void AfterToken() {}
    void SkipBlanks();
    bool IsTerminator();
    void ReadIdentifier();
    void ReadNumber();
    void ReadString();
    // At the current character: when a quoted literal or a comment begins
    // there, moves past it, appends its bytes to out (when given) and
    // answers true; else answers false and does not move.
    bool SkipLiteralOrComment(std::string* out);
    // Firebird's q'{text}' literal at the current character: its length in
    // the source, 0 when none starts there.
    int QStringLength() const;
    bool HasRecordedError();
    char CharAt(int index) const {
        return index >= 1 && index <= static_cast<int>(source_.size()) ? source_[index - 1] : 0;
    }

  private:
    void ResetReader();
    bool ReadFileBytes(const std::string& FileName, std::string& text);
    // Reports the characters of the target's set cannot hold that stand
    // before `end` (1-based index), naming the statement's object.
    void ReportUnheld(int end, const std::string& objName, TDbObject objKind);

    // Characters of the converted file the target's set cannot hold, and how
    // many of them were reported.
    std::vector<TUnheldChar> unheld_;
    std::size_t reportedUnheld_ = 0;

    std::string source_;
    bool eof_ = false;
    int nesting_ = 0;
    // How much of Messages was looked at for an error (Error shows only
    // the first one).
    std::size_t checkedMessages_ = 0;
    bool sawError_ = false;
};

}  // namespace dbc
