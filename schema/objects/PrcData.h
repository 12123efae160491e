#pragma once

#include <bitset>
#include <memory>
#include <string>
#include <vector>

#include "schema/model/DbObj.h"
#include "schema/model/TypeDirective.h"
#include "schema/objects/FldData.h"
#include "schema/objects/KindInterfaces.h"

namespace dbc {

class TCompareContext;
class TPassRegistry;

// A stored procedure, or on Firebird 3 a stored (PSQL) function: its input
// and output parameters and its body (Source: the text after AS). A routine
// is created with an empty body first and gets its full body once what it
// uses exists; it is emptied before anything it uses is dropped or changed.
// Only the InterBase/Firebird texts are written.
class TPrcData : public TDbObj, public TRoutineLanguage {
  public:
    explicit TPrcData(TObjs* objs);
    ~TPrcData() override;
    std::string ClassName() const override { return "TPrcData"; }

    // Fields, in declared order.
    bool BodyEmptied = false;
    std::vector<std::unique_ptr<TFldData>> InputParams;
    std::vector<std::unique_ptr<TFldData>> OutputParams;  // a function: its return value
    bool ReturnsTable = false;
    int ProcNumber = 0;
    bool IsFunction = false;
    std::string ObjFile, LinkSymbol;
    std::string RoutineLanguage;  // the LANGUAGE of another server's routine
    std::string ExtraAttributes;
    bool Strict = false;
    std::string ReturnTypeName;
    bool ReturnsSetOf = false;
    std::string WithOptions;
    bool ModifiesSqlData = false, Deterministic = false, Exportable = false;
    int DynamicResultSets = 0;
    std::string ParameterStyle, ExternalName;
    std::bitset<9> RoutineFlags;

    // Appends a parameter (kind dboParam, owned by the routine); nullptr when
    // the list holds the name already. A function's return value is an
    // output without a name.
    TFldData* AddInputParam(const std::string& name);
    TFldData* AddOutputParam(const std::string& name);
    TFldData* FindInputParam(const std::string& name) const;
    TFldData* FindOutputParam(const std::string& name) const;

    void SetBodyEmptied(bool value) override;
    bool GetReturnsTable() const override;
    std::string Language() const override { return RoutineLanguage; }
    bool IsFunctionRoutine() const override { return IsFunction; }

    // The parameter lists as the routine text writes them: "(inputs)" CR LF
    // and, with returns, " RETURNS" and the outputs.
    std::string ParamsText(bool withReturns) const;
    std::string EmptyBodyText() const override;
    std::string EmptyCreateSQL() const override;
    std::string EmptyAlterSQL() const;
    // The CREATE text with `body` in place of Source.
    std::string CreateSQLWithBody(const std::string& body) const;
    void EmptyBody(bool addStatement) override;
    // The server stores bodies trimmed while the empty body begins with a
    // blank: the empty body is recognised without regard to outer blanks.
    bool HasEmptyBody() const;

    // Slot operations.
    std::string DisplayName() const override { return KeyName(); }
    std::string KeyName() const override;
    std::string CreateSQL() const override;
    std::string DescriptionStatement() const override;
    void DropDependents() override;
    void AfterDrop() override;
    void CreateDependencies() override;
    std::string DropStatement() const override;
    std::string AlterStatement() const override;
    // PostgreSQL names a function with its argument types.
    std::string ArgumentListText() const override;

    // Kind hooks.
    TKindList KindList() const override { return TKindList::Procedures; }
    std::vector<TDbObj*> Parts() const override;

  private:
    TFldData* AddParam(std::vector<std::unique_ptr<TFldData>>& list, const std::string& name);
    std::string RoutineText(const std::string& body) const;
    const char* KindWord() const { return IsFunction ? "FUNCTION " : "PROCEDURE "; }

    // The servers other than InterBase/Firebird write their own texts.
    bool WritesOwnTexts() const;
    std::string OtherParamsText(bool withReturns) const;
    std::string OtherEmptyBodyText() const;
    std::string OtherCreateSQL(const std::string& body) const;
    std::string OtherAlterSQL() const;
    std::string OtherEmptyCreateSQL() const;
    std::string OtherDropStatement() const;
    std::string ASAParamsText(bool withReturns) const;
    std::string ASAHead(bool withReturns) const;
    std::string MySQLParamsText(bool withReturns) const;
    std::string MSSQLParamsText(bool withReturns) const;
    std::string PGParamsText(bool withReturns) const;
    std::string MSSQLRoutineText(const std::string& body) const;
    std::string MySQLRoutineText(const std::string& body) const;
    std::string PGRoutineText(const std::string& body) const;
};

// A member procedure or function of an Oracle object type, held in the
// Members list of its domain and written inside the type's text.
class TMemberPrcData : public TPrcData {
  public:
    explicit TMemberPrcData(TObjs* objs) : TPrcData(objs) {}
    std::string ClassName() const override { return "TMemberPrcData"; }

    // Fields, in declared order.
    std::string MemberSignature;  // the parameter part written after the name
    TTypeDirective MemberDirective;

    // Three blanks, the directives, "MEMBER ", the kind word, the name and
    // the signature; a function adds " RETURN " and its return value.
    std::string CreateSQL() const override;
};

// Routine texts compared as the server keeps them: the body after AS
// without outer blanks, so an empty body written with its leading blank
// equals the one read back.
bool SameRoutineText(const std::string& a, const std::string& b);

// The routines (procedures and PSQL functions) of a container; none without
// one.
std::vector<TPrcData*> RoutinesOf(TObjs* objs);

// With coDescription: the descriptions of the routine's parameters that
// have one, inputs first.
void AddParamDescriptions(TCompareContext& comparer, TPrcData* routine);

// The compare passes, in the order the comparer calls them.
void DropProcedures(TCompareContext& comparer);
void CreateProcedures(TCompareContext& comparer);
void AlterProcedures(TCompareContext& comparer);
void RegisterProcedurePasses(TPassRegistry& registry);

}  // namespace dbc
