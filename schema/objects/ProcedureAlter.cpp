// AlterProcedures: every master routine gets its final text in the target.
// Callers of a routine whose parameter list changes are emptied first and
// get their bodies back later in the same call; the target's compare texts
// follow every statement, so a second call finds nothing left to do.
#include <stdexcept>

#include "schema/model/DependObj.h"
#include "schema/model/ErrorHook.h"
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CompareContext.h"
#include "schema/objects/PrcData.h"
#include "schema/objects/SameObjectIn.h"
#include "schema/objects/TrgData.h"
#include "schema/objects/ViwData.h"

namespace dbc {

namespace {

TPrcData* RoutineIn(TObjs* objs, const std::string& key) {
    return objs ? dynamic_cast<TPrcData*>(objs->FindProcedure(key)) : nullptr;
}

TPrcData* RoutineIn(TObjs* objs, const TDbObj& routine) {
    return dynamic_cast<TPrcData*>(SameObjectIn(objs, routine));
}

bool ParamsDiffer(const TPrcData* a, const TPrcData* b) {
    return a->ParamsText(true) != b->ParamsText(true);
}

bool IsRoutine(const TDbObj* obj) {
    return obj && obj->ObjType == TDbObject::dboProcedure;
}

void AddRoutineStatement(TStatementSink* exec, const TPrcData* routine, const std::string& sql,
                         TDbOperation operation) {
    exec->AddStatement(sql, TStatType::stProcedure, routine->ObjName, TDbObject::dboProcedure,
                       operation);
}

class TAlterProcedures {
  public:
    explicit TAlterProcedures(TCompareContext& comparer)
        : comparer_(comparer),
          exec_(comparer.SQLExec()),
          master_(comparer.MasterObjs()),
          target_(comparer.TargetObjs()),
          descriptions_(comparer.CompareObjects().Contains(TCmpObjType::coDescription)),
          type_(comparer.DatabaseType()) {}

    void Run() {
        const std::vector<TPrcData*> masters = RoutinesOf(master_);
        for (TPrcData* routine : masters)
            Phase1(routine);
        for (TPrcData* routine : RoutinesOf(target_))
            Phase2(routine);
        for (TPrcData* routine : masters)
            Phase3(routine);
        for (TPrcData* routine : masters)
            Phase4(routine);
        RecreateDropped();
    }

  private:
    // A routine that changed its kind (or a changed routine of a server
    // without ALTER) is dropped and created; callers of one whose parameter
    // list changes are emptied.
    void Phase1(TPrcData* m) {
        auto* t = dynamic_cast<TPrcData*>(m->Counterpart);
        if (!t)
            return;
        const bool replaceOnly =
            type_ == TDatabaseType::dbMySQL || type_ == TDatabaseType::dbSybaseASE;
        // The compare text tells whether an earlier call replaced it already.
        const bool replaced = SameRoutineText(m->CreateSQL(), t->GetCompareText());
        if (!replaced && ((replaceOnly && !SameRoutineText(m->CreateSQL(), t->CreateSQL())) ||
                          (!replaceOnly && m->IsFunction != t->IsFunction))) {
            t->DropFromTarget();
            m->CreateInTarget();
            t->SetCompareText(m->CreateSQL());
            return;
        }
        if (replaceOnly || !ParamsDiffer(m, t) ||
            SameRoutineText(m->GetCompareText(), t->GetCompareText()))
            return;
        for (std::size_t i = 0; i < t->UseIn.size(); ++i) {
            TDependObj& link = *t->UseIn[i];
            TDbObj* user = link.DependObj;
            if (!link.Active || !user)
                continue;
            if (auto* caller = dynamic_cast<TPrcData*>(user)) {
                if (!caller->HasEmptyBody()) {
                    exec_->AddComment(caller->CommentText(" Empty " + caller->ObjName + " for " +
                                                          t->ObjName + "(param list change) "));
                    caller->EmptyBody(true);
                    caller->SetCompareText(caller->CreateSQL());
                }
                link.Active = false;
            } else if (auto* trigger = dynamic_cast<TTrgData*>(user)) {
                trigger->EmptyBody(true);
                trigger->SetCompareText(trigger->CreateSQL());
                link.Active = false;
            } else if (user->ObjType == TDbObject::dboView || user->IsComputedField() ||
                       IsConstraintKind(user->ObjType)) {
                // The server would keep these with the old parameters: they
                // go before the change and come back after it.
                if (auto* view = dynamic_cast<TViwData*>(user))
                    view->SetRecreate(true);
                DropForLater(user);
                link.Active = false;
            }
        }
    }

