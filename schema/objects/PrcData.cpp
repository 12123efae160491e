/*
 * Builds the CREATE, ALTER and DROP texts of stored routines and keeps the target's state in step
 * while routines are emptied, dropped and restored. CreateSQL passes Source through
 * CreateSQLWithBody to RoutineText, which puts kind, name, ParamsText and body together; for
 * servers with their own syntax the main text methods hand over to their Other... counterparts.
 * EmptyBody replaces the body by a stub, so that what the routine used can be changed, and flags
 * the master's routine through SetBodyEmptied. DropDependents, AfterDrop and CreateDependencies
 * extend the base steps with computed fields, domain checks, grants and views.
 */
#include "schema/objects/PrcData.h"

#include "schema/model/DependObj.h"
#include "schema/model/GrantFields.h"
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/DataTypes.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/SameObjectIn.h"
#include "schema/objects/ViwData.h"

namespace dbc {

namespace {

// Names are compared exactly, case included. The result is borrowed from the list, which stays the
// owner.
TFldData* FindIn(const std::vector<std::unique_ptr<TFldData>>& list, const std::string& name) {
    for (const auto& param : list)
        if (param->ObjName == name)
            return param.get();
    return nullptr;
}

// Firebird reads a parameter as: name, type, NOT NULL, COLLATE, then the
// default; the field's text puts the default first, which the server
// refuses when NOT NULL or COLLATE follows.
std::string ParamText(const TFldData& param) {
    const std::string defaultValue = param.GetDefaultValue();
    if (defaultValue.empty())
        return param.CreateSQL();
    // The default can only be left out on a copy, as the parameter is const. Kind and owner are
    // set after Assign, so that the copy agrees with the parameter in both whatever Assign carries
    // over. With 5 as the default, " = 5" ends up behind NOT NULL and COLLATE.
    TFldData bare(param.Objs);
    bare.Assign(param);
    bare.ObjType = param.ObjType;
    bare.Owner = param.Owner;
    bare.DefaultValue.clear();
    return bare.CreateSQL() + " = " + defaultValue;
}

// The separator goes before each parameter but the first, so one parameter has no comma and an
// empty list gives an empty text.
std::string Joined(const std::vector<std::unique_ptr<TFldData>>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i)
        text += (i ? std::string(",") + CRLF : std::string()) + ParamText(*list[i]);
    return text;
}

// Splits at the first " AS" line end, the mark RoutineText writes between header and body, and
// trims both sides on their own. "PROCEDURE P AS", line end, " BEGIN EXIT; END" thus equals the
// same text without the blank before BEGIN, which trimming the whole would not achieve. A text
// without the mark is trimmed as a whole.
std::string CompareForm(const std::string& text) {
    const std::string mark = std::string(" AS") + CRLF;
    const std::size_t at = text.find(mark);
    if (at == std::string::npos)
        return TrimText(text);
    return TrimText(text.substr(0, at)) + mark + TrimText(text.substr(at + mark.size()));
}

}  // namespace

bool SameRoutineText(const std::string& a, const std::string& b) {
    return CompareForm(a) == CompareForm(b);
}

TPrcData::TPrcData(TObjs* objs) : TDbObj(objs) {
    ObjType = TDbObject::dboProcedure;
}

TPrcData::~TPrcData() = default;

TFldData* TPrcData::AddParam(std::vector<std::unique_ptr<TFldData>>& list,
                             const std::string& name) {
    // Parameters without a name skip the duplicate check, as a function's return value has none.
    if (!name.empty() && FindIn(list, name))
        return nullptr;
    auto param = std::make_unique<TFldData>(Objs);
    param->ObjName = name;
    param->ObjType = TDbObject::dboParam;
    param->Owner = this;
    // Takes the routine's name as it is now, so ObjName must be set before parameters are added.
    param->TableName = ObjName;
    // The position counts from 0 within its own list: inputs and outputs are numbered apart.
    param->Ordinal = static_cast<int>(list.size());
    list.push_back(std::move(param));
    // The pointer stays valid when the list grows, because the list moves its unique_ptrs and not
    // the parameters.
    return list.back().get();
}

TFldData* TPrcData::AddInputParam(const std::string& name) {
    return AddParam(InputParams, name);
}

TFldData* TPrcData::AddOutputParam(const std::string& name) {
    return AddParam(OutputParams, name);
}

TFldData* TPrcData::FindInputParam(const std::string& name) const {
    return FindIn(InputParams, name);
}

