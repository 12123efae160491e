// The trigger passes of the comparer.
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CompareContext.h"
#include "schema/objects/TrgData.h"

namespace dbc {

namespace {

// Compares the triggers of master and target and writes the script that brings the target in line.
// Counterpart steers the passes: a target trigger without one is dropped, a master trigger without
// one is created, and a pair is altered when its texts differ. Exists, BodyEmptied and
// CreatedSource carry what earlier steps did to a trigger, so AlterTriggers can finish one that
// was emptied or created before it runs. TriggersOf gives each pass its own list of pointers,
// empty for null `objs`, so the loops do not walk the object list while they drop and create.
std::vector<TTrgData*> TriggersOf(TObjs* objs) {
    std::vector<TTrgData*> out;
    if (!objs)
        return out;
    for (TDbObj* obj : objs->Triggers().Items())
        if (auto* trigger = dynamic_cast<TTrgData*>(obj))
            out.push_back(trigger);
    return out;
}

// The view the trigger belongs to, looked up again when it was named before
// the view was listed.
TDbObj* ViewOf(TTrgData* trigger) {
    if (!trigger->TableObj)
        trigger->SetTableName(trigger->TableName);
    TDbObj* owner = trigger->TableObj;
    // Null stands both for an owner that was not found and for one that is not a view.
    return owner && owner->ObjType == TDbObject::dboView ? owner : nullptr;
}

// A trigger whose type has no text is never written: the script would not
// run, and the comparison must not pass for a success.
bool Writable(TCompareContext& comparer, const TTrgData* trigger) {
    // More than a test: an error is also reported, once for each call, so ask only when the
    // trigger is about to be written.
    const std::string error = trigger->TypeError();
    if (error.empty())
        return true;
    comparer.DoError(error);
    return false;
}

// Bodies are read back trimmed, so outer blanks and line breaks of a body
// are no change.
bool SameText(const std::string& a, const std::string& b) {
    // Only the ends are trimmed; a blank changed inside the text still counts as a change.
    return TrimText(a) == TrimText(b);
}

}  // namespace

void EmptyTriggersBeforeDrop(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    for (TTrgData* trigger : TriggersOf(comparer.TargetObjs())) {
        // Left over are view triggers that are to go and still have code. With an empty body they
        // no longer refer to the objects that code used.
        if (trigger->Counterpart || !ViewOf(trigger) || trigger->HasEmptyBody())
            continue;
        // The source is replaced before the ALTER is built and stays replaced, so later readers of
        // this object find the empty body.
        trigger->Source = trigger->EmptyBodyText();
        exec->AddComment(trigger->CommentText("Empty trigger body before drop..."));
        exec->AddStatement(trigger->AlterStatement(), TStatType::stTrigger, trigger->ObjName,
                           TDbObject::dboTrigger, TDbOperation::odbEmptyDrop);
    }
}

void DropTriggers(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    bool any = false;
    for (TTrgData* trigger : TriggersOf(comparer.TargetObjs())) {
        // A trigger may already be gone, taken along by another object's drop; a second DROP would
        // fail.
        if (trigger->Counterpart || !trigger->Exists())
            continue;
        // The heading goes before the first trigger dropped and the closing line break only after
        // at least one, so a pass with nothing to do writes nothing.
        if (!any)
            exec->AddComment(trigger->CommentText("Drop Trigger..."));
        any = true;
        trigger->DropFromTarget();
    }
    if (any)
        exec->AddComment(CRLF);
}

void CreateTriggers(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    const bool descriptions = comparer.CompareObjects().Contains(TCmpObjType::coDescription);
    bool any = false;
    for (TTrgData* trigger : TriggersOf(comparer.MasterObjs())) {
        // Writable must come last: the tests before it keep an error from being reported for a
        // trigger this pass would not create anyway.
        if (trigger->Counterpart || trigger->Exists() || !Writable(comparer, trigger))
            continue;
        if (!any)
            exec->AddComment(trigger->CommentText("Create trigger..."));
        any = true;
        trigger->CreateInTarget();
        if (descriptions && !trigger->GetDescription().empty()) {
            // Sybase ASA gets its own COMMENT ON statement and InterBase goes through the sink;
            // for other servers this pass writes no description.
            if (comparer.DatabaseType() == TDatabaseType::dbSybaseASA)
                exec->AddStatement("COMMENT ON TRIGGER " + trigger->ObjName + " IS " +
                                       SingleQuoted(trigger->GetDescription()),
                                   TStatType::stStatement, trigger->ObjName, TDbObject::dboTrigger,
                                   TDbOperation::odbDescription);
            else if (comparer.DatabaseType() == TDatabaseType::dbInterBase)
                exec->AddDescription(trigger);
        }
    }
    if (any)
        exec->AddComment(CRLF);
}

// Each trigger passes three stages: decide whether there is work, write it in one of three ways
// (drop and create, ALTER in place, or the statements for servers without that ALTER), then settle
// the description, which depends on the way taken.
void AlterTriggers(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    const bool descriptions = comparer.CompareObjects().Contains(TCmpObjType::coDescription);
    const bool alterInPlace = comparer.DatabaseType() == TDatabaseType::dbInterBase &&
                              AtLeast(comparer.IBServerOptions().SQLServerVersion,
                                      TIBSQLServerVersionType::st_InterBase_6x);
    bool anyComment = false;
    for (TTrgData* trigger : TriggersOf(comparer.MasterObjs())) {
        auto* old = dynamic_cast<TTrgData*>(trigger->Counterpart);
        bool work = false;
        if (old) {
            const bool changed = !SameText(old->CreateSQL(), trigger->CreateSQL());
            if (changed) {
                exec->AddComment(trigger->CommentText("Alter exist trigger..."));
                anyComment = true;
            }
            // A body emptied in the target has to be written back even if the two texts agree.
            work = changed || trigger->BodyEmptied;
        } else if (trigger->Exists()) {
            // No counterpart, yet in the target: the trigger was created earlier in this run. It
            // needs work only if the source it was created with is not its present one.
            work = trigger->CreatedSource != trigger->Source;
            if (work) {
                exec->AddComment(trigger->CommentText("Alter created trigger..."));
                anyComment = true;
            }
        }
        if (!work) {
            if (descriptions && old && old->GetDescription() != trigger->GetDescription())
                exec->AddDescription(trigger);
            continue;
        }
        if (!Writable(comparer, trigger))
            continue;
        // An ALTER keeps the description; a trigger made again has none.
        bool kept = false;
        // With both bodies emptied, a remaining difference lies in the header. A changed BEFORE
        // leads here; a change in the body alone goes on to the branches below.
        if (old && old->EmptyBodyCreateSQL() != trigger->EmptyBodyCreateSQL()) {
            // Table, state, type or position changed: only a new trigger has them.
            old->DropFromTarget();
            trigger->CreateInTarget();
        } else if (alterInPlace) {
            kept = old != nullptr;
            if (!old || !SameText(old->Source, trigger->Source) || trigger->BodyEmptied) {
                if (trigger->Exists()) {
                    // What the new body refers to must be in the target before the ALTER names it.
                    trigger->CreateDependencies();
                    exec->AddStatement(trigger->AlterStatement(), TStatType::stTrigger,
                                       trigger->ObjName, TDbObject::dboTrigger,
                                       TDbOperation::odbAlter);
                    trigger->AfterCreate();
                } else {
                    // Gone from the target meanwhile: ALTER would find nothing.
                    trigger->CreateInTarget();
                    kept = false;
                }
            }
        } else {
            if (old)
                old->DropFromTarget();
            trigger->CreateDependencies();
            // Asked after the drop and the dependencies, so the answer takes in what they did to
            // the target.
            if (trigger->Exists()) {
                exec->AddStatement(trigger->AlterStatement(), TStatType::stTrigger,
                                   trigger->ObjName, TDbObject::dboTrigger,
                                   TDbOperation::odbCreate);
            } else {
                exec->AddStatement(trigger->CreateSQL(), TStatType::stTrigger, trigger->ObjName,
                                   TDbObject::dboTrigger, TDbOperation::odbCreate);
                trigger->AfterCreate();
            }
        }
        // Cleared once the body is written, or the trigger would count as work again.
        trigger->SetBodyEmptied(false);
        // `kept` is true only when `old` is set, so `old` can be read here. Say the description
        // went from "A" to empty: a kept trigger needs a statement to clear it, a trigger made
        // again has nothing to clear.
        if (descriptions && (kept ? old->GetDescription() != trigger->GetDescription()
                                  : !trigger->GetDescription().empty()))
            exec->AddDescription(trigger);
    }
    if (anyComment)
        exec->AddComment(CRLF);
}

// The passes take no use of the int argument; they work from the comparer alone.
void RegisterTriggerPasses(TPassRegistry& registry) {
    registry.Add("EmptyTriggersBeforeDrop",
                 [](TCompareContext& comparer, int) { EmptyTriggersBeforeDrop(comparer); });
    registry.Add("DropTriggers", [](TCompareContext& comparer, int) { DropTriggers(comparer); });
    registry.Add("CreateTriggers",
                 [](TCompareContext& comparer, int) { CreateTriggers(comparer); });
    registry.Add("AlterTriggers", [](TCompareContext& comparer, int) { AlterTriggers(comparer); });
}

}  // namespace dbc