    // A routine whose parameter list changes and that other routines call
    // gets its new parameters with an empty body first.
    void Phase2(TPrcData* t) {
        auto* m = dynamic_cast<TPrcData*>(t->Counterpart);
        if (!m || !ParamsDiffer(m, t) || SameRoutineText(m->GetCompareText(), t->GetCompareText()))
            return;
        bool called = false;
        for (const auto& link : m->UseIn)
            called = called || IsRoutine(link->DependObj);
        if (!called)
            return;
        exec_->AddComment(
            m->CommentText("Alter empty procedure " + m->ObjName + " with new param-list"));
        AddRoutineStatement(exec_, m, m->EmptyAlterSQL(), TDbOperation::odbEmpty);
        t->EmptyBody(false);
        t->SetCompareText(m->CreateSQLWithBody(m->EmptyBodyText()));
    }

    void Phase3(TPrcData* m) {
        auto* t = dynamic_cast<TPrcData*>(m->Counterpart);
        const bool changed = !t || !SameRoutineText(m->CreateSQL(), t->GetCompareText());
        if (changed) {
            if (!header_)
                exec_->AddComment(m->CommentText("Alter Procedure..."));
            header_ = true;
            if (t) {
                EmptyForChangedCallees(t);
                // A new body alone leaves the callers valid.
                if (ParamsDiffer(m, t))
                    EmptyCallers(m, t);
                if (type_ == TDatabaseType::dbMSSQL)
                    DropUsingConstraints(t);
            }
            CreateUsed(m);
            if (t && !SameRoutineText(m->CreateSQL(), t->GetCompareText())) {
                m->CreateDependencies();
                exec_->AddComment(m->CommentText("Alter (" + m->ObjName + ")"));
                if (type_ == TDatabaseType::dbSybaseASE) {
                    t->DropFromTarget();
                    m->CreateInTarget();
                    // Made again: its descriptions are gone.
                    AddParamDescriptions(comparer_, m);
                } else {
                    // An ALTER keeps the descriptions of the parameters it keeps.
                    AddRoutineStatement(exec_, m, m->AlterStatement(), TDbOperation::odbAlter);
                }
                t->SetCompareText(m->CreateSQL());
                m->SetBodyEmptied(false);
                m->SetExists(true);
            }
        }
        if (t)
            Descriptions(m, t);
    }

    // Step 2: the target routine calls one whose parameters change.
    void EmptyForChangedCallees(TPrcData* t) {
        for (std::size_t i = 0; i < t->UseOf.size(); ++i) {
            const TDbObj* used = t->UseOf[i]->DependObj;
            if (!IsRoutine(used))
                continue;
            TPrcData* mu = RoutineIn(master_, *used);
            TPrcData* tu = RoutineIn(target_, *used);
            if (!mu || !tu || !ParamsDiffer(mu, tu) || t->HasEmptyBody())
                continue;
            exec_->AddComment(mu->CommentText("Params list changed into " +
                                              comparer_.QuoteName(mu->ObjName) + "... "));
            exec_->AddComment(t->CommentText("Empty: " + t->ObjName));
            t->EmptyBody(true);
            t->SetCompareText(t->CreateSQL());
        }
    }

    // Step 3: the routines that call the changing one lose their bodies.
    void EmptyCallers(TPrcData* m, TPrcData* t) {
        for (std::size_t i = 0; i < t->UseIn.size(); ++i) {
            const TDbObj* user = t->UseIn[i]->DependObj;
            if (!IsRoutine(user))
                continue;
            TPrcData* td = RoutineIn(target_, user->KeyName());
            if (!td)
                throw std::logic_error("Procedure not found: " + user->ObjName);
            TPrcData* md = RoutineIn(master_, *td);
            if (!md || td->HasEmptyBody())
                continue;
            const std::string clear = "Clear: " + td->ObjName + " for: " + m->ObjName;
            exec_->AddComment(td->CommentText("empty dependent procedure body"));
            exec_->AddComment(td->CommentText(clear));
            ErrorHook(clear);
            td->EmptyBody(true);
            td->SetCompareText(td->CreateSQL());
        }
    }

    // MSSQL alters no routine that a constraint uses: the constraint goes
    // first and comes back once the routine has its new text.
    void DropUsingConstraints(TPrcData* t) {
        for (std::size_t i = 0; i < t->UseIn.size(); ++i)
            if (TDbObj* user = t->UseIn[i]->DependObj; user && IsConstraintKind(user->ObjType))
                DropForLater(user);
    }

