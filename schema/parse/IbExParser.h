#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "schema/parse/IbParser.h"

namespace dbc {

// The InterBase/Firebird parser that reads the inside of stored code: PSQL
// bodies of procedures, functions, triggers, packages and EXECUTE BLOCK, the
// SELECT of views and the expressions of computed fields, expression
// indices, check constraints and domains. Every object a body uses is
// recorded as a dependency link of the object being parsed.
//
// Each SELECT is read once. Column references met before its FROM list is
// known wait in the select context's queue and are resolved when the FROM
// list ends, so nesting costs no second reading.
class TIbExParser : public TIbParser {
  public:
    explicit TIbExParser(TParserExtractor* extractor = nullptr);
    ~TIbExParser() override;
    std::string ClassName() const override { return "TIbExParser"; }

    TDbObj* CurrentObject = nullptr;  // not owned; the object whose body is read

    void Error(const std::string& Text) override;
    void LinkColumn(TDbObj* Obj, const std::string& Qualifier, const std::string& Column) override;
    void ParseObjectSource(TDbObj* Obj) override;
    void ParseObjectBody(TDbObj* Obj) override;
    // The hand-over from a CREATE / ALTER / RECREATE statement (procedure,
    // function, trigger, view, package, EXECUTE BLOCK, computed field, check
    // constraint): parses the body from the token after the current one and
    // stores its text. StartPosition -1: the text begins after the current
    // token.
    void ReadBody(TDbObj* Obj, int StartPosition) override;
    // The parenthesised DEFAULT value on the current "(": its uses are
    // recorded against Field; returns the text from "(" through ")".
    std::string ReadDefaultExpression(TDbObj* Field);
    std::string ReadDefault(TFldData* Field) override;

  protected:
    std::unique_ptr<TIbParser> NewChildParser() override;
    // One member of a package block, on PROCEDURE or FUNCTION: its header
    // and, in a package body, its body. Without a member object the body's
    // uses are recorded against the package.
    virtual void ParsePackageMember(TDbObj* Package, bool IsFunction);

    // Tokens.
    bool Kw(std::uint8_t Symbol, std::string_view Word) const {
        return TokenKind == Symbol || IsWord(Word);
    }
    // The end of the text or of the statement: every loop stops there.
    bool AtStop() const { return TokenKind == tk::EndOfSource || TokenKind == tk::Terminator; }
    // Reads on to the end of the statement (after nesting too deep).
    void Abandon();
    // The current token as a name: upper case unless it was quoted.
    std::string NameOfToken() const;
    // The next character after blanks is c.
    bool NextCharIs(char c) const;
    // The word that follows the current token (upper case; empty when no
    // word follows).
    std::string PeekWord() const;
    void SkipParenthesized();
    void SkipToCloseParen();
    bool IsLocal(const std::string& Name);
    void AddLocal(const std::string& Name);
    bool AtAlias() const;

    // Body: declarations and statements.
    void ParseDeclarations();
    void ParseDeclaration();
    void ParseSubRoutine(bool IsFunction);
    void ParseRoutineHeader(bool IsFunction);
    void ParseParameterList();
    void ParseLocalType();
    void ParseBlock();
    void ParsePackageBlock(TDbObj* Package);
    void ParseStatement();
    bool ParseStatementWord();
    void ParseExceptionStatement();
    void ParseIf();
    void ParseExecute();
    void ParseExecuteProcedure();
    void ParseExecuteStatement();
    void ParseNestedExecuteBlock();
    void ParseFor();
    void ParseFetch();
    TDbObj* ParseTargetRelation(std::string& Name);
    void ParseInsert();
    void ParseUpdate();
    void ParseDelete();
    void ParseSetList(TDbObj* Relation);
    void ParseSearchedTail();
    void ParseReturning();
    void ParseMerge();
    void ParseWhen();
    void ParseAlterStatement();
    void ParseSetStatement();
    void ParseInAutonomous();
    void ParseAssignment(const std::string& First, bool FirstIsName);
    void ParseIntoList();
    void ParseColumnList(TDbObj* Relation);
    void ExpectDo();
    void LinkRoutineCall(const std::string& Package, const std::string& Name);

    // Queries.
    void ParseSelect();
    void ParseSelectTail();
    void ParseWithSelect();
    void ParseExpressionList();
    void ParseFromList();
    void ParseFromItem();
    void ParseRelationItem();
    void ParseRowsClause();
    void ParseOffsetFetch();
    void ParsePlan();
    void ParsePlanExpression();
    void ParseWindow();
    void ParseOrderBy();

    // Conditions and values.
    void ParseCondition();
    void ParseComparison();
    void ParsePredicate();
    bool IsPredicateKeyword() const;
    void ParsePredicatePrimary();
    void ParseQueryOrList();
    void ParseValue();
    void ParseTerm();
    void ParseFactor();
    void ParseIdentFactor();
    bool ParseBuiltinCall(const std::string& Word);
    bool IsTimestampPart() const;
    void ParseArguments();
    void ParseSubscript();
    void ParseGenId();
    void ParseCase();
    void ParseExtract();
    void ParseNewOld();
    void LinkFunctionCall(const std::string& Name);

    // Select contexts and column resolution.
    TSelectContext& PushContext(bool RelationsKnown);
    void PopContext();
    void RelationsRead();
    void AddRelation(const std::string& Name, const std::string& Alias);
    TDbObj* FindRelation(const std::string& Name);
    TDbObj* TableOf(const std::string& Name);
    TDbObj* FindMember(TDbObj* Relation, const std::string& Name);
    std::string ResolveQualifier(std::size_t Depth, const std::string& Qualifier, bool& Pending);
    void ResolveColumn(TDbObj* Obj, const std::string& Qualifier, const std::string& Column,
                       int aLine, int aColumn);
    void AddDependencyAt(TDbObj* Obj, TDbObj* Other, const std::string& FieldName, int aLine,
                         int aColumn);

  private:
    // A column reference that waits for the FROM list of its SELECT.
    struct TPendingColumn {
        TDbObj* Obj;
        std::string Qualifier;
        std::string Column;
        int Line;
        int Column_;
    };
    // Per select context (same index): the references waiting for it.
    std::vector<std::vector<TPendingColumn>> pending_;
    std::unordered_set<std::string> localIndex_;
    // Names of the common table expressions in reach, innermost last.
    std::vector<std::string> cteNames_;
    // Member names of a relation, upper case, built once per relation and
    // rebuilt when its member count changes.
    struct TMemberIndex {
        std::size_t Count = 0;
        std::unordered_map<std::string, TDbObj*> Members;
    };
    std::unordered_map<const TDbObj*, TMemberIndex> members_;
    // Messages.Count() when the outermost body now parsed began.
    std::size_t bodyMessageMark_ = 0;
    // The body now parsed recorded an error: its token stream is no longer
    // trusted for column links. Earlier bodies' errors do not count.
    bool ErrorInThisBody();
};

}  // namespace dbc
