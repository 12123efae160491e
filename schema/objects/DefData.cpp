/*
 * Writes the CREATE text of stand-alone defaults and brings the target's defaults in line with the
 * master's. The three passes split the work by key: only in the master is created, in both with
 * different text is replaced, only in the target is dropped. Each pass is registered by name and
 * run through the registry.
 */
#include "schema/objects/DefData.h"

#include "schema/model/Objs.h"
#include "schema/objects/OtherKindPasses.h"

namespace dbc {

TDefData::TDefData(TObjs* objs) : TDbObj(objs) {
    ObjType = TDbObject::dboDefault;
}

std::string TDefData::CreateSQL() const {
    // On MSSQL a default without an expression yields an empty text instead of a CREATE that ends
    // after AS.
    if (GetDatabaseType() == TDatabaseType::dbMSSQL)
        return DefaultText.empty()
                   ? std::string()
                   : "CREATE DEFAULT " + BracketName(*this, ObjName) + " AS " + DefaultText;
    return "CREATE DEFAULT " + QuoteName(ObjName) + " AS " + DefaultText;
}

namespace {

// Each pass looks the other side up by key, as the comparer matched them:
// by the bare name an MSSQL default of a schema would never be found.
void CreateDefaults(TCompareContext& comparer) {
    TKindPassComment comment(comparer, "Create Default...");
    TObjs* target = comparer.TargetObjs();
    for (TDbObj* def : comparer.MasterObjs()->Defaults().Items()) {
        if (target->Defaults().Find(def->KeyName()) || def->Exists())
            continue;
        comment.Before(*def);
        def->CreateInTarget();
    }
    comment.End();
}

void AlterDefaults(TCompareContext& comparer) {
    TKindPassComment comment(comparer, "Alter Default...");
    TObjs* target = comparer.TargetObjs();
    for (TDbObj* def : comparer.MasterObjs()->Defaults().Items()) {
        TDbObj* old = target->Defaults().Find(def->KeyName());
        // A default the target lacks is left to CreateDefaults. The whole CREATE texts are
        // compared, so a difference in the written name counts as a change too.
        if (!old || old->CreateSQL() == def->CreateSQL())
            continue;
        comment.Before(*def);
        // There is no ALTER DEFAULT, and the old object holds the name until it is dropped, so the
        // drop must come first.
        old->DropFromTarget();
        def->CreateInTarget();
    }
    comment.End();
}

void DropDefaults(TCompareContext& comparer) {
    TKindPassComment comment(comparer, "Drop Default...");
    TObjs* master = comparer.MasterObjs();
    for (TDbObj* def : comparer.TargetObjs()->Defaults().Items()) {
        if (master->Defaults().Find(def->KeyName()) || !def->Exists())
            continue;
        // Called after the filter, so skipped defaults do not reach the pass comment.
        comment.Before(*def);
        def->DropFromTarget();
    }
    comment.End();
}

}  // namespace

void RegisterDefaultPasses(TPassRegistry& registry) {
    registry.Add("CreateDefaults", [](TCompareContext& c, int) { CreateDefaults(c); });
    registry.Add("AlterDefaults", [](TCompareContext& c, int) { AlterDefaults(c); });
    registry.Add("DropDefaults", [](TCompareContext& c, int) { DropDefaults(c); });
}

}  // namespace dbc