    void DropForLater(TDbObj* user) {
        if (user->Exists() && user->Counterpart)
            dropped_.push_back(user->Counterpart);
        user->DropFromTarget();
    }

    // Step 4: what the master routine uses is there before its body.
    void CreateUsed(TPrcData* m) {
        for (std::size_t i = 0; i < m->UseOf.size(); ++i) {
            TDependObj& link = *m->UseOf[i];
            TDbObj* used = link.DependObj;
            if (!link.Active || !used)
                continue;
            if ((used->ObjType == TDbObject::dboView || used->ObjType == TDbObject::dboTable) &&
                !used->Exists()) {
                used->CreateInTarget();
            } else if (auto* mu = dynamic_cast<TPrcData*>(used)) {
                TPrcData* tu = RoutineIn(target_, *mu);
                if (tu && ParamsDiffer(tu, mu) &&
                    !SameRoutineText(tu->GetCompareText(), mu->GetCompareText())) {
                    AddRoutineStatement(exec_, mu, mu->AlterStatement(), TDbOperation::odbAlter);
                    tu->SetCompareText(mu->GetCompareText());
                }
            }
        }
    }

    // Steps 7 and 8: the descriptions that differ; a parameter the target
    // lacks was added without one.
    void Descriptions(TPrcData* m, TPrcData* t) {
        if (!descriptions_)
            return;
        if (m->GetDescription() != t->GetDescription()) {
            if (type_ == TDatabaseType::dbSybaseASA)
                exec_->AddStatement(
                    "COMMENT ON PROCEDURE " + m->ObjName + " IS " + "'" + m->GetDescription() + "'",
                    TStatType::stStatement, m->ObjName, TDbObject::dboProcedure,
                    TDbOperation::odbDescription);
            else if (type_ == TDatabaseType::dbInterBase)
                exec_->AddDescription(m);
            // The target follows the script, so the second call does not
            // write the same description again.
            t->SetDescription(m->GetDescription());
        }
        if (m->Objs->DatabaseType() != TDatabaseType::dbInterBase)
            return;
        for (const bool output : {false, true}) {
            const auto& params = output ? m->OutputParams : m->InputParams;
            for (const auto& param : params) {
                TFldData* other =
                    output ? t->FindOutputParam(param->ObjName) : t->FindInputParam(param->ObjName);
                if (other ? other->GetDescription() != param->GetDescription()
                          : !param->GetDescription().empty())
                    exec_->AddDescription(param.get());
                if (other)
                    other->SetDescription(param->GetDescription());
            }
        }
    }

    // Routines created or emptied with an empty body get their full body.
    void Phase4(TPrcData* m) {
        if (!m->BodyEmptied)
            return;
        auto* t = dynamic_cast<TPrcData*>(m->Counterpart);
        if (t && SameRoutineText(m->CreateSQL(), t->GetCompareText()))
            return;
        exec_->AddComment(m->CommentText("Restore proc. body: " + m->ObjName));
        const bool recreated = m->Objs->DatabaseType() == TDatabaseType::dbMySQL;
        if (recreated) {
            AddRoutineStatement(exec_, m, m->DropStatement(), TDbOperation::odbDrop);
            AddRoutineStatement(exec_, m, m->CreateStatement(), TDbOperation::odbRestore);
        } else {
            AddRoutineStatement(exec_, m, m->AlterStatement(), TDbOperation::odbRestore);
        }
        // The target now holds the full text: a later call must not restore
        // or alter it again.
        if (t)
            t->SetCompareText(m->CreateSQL());
        m->SetBodyEmptied(false);
        if (recreated)
            AddParamDescriptions(comparer_, m);
    }

    // Views, computed fields and checks that phase 1 dropped come back once
    // the routines have their new parameters and bodies (also when the view
    // passes do not run).
    void RecreateDropped() {
        for (TDbObj* obj : dropped_) {
            if (!obj->Exists())
                obj->CreateInTarget();
            if (auto* view = dynamic_cast<TViwData*>(obj)) {
                view->SetRecreate(false);
                if (view->Counterpart)
                    view->Counterpart->SetCompareText(view->GetCompareText());
            }
        }
        dropped_.clear();
    }

    TCompareContext& comparer_;
    TStatementSink* exec_;
    TObjs* master_;
    TObjs* target_;
    bool descriptions_;
    TDatabaseType type_;
    bool header_ = false;
    std::vector<TDbObj*> dropped_;
};

}  // namespace

void AlterProcedures(TCompareContext& comparer) {
    TAlterProcedures(comparer).Run();
}

}  // namespace dbc