TFldData* TPrcData::FindOutputParam(const std::string& name) const {
    return FindIn(OutputParams, name);
}

std::vector<TDbObj*> TPrcData::Parts() const {
    std::vector<TDbObj*> parts;
    for (const auto& param : InputParams)
        parts.push_back(param.get());
    for (const auto& param : OutputParams)
        parts.push_back(param.get());
    return parts;
}

void TPrcData::SetBodyEmptied(bool value) {
    BodyEmptied = value;
    // Sets the other side's field directly. Calling its SetBodyEmptied would come back here
    // without end when both point at each other.
    if (auto* other = dynamic_cast<TPrcData*>(Counterpart))
        other->BodyEmptied = value;
}

// The flag or a first output of type dtTable is enough; later outputs are not looked at.
bool TPrcData::GetReturnsTable() const {
    return ReturnsTable || (!OutputParams.empty() && OutputParams.front()->DataType == dtTable);
}

// With input A and output B, both INTEGER, a procedure gives "(A INTEGER)", line end, " RETURNS(B
// INTEGER)", line end. A function's return value goes without parentheses. A routine without
// parameters gives an empty text, so that " AS" follows its name directly.
std::string TPrcData::ParamsText(bool withReturns) const {
    if (WritesOwnTexts())
        return OtherParamsText(withReturns);
    std::string text;
    if (!InputParams.empty())
        text += "(" + Joined(InputParams) + ")" + CRLF;
    // DETERMINISTIC belongs to the header: every form of the statement
    // (the empty body of a first pass included) carries it.
    if (withReturns && !OutputParams.empty())
        text += std::string(" RETURNS") + (IsFunction ? " " : "(") + Joined(OutputParams) +
                (IsFunction ? (Deterministic ? " DETERMINISTIC" : "") : ")") + CRLF;
    return text;
}

std::string TPrcData::EmptyBodyText() const {
    if (WritesOwnTexts())
        return OtherEmptyBodyText();
    if (IsFunction)
        return " BEGIN RETURN NULL; END";
    // A procedure with outputs needs SUSPEND even in its stub: others may select from it, and they
    // must still compile while it is empty.
    return OutputParams.empty() ? " BEGIN EXIT; END" : " BEGIN SUSPEND; END";
}

bool TPrcData::HasEmptyBody() const {
    return TrimText(Source) == TrimText(EmptyBodyText());
}

// Leaves out the verb, so that CREATE and ALTER share one text and cannot drift apart.
std::string TPrcData::RoutineText(const std::string& body) const {
    return KindWord() + QuoteName(ObjName) + ParamsText(true) + " AS" + CRLF + body;
}

std::string TPrcData::CreateSQLWithBody(const std::string& body) const {
    if (WritesOwnTexts())
        return OtherCreateSQL(body);
    return "CREATE " + RoutineText(body);
}

std::string TPrcData::CreateSQL() const {
    return CreateSQLWithBody(Source);
}

// Firebird keeps PSQL functions apart from procedures: COMMENT ON FUNCTION.
std::string TPrcData::DescriptionStatement() const {
    std::string text = TDbObj::DescriptionStatement();
    const std::string procedureWord = "COMMENT ON PROCEDURE ";
    // Only the start of the statement is replaced, so the same words inside the description stay
    // as they are.
    if (IsFunction && GetDatabaseType() == TDatabaseType::dbInterBase &&
        text.starts_with(procedureWord))
        text.replace(0, procedureWord.size(), "COMMENT ON FUNCTION ");
    return text;
}

std::string TPrcData::AlterStatement() const {
    if (WritesOwnTexts())
        return OtherAlterSQL();
    return "ALTER " + RoutineText(Source);
}

std::string TPrcData::EmptyCreateSQL() const {
    if (WritesOwnTexts())
        return OtherEmptyCreateSQL();
    return "CREATE " + std::string(KindWord()) + QuotedFullName() + ParamsText(true) + " AS" +
           CRLF + EmptyBodyText();
}

std::string TPrcData::EmptyAlterSQL() const {
    return "ALTER " + std::string(KindWord()) + QuotedFullName() + ParamsText(true) + " AS" + CRLF +
           EmptyBodyText();
}

std::string TPrcData::DropStatement() const {
    if (WritesOwnTexts())
        return OtherDropStatement();
    return "DROP " + std::string(KindWord()) + QuoteName(ObjName);
}

