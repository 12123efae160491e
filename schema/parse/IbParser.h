#pragma once

#include <memory>
#include <set>
#include <string>

#include "schema/model/GrantFields.h"
#include "schema/model/IBServerOptions.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/PrcData.h"
#include "schema/parse/CustomSQLParser.h"

namespace dbc {

class TDmnData;
class TFldData;
class TPkgData;
class TPrcData;
class TTblData;

// One GRANT statement as read; the grant kind is built from it.
struct TParsedGrant {
    TGrantFields Fields;
    TCmpObjType GrantCategory = TCmpObjType::coGrant;
    // Privilege words the grant kind has no flag for.
    std::vector<std::string> OtherPrivileges;
    // UPDATE (A, B), REFERENCES (A): each privilege named with columns and
    // its columns; Fields holds the privileges on the whole object.
    std::vector<std::pair<int, std::vector<std::string>>> ColumnPrivileges;
    // GRANT R1, R2 TO ...: the roles named after the first.
    std::vector<std::string> MoreRoles;
    // REVOKE ALL ON ALL: every privilege and role of the grantee.
    bool AllObjects = false;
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
    // The set the last SET NAMES declared: the script's texts are in it. It
    // is not the database's set, which only a target or CREATE DATABASE
    // names.
    std::string NamesCharSet;
    TStatement* CurrentStatement = nullptr;  // not owned
    TStatementDescriptionEvent OnStatementDescription;
    // Off where only the statements count (a change script loaded to be
    // run): a statement that changes no object read before is no error.
    bool StructureErrors = true;

    void ParseScript(const std::vector<std::string>& Lines, TObjs* aObjs) override;
    void ParseStatements() override;
    // After every file: grant categories, the indices the keys make
    // themselves, the structural links, and the links of domain users.
    void LinkDependencies() override;
    void RemoveConstraintIndices();
    std::uint8_t KeywordSymbol() override;
    std::string ErrorPosition() const override;
    std::string NameText(const std::string& Name) const override;
    // The hand-over of bodies and expressions to the body parser. The base
    // stores the text only: for a field (COMPUTED BY) or a check constraint
    // the parenthesised expression that starts at the current token ("(",
    // or after CHECK), leaving the reader on the token after it; for every
    // other object the source from the current character up to the next
    // terminator outside literals and comments (for a package the text
    // after AS, into Header or Source by ParsingBody), leaving the current
    // token on the terminator. StartPosition -1: no start given.
    virtual void ReadBody(TDbObj* Obj, int StartPosition);

    // Data types, columns and constraints.
    void ParseDataType(TFldData* Field, TDmnData* Domain);
    // On the column's name: a new field with its type and options.
    std::unique_ptr<TFldData> ParseColumn(TTblData* Table);
    void ReadNameList(std::vector<std::string>& List);
    void ParseTypeOf(TFldData* Field, TDmnData* Domain);
    void ReadLength(TFldData* Field);
    void ReadArrayBounds(TFldData* Field);
    // On the token after DEFAULT or "=": the default value's text.
    virtual std::string ReadDefault(TFldData* Field);
    // The script's text from `from` up to the current token, line breaks as
    // the server gets them (CR LF): a clause the server keeps as written.
    std::string ClauseSince(int from) const;
    void ParseColumnOptions(TFldData* Field, bool IsDomain);
    // GENERATED ALWAYS AS (...), Firebird's other spelling of COMPUTED BY:
    // read into the field (true), or nothing read.
    bool ReadGeneratedAlways(TFldData* Field);
    void ParseNamedConstraint(TFldData* Field, TTblData* Table, const std::string& TableName);
    void ParseConstraint(std::unique_ptr<TCtrData> Constraint, TFldData* Field,
                         const std::string& TableName, TTblData* Table);
    void ReadForeignKey(TTblData* Table, TCtrData* Constraint);
    void ReadUsingIndex(TCtrData* Constraint);
    void SkipQualifiedName();

  protected:
    // How the CREATE statement being read was written.
    enum class TCreateForm { Create, Recreate, CreateOrAlter, Alter };
    TCreateForm CreateForm = TCreateForm::Create;

    void FillKeywords() override;
    void ScanToken() override;
    // The parser that reads INPUT files: the body parser overrides it.
    virtual std::unique_ptr<TIbParser> NewChildParser();

