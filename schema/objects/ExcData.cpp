/*
 * Writes the CREATE EXCEPTION and ALTER EXCEPTION texts and runs the passes that bring the
 * target's exceptions to the master's. Master and target are matched by looking up the name on the
 * other side, not through Counterpart. Name and message make up the whole text, so a change of
 * message is what the alter pass finds; Number takes no part.
 */
#include "schema/objects/ExcData.h"

#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/PassSection.h"

namespace dbc {

std::string TExcData::CreateSQL() const {
    return "CREATE EXCEPTION " + QuoteName(ObjName) + " " + SingleQuoted(Message);
}

// Same shape as CreateSQL() apart from the verb: the message is replaced in place, so procedures
// and triggers that raise the exception need not be dropped.
std::string TExcData::AlterStatement() const {
    return "ALTER EXCEPTION " + QuoteName(ObjName) + " " + SingleQuoted(Message);
}

namespace {

void CreateExceptions(TCompareContext& comparer) {
    TPassSection section(comparer, "/* Create Exception... */");
    TObjs* target = comparer.TargetObjs();
    TStatementSink* exec = comparer.SQLExec();
    for (TDbObj* exc : comparer.MasterObjs()->Exceptions().Items()) {
        if (target->FindException(exc->ObjName))
            continue;
        section.Begin();
        exec->AddStatement(exc->CreateSQL(), TStatType::stStatement, exc->ObjName,
                           TDbObject::dboException, TDbOperation::odbCreate);
        if (Describes(comparer) && !exc->GetDescription().empty())
            exec->AddDescription(exc);
    }
    section.End();
}

void AlterExceptions(TCompareContext& comparer) {
    TPassSection section(comparer, "/* Alter Exception... */");
    TObjs* target = comparer.TargetObjs();
    TStatementSink* exec = comparer.SQLExec();
    for (TDbObj* exc : comparer.MasterObjs()->Exceptions().Items()) {
        TDbObj* other = target->FindException(exc->ObjName);
        if (!other)
            continue;
        // The CREATE texts are compared but the ALTER text is written, since the exception is
        // already there.
        if (exc->CreateSQL() != other->CreateSQL()) {
            section.Begin();
            exec->AddStatement(exc->AlterStatement(), TStatType::stStatement, exc->ObjName,
                               TDbObject::dboException, TDbOperation::odbAlter);
        }
        if (Describes(comparer) && exc->GetDescription() != other->GetDescription())
            exec->AddDescription(exc);
    }
    section.End();
}

void DropExceptions(TCompareContext& comparer) {
    TPassSection section(comparer, "/* Drop Exception... */");
    TObjs* master = comparer.MasterObjs();
    for (TDbObj* exc : comparer.TargetObjs()->Exceptions().Items()) {
        // An exception that no longer exists in the target needs no DROP.
        if (master->FindException(exc->ObjName) || !exc->Exists())
            continue;
        section.Begin();
        exc->DropFromTarget();
    }
    section.End();
}

}  // namespace

void RegisterExceptionPasses(TPassRegistry& registry) {
    registry.Add("CreateExceptions", [](TCompareContext& c, int) { CreateExceptions(c); });
    registry.Add("AlterExceptions", [](TCompareContext& c, int) { AlterExceptions(c); });
    registry.Add("DropExceptions", [](TCompareContext& c, int) { DropExceptions(c); });
}

}  // namespace dbc