void TPrcData::EmptyBody(bool addStatement) {
    // A routine that is gone or already empty is left alone, so repeated calls write one statement
    // at most.
    if (!Exists() || HasEmptyBody())
        return;
    // Overwrites the target's body for good, and must come before AlterStatement below, which
    // writes Source.
    Source = EmptyBodyText();
    // The stub uses nothing, so the links to what the old body used no longer count.
    for (auto& link : UseOf)
        link->Active = false;
    // The master still holds the full body; the flag tells that the target has lost it and needs
    // it back.
    if (TObjs* master = Objs ? Objs->MasterObjs() : nullptr)
        if (TDbObj* routine = SameObjectIn(master, *this))
            routine->SetBodyEmptied(true);
    // Without a statement the state above has changed all the same, but the compare text stays as
    // it was.
    if (!addStatement)
        return;
    if (TStatementSink* exec = GetExecutor())
        exec->AddStatement(AlterStatement(), TStatType::stProcedure, ObjName,
                           TDbObject::dboProcedure, TDbOperation::odbEmpty);
    // Later comparisons must see the stub the script has just written, not the old body.
    SetCompareText(CreateSQL());
}

void TPrcData::DropDependents() {
    TDbObj::DropDependents();
    // Goes by index and reads the size afresh each round, because a drop inside the loop may
    // lengthen the list.
    for (std::size_t i = 0; i < UseIn.size(); ++i) {
        TDependObj& link = *UseIn[i];
        TDbObj* user = link.DependObj;
        if (!link.Active || !user)
            continue;
        // A computed field calls the routine in its expression, so the field has to go before the
        // routine can.
        if (user->IsComputedField()) {
            user->DropFromTarget();
            link.Active = false;
        } else if (auto* domain = dynamic_cast<TDmnData*>(user)) {
            // The domain's check calls the routine: it goes first, and the
            // domain pass adds the master's check again.
            if (domain->Exists() && !domain->DomainType->CheckSource.empty()) {
                if (TStatementSink* exec = GetExecutor())
                    exec->AddStatement(
                        "ALTER DOMAIN " + QuoteName(domain->ObjName) + " DROP CONSTRAINT",
                        TStatType::stStatement, domain->ObjName, TDbObject::dboDomain,
                        TDbOperation::odbAlter);
                // An emptied check also keeps the constraint from being dropped twice when the
                // domain is met again through another link.
                domain->DomainType->CheckSource.clear();
            }
            link.Active = false;
        } else if (user->ObjType == TDbObject::dboTable && !link.FieldName.empty() && Objs) {
            TDbObj* field = Objs->FindTableField(user->ObjName, link.FieldName);
            // The link names a table and one of its fields. Only a computed field is dropped; for
            // an ordinary one the link stays active.
            if (field && field->IsComputedField()) {
                field->DropFromTarget();
                link.Active = false;
            }
        }
    }
}

// A dropped routine took its grants along: the master's grants on it are
// granted again by the grant pass.
void TPrcData::AfterDrop() {
    TDbObj::AfterDrop();
    if (TObjs* master = Objs ? Objs->MasterObjs() : nullptr)
        master->MarkGrantsOnObjectMissing(ObjName);
}

void TPrcData::CreateDependencies() {
    TDbObj::CreateDependencies();
    // Handles views alone, after the base class has done its part for the other kinds.
    for (std::size_t i = 0; i < UseOf.size(); ++i) {
        TDbObj* view = UseOf[i]->DependObj;
        if (view && view->ObjType == TDbObject::dboView)
            CreateUsedView(*this, *view, "procedure");
    }
}

// A directive text may end without a blank ("NOT FINAL"); "MEMBER" must
// not run into it. A function without a return value has no RETURN clause.
std::string TMemberPrcData::CreateSQL() const {
    // With the directive "NOT FINAL", a function GetX and the signature "(a NUMBER)", the text
    // begins "   NOT FINAL MEMBER FUNCTION GetX(a NUMBER)". An empty directive adds no blank of
    // its own.
    std::string directive = TypeDirectiveText(MemberDirective);
    if (!directive.empty() && directive.back() != ' ')
        directive += ' ';
    std::string text = "   " + directive + "MEMBER " + (IsFunction ? "FUNCTION " : "PROCEDURE ") +
                       ObjName + MemberSignature;
    if (IsFunction && !OutputParams.empty())
        text += " RETURN " + OutputParams.front()->CreateSQL();
    return text;
}

}  // namespace dbc
