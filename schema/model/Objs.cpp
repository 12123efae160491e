/*
 * Fills, searches and empties the per-kind object lists of a database structure. SetDatabaseType
 * gives each list its case rule; AddObject then filters an object, picks its list and reports a
 * duplicate. Messages travel through the extractor of DBStructure where there is one. Role and
 * CounterpartObjs tie two containers together, so that either can find the master and the target
 * of a comparison.
 */
#include "schema/model/Objs.h"

#include "schema/model/DBStructure.h"
#include "schema/model/StatementSink.h"

namespace dbc {

// Clear leaves ConnectionOptions alone, so these defaults or later values outlive it.
TCustomObjs::TCustomObjs() {
    ConnectionOptions.UserName = "SYSDBA";
    ConnectionOptions.Password = DefaultAdminPassword();
}

TCustomObjs::~TCustomObjs() {
    // The call names its class because the derived part is already destroyed at this point.
    TCustomObjs::Clear();
}

TObjs* TCustomObjs::Self() {
    // Gives null when the container is not a TObjs, and also while the base part is being
    // constructed or destroyed.
    return dynamic_cast<TObjs*>(this);
}

// May be called on filled lists: a list whose rule changes is sorted again, and objects whose keys
// become equal stay listed.
void TCustomObjs::SetDatabaseType(TDatabaseType value) {
    databaseType_ = value;
    const bool insensitive = value == TDatabaseType::dbSybaseASA ||
                             value == TDatabaseType::dbMSSQL || value == TDatabaseType::dbSybaseASE;
    for (std::size_t i = 0; i < KindListCount; ++i) {
        const auto kind = static_cast<TKindList>(i);
        // These lists stay case-sensitive whatever the database type is.
        const bool fixed = kind == TKindList::Schemas || kind == TKindList::Operators ||
                           kind == TKindList::OperatorClasses || kind == TKindList::Conversions ||
                           kind == TKindList::Events;
        lists_[i].SetCaseSensitive(fixed || !insensitive);
    }
}

// The extractor answers first. The handler runs after it with that answer in hand, even when it
// was a refusal.
bool TCustomObjs::AcceptObject(TDbObj* obj) {
    bool accept = true;
    if (DBStructure && DBStructure->Extractor)
        accept = DBStructure->Extractor->DoAcceptObj(obj->ObjName, obj->ObjType);
    if (OnAcceptObject)
        OnAcceptObject(this, obj, accept);
    return accept;
}

// True means that the object was listed or, for a grant, taken by AddGrant. On false, freeRejected
// decides whether a refused object is freed or left with the caller; a duplicate is freed in
// either case.
bool TCustomObjs::AddObject(std::unique_ptr<TDbObj>& obj, bool freeRejected) {
    if (!obj)
        return false;
    const bool ibeObject = databaseType_ == TDatabaseType::dbInterBase &&
                           IBServerOptions.IBCompareOptions().IgnoreIBEObjects &&
                           obj->ObjName.starts_with("IBE$");
    // AcceptObject stands first, so the extractor and the handler are also asked about objects
    // that the IBE$ rule then refuses.
    if (!AcceptObject(obj.get()) || ibeObject) {
        if (freeRejected)
            obj.reset();
        return false;
    }
    const TKindList kind = obj->KindList();
    // Grants join the listed ones of their grantee, object and option.
    if (kind == TKindList::Grants && obj->GrantFields()) {
        if (AddGrant(obj))
            return true;
        if (freeRejected)
            obj.reset();
        return false;
    }
    if (kind == TKindList::None) {
        DoError("Unknown DbObject to add (" + obj->ClassName() + ")");
        if (freeRejected)
            obj.reset();
        return false;
    }
    // The key is needed again for the warning, where a failed Add has left obj in place.
    const std::string key = obj->KeyName();
    if (List(kind).Add(key, obj))
        return true;
    // A second object under a listed key would be lost: free it and say so.
    const std::string warning = "Duplicate " + obj->ClassName() + " not added: " + key;
    obj.reset();
    if (DBStructure && DBStructure->Extractor)
        DBStructure->Extractor->DoWarning(warning);
    else
        DoLogNextLine(warning);
    return false;
}

// Without an extractor the text goes nowhere.
void TCustomObjs::DoError(const std::string& text) {
    if (DBStructure && DBStructure->Extractor)
        DBStructure->Extractor->DoError(text);
}

// The first taker gets the line: the handler if one is set, then the extractor, and SQLExec only
// when the extractor is absent or answers false.
void TCustomObjs::DoLogNextLine(const std::string& text) {
    if (OnLogNextLine) {
        OnLogNextLine(this, text);
        return;
    }
    if (DBStructure && DBStructure->Extractor && DBStructure->Extractor->LogNextLine(this, text))
        return;
    if (SQLExec)
        SQLExec->LogNextLine(this, text);
}

// Any role other than 1 leads to the counterpart, which may be null and is not checked for being a
// master.
TObjs* TCustomObjs::MasterObjs() {
    return Role == 1 ? Self() : CounterpartObjs;
}

TObjs* TCustomObjs::TargetObjs() {
    return Role == 2 ? Self() : CounterpartObjs;
}

// Gives 0 when no target is known: with Role 0 and a counterpart of Role 1, the role test fails.
int TCustomObjs::TargetODSMajorVersion() {
    // The counterpart only counts when it really is the target.
    TObjs* target = TargetObjs();
    return target && target->Role == 2 ? target->IBServerOptions.DatabaseOptions().ODSMajorVersion
                                       : 0;
}

std::string TCustomObjs::NamePrefix() const {
    return DBStructure ? DBStructure->NamePrefix : std::string();
}

// The database type and the case rules of the lists stay, so the container can be filled again at
// once. The grant index is dropped together with the grants it was built from.
void TCustomObjs::Clear() {
    for (auto& list : lists_)
        list.Clear();
    grantIndex_.clear();
    grantIndexCount_ = 0;
    grantIndexValid_ = false;
    ScriptLines.clear();
    IBServerOptions.DatabaseOptions().Reset();
    MSSQLServerOptions.DatabaseOptions.Reset();
    ASAServerOptions.DatabaseOptions.Reset();
    CurrentSchema.clear();
    Terminator = ";";
}

void TObjs::Clear() {
    TCustomObjs::Clear();
}

void TObjs::PrepareTexts() {
    for (TObjList* list : {&Views(), &Procedures(), &Triggers()})
        for (TDbObj* obj : list->Items())
            obj->PrepareCompareText();
}

// A missing table and a missing field both give null, so the caller cannot tell them apart.
TDbObj* TObjs::FindTableField(const std::string& tableKey, const std::string& fieldName) {
    TDbObj* table = FindTable(tableKey);
    return table ? table->FindPart(fieldName) : nullptr;
}

TDbObj* TObjs::FindViewField(const std::string& viewKey, const std::string& columnName) {
    TDbObj* view = FindView(viewKey);
    return view ? view->FindPart(columnName) : nullptr;
}

TDbObj* TObjs::FindProcedureParam(const std::string& procedureKey, const std::string& name) {
    TDbObj* procedure = FindProcedure(procedureKey);
    return procedure ? procedure->FindPart(name) : nullptr;
}

// Compares names exactly, whatever the case rule of the list, and returns the first match in list
// order.
TDbObj* TObjs::FindRoleOfKind(const std::string& name, int kind) {
    for (TDbObj* role : Roles().Items())
        if (role->ObjName == name && role->GetRoleKind() == kind)
            return role;
    return nullptr;
}

}  // namespace dbc
