// The passes that create missing routines empty and drop surplus ones.
#include "schema/model/DependObj.h"
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CompareContext.h"
#include "schema/objects/PassSection.h"
#include "schema/objects/PrcData.h"

namespace dbc {

namespace {

// Counts active links only. DropProcedures switches the links off once a routine is emptied, so a
// second run finds nothing left to empty.
bool UsesAnything(const TPrcData* routine) {
    for (const auto& link : routine->UseOf)
        if (link->Active)
            return true;
    return false;
}

}  // namespace

// A null objs gives an empty list, and items that are not a TPrcData are skipped. The vector holds
// plain pointers and owns none of the routines.
std::vector<TPrcData*> RoutinesOf(TObjs* objs) {
    std::vector<TPrcData*> out;
    if (!objs)
        return out;
    for (TDbObj* obj : objs->Procedures().Items())
        if (auto* routine = dynamic_cast<TPrcData*>(obj))
            out.push_back(routine);
    return out;
}

// Checks coDescription itself, so callers need not. It must follow the statement that creates the
// routine; AlterProcedures calls it again after a drop and create, which loses the descriptions.
void AddParamDescriptions(TCompareContext& comparer, TPrcData* routine) {
    if (!comparer.CompareObjects().Contains(TCmpObjType::coDescription))
        return;
    for (TDbObj* param : routine->Parts())
        if (!param->GetDescription().empty())
            comparer.SQLExec()->AddDescription(param);
}

// Every surplus routine is emptied before the first DROP, so routines that
// call each other can be dropped in any order.
void DropProcedures(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    const std::vector<TPrcData*> routines = RoutinesOf(comparer.TargetObjs());
    // ASE skips the emptying, so its surplus routines are dropped in list order with their bodies
    // in place.
    if (comparer.DatabaseType() != TDatabaseType::dbSybaseASE) {
        bool any = false;
        for (TPrcData* routine : routines) {
            // A counterpart means the master has the routine too, so it stays.
            if (routine->Counterpart || !UsesAnything(routine))
                continue;
            // Either test is enough to show the body is already empty, and then no second emptying
            // statement is written.
            if (!SameRoutineText(routine->GetCompareText(), routine->EmptyCreateSQL()) &&
                !routine->HasEmptyBody()) {
                if (!any)
                    exec->AddComment(routine->CommentText("Alter Procedure (Before Drop)..."));
                any = true;
                routine->EmptyBody(true);
            }
            // An empty body uses nothing, so the links go inactive even when the routine was found
            // empty already.
            for (auto& link : routine->UseOf)
                link->Active = false;
        }
        if (any)
            exec->AddComment(CRLF);
    }
    bool any = false;
    for (TPrcData* routine : routines) {
        // The Exists test keeps a routine that is already gone from getting another DROP.
        if (routine->Counterpart || !routine->Exists())
            continue;
        if (!any)
            exec->AddComment(routine->CommentText("Drop Procedure..."));
        any = true;
        routine->DropFromTarget();
    }
    if (any)
        exec->AddComment(CRLF);
}

// Missing routines are created with their final parameters and an empty
// body; AlterProcedures gives them their bodies once what they use exists.
// ASE and PostgreSQL create them whole, as MSSQL does a table-valued one.
void CreateProcedures(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    const bool descriptions = comparer.CompareObjects().Contains(TCmpObjType::coDescription);
    const TDatabaseType type = comparer.DatabaseType();
    const bool whole = type == TDatabaseType::dbSybaseASE || type == TDatabaseType::dbPostgreSQL;
    bool any = false;
    for (TPrcData* routine : RoutinesOf(comparer.MasterObjs())) {
        // SetExists below makes this test skip the routine when the pass runs again.
        if (routine->Counterpart || routine->Exists())
            continue;
        // The full text is written here, so BodyEmptied stays unset and the restore step of
        // AlterProcedures passes this routine by.
        if (type == TDatabaseType::dbMSSQL && routine->GetReturnsTable()) {
            exec->AddComment(routine->CommentText("Create Procedure (returns table)..."));
            any = true;
            routine->CreateInTarget();
            continue;
        }
        if (!any)
            exec->AddComment(routine->CommentText("Create Procedure..."));
        any = true;
        if (whole) {
            exec->AddStatement(routine->CreateStatement(), TStatType::stProcedure,
                               routine->QuotedFullName(), TDbObject::dboProcedure,
                               TDbOperation::odbCreate);
        } else {
            exec->AddStatement(routine->EmptyCreateSQL(), TStatType::stProcedure,
                               routine->QuotedFullName(), TDbObject::dboProcedure,
                               TDbOperation::odbEmptyCreate);
            // Without this flag Phase4 of AlterProcedures returns at once and the routine would
            // keep its empty body. With it, a routine lacking a counterpart gets its full text
            // there: by DROP and CREATE on MySQL, by ALTER elsewhere.
            routine->SetBodyEmptied(true);
        }
        routine->SetExists(true);
        if (descriptions && !routine->GetDescription().empty())
            exec->AddDescription(routine);
        AddParamDescriptions(comparer, routine);
    }
    if (any)
        exec->AddComment(CRLF);
}

// CreateProcedures has to run before AlterProcedures, which fills the bodies it leaves empty. The
// lambdas ignore the int argument.
void RegisterProcedurePasses(TPassRegistry& registry) {
    registry.Add("DropProcedures",
                 [](TCompareContext& comparer, int) { DropProcedures(comparer); });
    registry.Add("CreateProcedures",
                 [](TCompareContext& comparer, int) { CreateProcedures(comparer); });
    registry.Add("AlterProcedures",
                 [](TCompareContext& comparer, int) { AlterProcedures(comparer); });
}

}  // namespace dbc
