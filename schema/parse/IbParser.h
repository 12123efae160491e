#pragma once

#include <memory>
#include <string>

#include "schema/model/GrantFields.h"
#include "schema/model/IBServerOptions.h"
#include "schema/parse/CustomSQLParser.h"

namespace dbc {

// One GRANT statement as read; the grant kind is built from it.
struct TParsedGrant {
    TGrantFields Fields;
    TCmpObjType GrantCategory = TCmpObjType::coGrant;
    // Privilege words the grant kind has no flag for (USAGE).
    std::vector<std::string> OtherPrivileges;
};

// The InterBase/Firebird DDL script parser at statement level: the lexical
// additions of the dialect, the statement loop and its dispatch, the
// connection and SET statements, INPUT, GRANT, REVOKE, DROP, DESCRIBE and
// COMMENT ON. The statement parsers of the object kinds (tables, domains,
// routines, ...) plug into the dispatch through the Parse... operations.
class TIbParser : public TCustomSQLParser {
  public:
    explicit TIbParser(TParserExtractor* extractor = nullptr);
    ~TIbParser() override;
    std::string ClassName() const override { return "TIbParser"; }

    std::unique_ptr<TIbParser> ChildParser;  // reads INPUT files; only with an extractor
    TIbParser* ParentParser = nullptr;       // not owned
    std::string CurrentTable;
    std::string CurrentField;
    bool AutoDDL = true;
    TIBServerOptions IBServerOptions;
    TStatement* CurrentStatement = nullptr;  // not owned
    TStatementDescriptionEvent OnStatementDescription;

    void ParseScript(const std::vector<std::string>& Lines, TObjs* aObjs) override;
    void ParseStatements() override;
    std::uint8_t KeywordSymbol() override;
    std::string ErrorPosition() const override;
    std::string NameText(const std::string& Name) const override;
    // Copies the source from the current character up to the next
    // terminator outside literals and comments into the object's Source;
    // the reader stops on the terminator. StartPosition -1: no start given.
    virtual void ReadBody(TDbObj* Obj, int StartPosition);

  protected:
    void FillKeywords() override;
    void ScanToken() override;
    // The parser that reads INPUT files: the body parser overrides it.
    virtual std::unique_ptr<TIbParser> NewChildParser();

    TIBSQLServerVersionType ServerVersion() const { return IBServerOptions.SQLServerVersion; }
    bool IsFirebird30() const {
        return AtLeast(ServerVersion(), TIBSQLServerVersionType::st_Firebird_30);
    }
    // The current token is the keyword, or an identifier of the same word
    // (a server version for which the word is no keyword).
    bool IsKeywordOrWord(std::uint8_t Symbol, std::string_view Word) const {
        return TokenKind == Symbol || IsWord(Word);
    }
    // On the word before a name: reads the next token and answers it when it
    // is a name, else the empty text.
    std::string NextName();
    void ReportStatement(TStatType StatType, const std::string& ObjName, TDbObject ObjKind,
                         TDbOperation Operation, const std::string& ParentName = {});
    // SkipUntil the terminator, the statement's event, then past the
    // terminator.
    void SkipStatement(TStatType StatType, const std::string& ObjName, TDbObject ObjKind,
                       TDbOperation Operation);

    // The statements of this layer.
    void DispatchStatement();
    void ParseAlter();
    void ParseCreate();
    void ParseCreateOrAlter();
    void ParseConnect(bool CreateDatabase);
    void ParseSet();
    void ParseSetTerm();
    void ParseInput();
    void ParseGrant();
    virtual void AddParsedGrant(TParsedGrant& Grant);
    void ParseRevoke();
    void ParseDrop();
    void ParseDescribe();
    void ParseCommentOn();
    TDbObj* FindObjectOfKind(TDbObject Kind, const std::string& Name);

    // The statements of the object kinds. Each starts on the word that
    // selected it (TABLE, PROCEDURE, ...) and leaves the reader on the
    // first token of the next statement.
    virtual void ParseCreateTable(bool GlobalTemporary);
    virtual void ParseAlterTable();
    virtual void ParseDomain();
    virtual void ParseAlterDomain();
    virtual void ParseGenerator();
    virtual void ParseAlterSequence();
    virtual void ParseRole();
    virtual void ParseException();
    virtual void ParseAlterException();
    virtual void ParseCreateIndex();
    virtual void ParseAlterIndex();
    virtual void ParseView();
    virtual void ParseProcedure(bool Alter, bool IsFunction);
    virtual void ParsePackage();
    virtual void ParseExecuteBlock();
    virtual void ParseTrigger(bool Alter);
    virtual void ParseExternalFunction();
    // SET GENERATOR: the generator of that name takes the value.
    virtual void SetGeneratorValue(const std::string& Name, std::int64_t Value);
};

}  // namespace dbc
