/*
 * Builds and owns an ordered list of statements, and passes log, progress, error and execution
 * events to optional handlers. A new statement is created, filled, offered to OnStatementAdd and
 * only then stored. Pointers handed out are borrowed: they end when the statement is deleted, the
 * list is cleared or the executor is destroyed.
 */
#include "schema/execute/CustomSQLExec.h"

#include <algorithm>

#include "schema/model/DbObj.h"
#include "schema/model/ErrorHook.h"
#include "schema/model/Msg.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

// Observers are told first, while the statements still exist.
TCustomSQLExec::~TCustomSQLExec() {
    FreeNotifier.Notify();
    statements_.clear();
}

void TCustomSQLExec::DoLog(const std::string& text) {
    if (OnLogNextLine)
        OnLogNextLine(this, text);
}

// The result tells the caller whether a handler took the line.
bool TCustomSQLExec::LogNextLine(TObject* sender, const std::string& text) {
    if (!OnLogNextLine)
        return false;
    OnLogNextLine(sender, text);
    return true;
}

void TCustomSQLExec::DoProgress(int value, int max) {
    if (OnProgressUpdate)
        OnProgressUpdate(this, value, max);
}

// Every error the executor meets comes here, so ErrorCount measures failure.
// Without a handler the text goes to the error hook: the library never
// opens a window of its own.
void TCustomSQLExec::DoError(const std::string& text) {
    if (TStatement* st = RunningStatement())
        st->ErrorText = text;
    if (OnErrorMessage)
        OnErrorMessage(this, text);
    else if (ErrorHook)
        ErrorHook(text);
    // Raised last, so a handler reading ErrorCount does not yet see this error included.
    ++ErrorCount;
}

void TCustomSQLExec::DoStatementAdd(TStatement* st, bool& accept) {
    if (OnStatementAdd)
        OnStatementAdd(st, accept);
}

void TCustomSQLExec::DoBeforeStatementExecute(int index) {
    if (OnBeforeStatementExecute)
        OnBeforeStatementExecute(this, index);
}

void TCustomSQLExec::DoAfterStatementExecute(int index) {
    if (OnAfterStatementExecute)
        OnAfterStatementExecute(this, index);
}

// A handler may supply its own statement object through st. Ownership passes to the unique_ptr, so
// the object must come from new; if st stays null, a plain TStatement is made.
std::unique_ptr<TStatement> TCustomSQLExec::NewStatement() {
    TStatement* st = nullptr;
    if (OnStatementCreate)
        OnStatementCreate(this, st);
    return std::unique_ptr<TStatement>(st ? st : new TStatement(this));
}

TStatement* TCustomSQLExec::AddStatement(const std::string& SQL, TStatType StatType,
                                         const std::string& ObjName, TDbObject ObjKind,
                                         TDbOperation Operation, const std::string& ParentName,
                                         const std::string& Terminator) {
    if (SQL.empty() && StatType != TStatType::stComment)
        return nullptr;
    std::unique_ptr<TStatement> st = NewStatement();
    st->SQL = SplitLines(SQL);
    st->StatType = StatType;
    st->ObjName = ObjName;
    st->ParentName = ParentName;
    st->ObjKind = ObjKind;
    st->Operation = Operation;
    st->LineCount = static_cast<int>(st->SQL.size());
    // An explicit terminator wins over the default of the database type. A comment without one
    // keeps what its constructor set.
    if (!Terminator.empty())
        st->Terminator = Terminator;
    else if (StatType != TStatType::stComment)
        st->Terminator = StatementTerminator(DatabaseType);
    bool accept = true;
    // The handler sees the filled statement before it is in the list. Refusing destroys it, so a
    // handler must not keep the pointer then.
    DoStatementAdd(st.get(), accept);
    if (!accept)
        return nullptr;
    statements_.push_back(std::move(st));
    return statements_.back().get();
}

TStatement* TCustomSQLExec::AddDescription(TDbObj* obj) {
    if (!obj)
        return nullptr;
    std::string parent;
    // Only a field or parameter of a table, view or procedure gets a parent name; for other
    // objects it stays empty.
    if (obj->ObjType == TDbObject::dboField || obj->ObjType == TDbObject::dboParam)
        if (const TDbObj* owner = obj->OwnerObj())
            if (owner->ObjType == TDbObject::dboTable || owner->ObjType == TDbObject::dboView ||
                owner->ObjType == TDbObject::dboProcedure)
                parent = owner->ObjName;
    TStatement* st = AddStatement(obj->DescriptionStatement(), TStatType::stDescription,
                                  obj->ObjName, obj->ObjType, TDbOperation::odbDescription, parent);
    // Null when the object has no description statement or the handler refused it. Description is
    // set after OnStatementAdd has run, so that handler cannot rely on it.
    if (st)
        st->Description = obj->GetDescription();
    return st;
}

void TCustomSQLExec::Clear() {
    statements_.clear();
}

// An index out of range is ignored; otherwise later statements move down by one.
void TCustomSQLExec::Delete(int index) {
    if (index >= 0 && index < Count())
        statements_.erase(statements_.begin() + index);
}

// The negated test puts the statements that do not match first, and both groups keep their order.
// With B and D matching, A B C D becomes A C B D and the result is 2, the index of the first one
// moved; without a match it equals Count.
int TCustomSQLExec::MoveToEnd(const std::function<bool(const TStatement&)>& which) {
    const auto first =
        std::stable_partition(statements_.begin(), statements_.end(),
                              [&](const std::unique_ptr<TStatement>& st) { return !which(*st); });
    return static_cast<int>(first - statements_.begin());
}

TStatement* TCustomSQLExec::Statements(int index) const {
    return index >= 0 && index < Count() ? statements_[static_cast<std::size_t>(index)].get()
                                         : nullptr;
}

}  // namespace dbc