    bool ReadsStructure() const { return Objs && StructureErrors; }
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
    void ReadGrantObject(TParsedGrant& Grant);
    void ReadGrantee(TParsedGrant& Grant);
    std::vector<TParsedGrant> ReadGrantees(const TParsedGrant& Grant);
    // GRANT CREATE / ALTER ANY / DROP ANY ...: a privilege on a kind of object.
    bool IsDdlPrivilege() const;
    void ReadDdlPrivileges(TParsedGrant& Grant);
    // GRANTED BY [USER] name: who granted is no part of the structure.
    void SkipGrantor();
    std::string GrantText(const TParsedGrant& Grant);
    virtual void AddParsedGrant(TParsedGrant& Grant);
    // REVOKE and DROP change what the script declared before them.
    void ParseRevoke();
    void RevokeParsedGrant(const TParsedGrant& Revoked, bool GrantOptionOnly);
    bool TakeGrantOption(TDbObj* grant, const std::bitset<48>& privileges,
                         const std::vector<std::string>& columns);
    void ParseDrop();
    // Unlists a dropped object with the parts and grants the server drops
    // along with it.
    void DropObject(TDbObj* Obj);
    void ParseDescribe();
    void ParseCommentOn();
    TDbObj* FindObjectOfKind(TDbObject Kind, const std::string& Name);
    // The kind an object word names (TABLE, SEQUENCE, PACKAGE, ...), else
    // dboUnknown.
    TDbObject KindOfWord() const;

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
    void ParseCollation();
    virtual void ParseAlterException();
    virtual void ParseCreateIndex();
    virtual void ParseAlterIndex();
    virtual void ParseView();
    // Package: the package whose member the body parser reads (none for a
    // statement of its own).
    virtual void ParseProcedure(bool Alter, bool IsFunction, TPkgData* Package = nullptr);
    // The input list and RETURNS of a routine or EXECUTE BLOCK.
    void ReadParameters(TPrcData* Procedure);
    virtual void ParsePackage();
    virtual void ParseExecuteBlock();
    virtual void ParseTrigger(bool Alter);
    std::int64_t ParseDdlEvents();
    virtual void ParseExternalFunction();
    // SET GENERATOR: the generator of that name takes the value.
    virtual void SetGeneratorValue(const std::string& Name, std::int64_t Value);

    // Hands a new object over; answers it when the container listed it (an
    // object that a filter or the IBE$ rule rejected is gone: nothing may
    // link to it).
    TDbObj* AcceptParsedObject(std::unique_ptr<TDbObj> Obj);
    // Before a new object of that kind and name is made: false (after an
    // error) when a plain CREATE names an object read before; RECREATE and
    // CREATE OR ALTER of such an object are read into it (Existing).
    bool CheckDuplicate(TDbObject Kind, const std::string& Name, TDbObj*& Existing);

  private:
    // The constraints read inside CREATE TABLE: listed and linked once the
    // table is accepted.
    std::vector<std::unique_ptr<TCtrData>> tableConstraints_;
    TTblData* tableInProgress_ = nullptr;  // not owned; the CREATE TABLE being read
    // The routines of package bodies: in no list of the structure, they
    // carry the uses their bodies record and live as long as the parser.
    std::vector<std::unique_ptr<TPrcData>> packageMembers_;
    // Upper-case names of the tables the script created, accepted or not.
    std::set<std::string> scriptTables_;
    void AddConstraint(std::unique_ptr<TCtrData> Constraint, TTblData* Table);
    void LinkConstraint(TCtrData* Constraint, TTblData* Table);
    TCtrData* FindPrimaryKey(const std::string& TableName) const;
    void ParseAlterColumn(TTblData& Table, TFldData& Field);
    // A renamed column keeps its rows: the comparer alters its name.
    void RenameField(TFldData& Field, const std::string& NewName);
    void RenameDomain(TDmnData& Domain, const std::string& NewName);
    // Drops the named constraint of the table; false when none is listed.
    bool DropConstraint(const std::string& TableName, const std::string& Name);
    // Before ALTER TABLE ALTER c TYPE reads the new type into the field.
    static void ClearType(TFldData& Field);
};

}  // namespace dbc
