// The create and drop recursion of TDbObj: creating an object first creates
// what it uses, dropping one first empties or drops what uses it; the exists
// flags keep every statement from being added twice. An object already in
// the middle of its own create (or drop) is not entered again, so objects
// that use each other end after one statement each.
#include "schema/model/DbObj.h"
#include "schema/model/DependObj.h"
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"

namespace dbc {

namespace {

// The field belongs to `table` (by its owner, or by its table name when the
// owner is not set).
bool FieldOf(const TDbObj* field, const TDbObj* table) {
    // With an owner set, the test compares objects rather than names, so a table of the same name
    // in another container does not match.
    if (field->ObjType != TDbObject::dboField)
        return false;
    const TDbObj* owner = field->OwnerObj();
    return owner ? owner == table : field->OwnerTableName() == table->ObjName;
}

}  // namespace

// An object that already exists adds no create statement, but its dependencies are still seen to
// and AfterCreate still runs.
void TDbObj::CreateInTarget() {
    TRecursionGuard guard(Creating);
    if (!guard)
        return;
    CreateDependencies();
    TStatementSink* exec = GetExecutor();
    // Set after the dependencies, since creating them may have left another schema current in the
    // sink.
    if (exec && GetDatabaseType() == TDatabaseType::dbPostgreSQL)
        exec->SetCurrentSchema(GetSchemaName());
    if (!Exists()) {
        if (ObjType == TDbObject::dboProcedure) {
            const std::string sql = CreateStatement();
            if (exec)
                exec->AddStatement(sql, TStatType::stProcedure, ObjName, TDbObject::dboProcedure,
                                   TDbOperation::odbCreate);
        } else if (ObjType == TDbObject::dboTrigger) {
            const std::string sql = CreateStatement();
            if (exec)
                exec->AddStatement(sql, TStatType::stTrigger, ObjName, TDbObject::dboTrigger,
                                   TDbOperation::odbCreate);
            NoteCreatedSource();
            for (auto& link : UseIn)
                link->Active = false;
        } else {
            const std::string sql = CreateStatement();
            const std::string parent =
                ObjType == TDbObject::dboField ? OwnerTableName() : std::string();
            if (exec)
                exec->AddStatement(sql, TStatType::stStatement, QuotedFullName(), ObjType,
                                   TDbOperation::odbCreate, parent);
            SetExists(true);
        }
        // Descriptions follow the create statement, because the server can store them just for an
        // object that exists. This step covers fields, procedures and the parameters of
        // procedures.
        if (GetCompareSet().Contains(TCmpObjType::coDescription)) {
            if ((ObjType == TDbObject::dboField || ObjType == TDbObject::dboProcedure) &&
                !GetDescription().empty())
                AddDescriptionOf(this);
            if (ObjType == TDbObject::dboProcedure)
                for (TDbObj* param : Parts())
                    if (!param->GetDescription().empty())
                        AddDescriptionOf(param);
        }
        SetExists(true);
    }
    AfterCreate();
}

void TDbObj::CreateDependencies() {
    // A field must not create its own table through a link, so links to that name are switched off
    // before the walk.
    if (ObjType == TDbObject::dboField)
        for (auto& link : UseOf)
            if (link->DependObj && link->DependObj->ObjName == OwnerTableName())
                link->Active = false;

    // Walked by index, because nested creates run inside the loop and a growing list would
    // invalidate iterators; the links themselves stay where they are on the heap.
    for (std::size_t i = 0; i < UseOf.size(); ++i) {
        TDependObj& link = *UseOf[i];
        TDbObj* used = link.DependObj;
        if (!link.Active || !used)
            continue;
        if (used->Creating) {  // already on the way: it is created once, by its first caller
            link.Active = false;
            continue;
        }
        // A link without a field name means the whole table. It is followed without asking Exists,
        // as CreateInTarget asks that itself after seeing to the table's own dependencies.
        if (used->ObjType == TDbObject::dboTable && link.FieldName.empty()) {
            if (IsComputedField()) {
                // A computed field needs the other table's computed fields just when it uses one
                // of them. If it uses table rates and its plain field factor, usesComputed stays
                // false and rates is created with its computed fields left out, so one that refers
                // back here does not get in the way. The previous setting is restored afterwards,
                // since a caller further up may have set it.
                bool usesComputed = false;
                for (const auto& other : UseOf)
                    if (other->DependObj && other->DependObj->IsComputedField() &&
                        FieldOf(other->DependObj, used))
                        usesComputed = true;
                const bool old = used->GetSkipComputedFields();
                used->SetSkipComputedFields(!usesComputed);
                used->CreateInTarget();
                used->SetSkipComputedFields(old);
            } else if (ObjType != TDbObject::dboTable || used->ObjName != ObjName) {
                used->CreateInTarget();
            }
            link.Active = false;
            continue;
        }
        if (used->Exists())
            continue;
        const TDbObj* usedOwner = used->OwnerObj();
        if (used->ObjType == TDbObject::dboField && usedOwner &&
            usedOwner->ObjType == TDbObject::dboTable) {
            used->CreateInTarget();
            link.Active = false;
        } else if (ObjType == TDbObject::dboTrigger && used->ObjType == TDbObject::dboView) {
            used->CreateInTarget();
        } else if (used->ObjType == TDbObject::dboField && ObjType == TDbObject::dboTable &&
                   used->OwnerTableName() == ObjName) {
            // Reached when the field has no table as owner object and is matched by name: it
            // belongs to the table being created, so no separate create is asked for.
            link.Active = false;
        } else if (used->ObjType == TDbObject::dboProcedure) {
            TObjs* target = Objs ? Objs->TargetObjs() : nullptr;
            if (target && target->FindProcedure(used->ObjName))
                continue;
            const TDatabaseType type = GetDatabaseType();
            // These servers get the full routine at once. Elsewhere one with an empty body is
            // added first, so that its user can be created even when the two call each other. It
            // is then marked as emptied and existing, which keeps CreateInTarget from adding a
            // second create.
            if (type == TDatabaseType::dbPostgreSQL || type == TDatabaseType::dbSybaseASE ||
                (type == TDatabaseType::dbMSSQL && used->GetReturnsTable())) {
                used->CreateInTarget();
            } else {
                if (TStatementSink* exec = GetExecutor())
                    exec->AddStatement(used->EmptyCreateSQL(), TStatType::stProcedure,
                                       used->ObjName, TDbObject::dboProcedure,
                                       TDbOperation::odbEmptyCreate);
                used->SetBodyEmptied(true);
                used->SetExists(true);
            }
            link.Active = false;
        } else if (used->ObjType == TDbObject::dboView) {
            if (ObjType != TDbObject::dboView || used->ObjName != ObjName)
                used->CreateInTarget();
            link.Active = false;
        }
    }
}

void TDbObj::DropFromTarget() {
    TRecursionGuard guard(Dropping);
    if (!guard || !Exists())
        return;
    // A table or generator the master still has under this name is kept. The return comes before
    // DropDependents, so its users are left alone too.
    if (ObjType == TDbObject::dboTable || ObjType == TDbObject::dboGenerator) {
        TObjs* master = Objs ? Objs->MasterObjs() : nullptr;
        if (master) {
            const TObjList& list =
                ObjType == TDbObject::dboTable ? master->Tables() : master->Generators();
            if (list.Find(ObjName))
                return;
        }
    }
    DropDependents();
    // Asked again, as dropping the dependents may have cleared the flag.
    if (Exists()) {
        // The server removes the parts together with their table or view, so they are marked as
        // gone and later drops add no statement for them.
        if (ObjType == TDbObject::dboTable || ObjType == TDbObject::dboView)
            for (TDbObj* part : Parts())
                part->SetExists(false);
        // An unnamed constraint is reported to the sink under the name the server gave it.
        const std::string name =
            IsConstraintKind(ObjType) && ObjName.empty() ? GetFallbackName() : ObjName;
        const std::string parent =
            ObjType == TDbObject::dboField ? OwnerTableName() : std::string();
        if (TStatementSink* exec = GetExecutor())
            exec->AddStatement(DropStatement(), TStatType::stStatement, name, ObjType,
                               TDbOperation::odbDrop, parent);
        SetExists(false);
    }
    AfterDrop();
}

// Treats users by kind: a view is dropped, a routine or trigger is emptied on most servers, a
// grant is just marked as gone. A link that has been dealt with is switched off, so a later pass
// skips it.
void TDbObj::DropDependents() {
    const TDatabaseType type = GetDatabaseType();
    for (std::size_t i = 0; i < UseIn.size(); ++i) {
        TDependObj& link = *UseIn[i];
        TDbObj* user = link.DependObj;
        if (!user)
            continue;
        if (ObjType == TDbObject::dboField && link.LinkedName() == OwnerTableName())
            link.Active = false;
        // An existing view is followed even if an earlier step switched its link off; a user that
        // no longer exists is not.
        if (user->ObjType == TDbObject::dboView && user->Exists())
            link.Active = true;
        else if (!user->Exists())
            link.Active = false;
        if (!link.Active)
            continue;
        if (user->Dropping) {  // already being dropped further up
            link.Active = false;
            continue;
        }
        switch (user->ObjType) {
            case TDbObject::dboProcedure:
                if (type != TDatabaseType::dbSybaseASE && user->Source != user->EmptyBodyText())
                    user->EmptyBody(true);
                link.Active = false;
                break;
            case TDbObject::dboView:
                user->DropFromTarget();
                user->SetExists(false);
                link.Active = false;
                break;
            case TDbObject::dboTrigger:
                if (type == TDatabaseType::dbPostgreSQL || type == TDatabaseType::dbSybaseASE) {
                    user->DropFromTarget();
                } else if (user->Source != user->EmptyBodyText()) {
                    // Source changes before AlterStatement is asked, so that an override reading
                    // it writes the empty body. The change also keeps a second link from adding
                    // the statement again.
                    user->Source = user->EmptyBodyText();
                    if (TStatementSink* exec = GetExecutor())
                        exec->AddStatement(user->AlterStatement(), TStatType::stTrigger,
                                           user->ObjName, TDbObject::dboTrigger,
                                           TDbOperation::odbEmpty);
                }
                link.Active = false;
                break;
            case TDbObject::dboGrant:
                user->SetExists(false);
                link.Active = false;
                break;
            default:
                // Other users keep their link active, so the last loop can still drop those that
                // depend on a procedure.
                if (ObjType == TDbObject::dboView && user->IsComputedField()) {
                    user->DropFromTarget();
                    link.Active = false;
                }
                break;
        }
    }
    if (ObjType != TDbObject::dboProcedure)
        return;
    // With its body emptied the procedure uses nothing more, so its own dependency links are
    // switched off.
    if (Source != EmptyBodyText()) {
        Source = EmptyBodyText();
        for (auto& link : UseOf)
            link->Active = false;
    }
    // Only what the master lacks goes with the routine: a master object (a
    // domain whose check calls it, say) is changed by its own pass instead.
    for (std::size_t i = 0; i < UseIn.size(); ++i) {
        TDependObj& link = *UseIn[i];
        TDbObj* user = link.DependObj;
        if (link.Active && user && user->Exists() && user->ObjType != TDbObject::dboField &&
            !user->Dropping && !user->Counterpart) {
            user->DropFromTarget();
            link.Active = false;
        }
    }
}

}  // namespace dbc
