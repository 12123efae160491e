// The compare passes over constraints: changed and surplus target
// constraints are dropped first, missing ones added kind by kind later.
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/PassSection.h"

namespace dbc {

namespace {

// The compare kind that lets the passes touch a constraint type; types 4 and
// 7 are never held back.
bool Compared(const TCmpObjSetType& set, std::uint8_t type) {
    switch (type) {
        case 0:
            return set.Contains(TCmpObjType::coPrimaryKey);
        case 1:
            return set.Contains(TCmpObjType::coUnique);
        case 2:
            return set.Contains(TCmpObjType::coForeignKey);
        case 3:
        case 5:
        case 6:
            return set.Contains(TCmpObjType::coCheck);
        default:
            return true;
    }
}

void DropConstraints(TCompareContext& comparer) {
    TObjs* target = comparer.TargetObjs();
    // DropDependents looks up foreign keys through this scope's index, so it has to outlive the
    // loop. Without it, each primary or unique key that asks for its dependents would index the
    // whole target again.
    TForeignKeyScope foreignKeys(target);
    const TCmpObjSetType set = comparer.CompareObjects();
    // The loop walks a copy, last to first, so it does not depend on what a drop does to the
    // container.
    const std::vector<TDbObj*> items = target->Constraints().Items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* ctr = dynamic_cast<TCtrData*>(*it);
        if (!ctr || !Compared(set, ctr->ConstraintType))
            continue;
        // The texts include the constraint name, so a renamed constraint counts as changed. One
        // without a counterpart is surplus and goes on to be dropped.
        if (ctr->Counterpart && ctr->Counterpart->CreateSQL() == ctr->CreateSQL())
            continue;
        // A foreign key may already have gone with the key it references.
        if (!ctr->Exists())
            continue;
        if (ctr->Undroppable()) {
            AddWarning(comparer,
                       "constraint " + ctr->CreateSQL() + " has no name to drop it by; it stays");
            continue;
        }
        ctr->DropFromTarget();
    }
}

struct TGroup {
    TCmpObjType gate;
    bool mssqlOnly;
    std::vector<std::uint8_t> types;
    const char* header;
};

// Bit n of typeMask lets type n through: mask 3 takes primary keys and uniques (bits 0 and 1),
// mask 4 only foreign keys.
void CreateConstraints(TCompareContext& comparer, int typeMask) {
    // The order matters: primary and unique keys come before the foreign keys that reference them.
    // Types 5 and 6 stand in two groups each, and the Exists test below passes over those already
    // present when the later group runs.
    const std::vector<TGroup> groups = {
        {TCmpObjType::coCheck, false, {6}, "/* Create check(not null)... */"},
        {TCmpObjType::coCheck, true, {5}, "/* Create Default... */"},
        {TCmpObjType::coPrimaryKey, false, {0}, "/* Create Primary Key... */"},
        {TCmpObjType::coUnique, false, {1}, "/* Create Unique... */"},
        {TCmpObjType::coForeignKey, false, {2}, "/* Create Foreign Key... */"},
        {TCmpObjType::coCheck, false, {3, 6}, "/* Create Check... */"},
        {TCmpObjType::coCheck, false, {5}, "/* Create Default... */"},
    };
    const TCmpObjSetType set = comparer.CompareObjects();
    TStatementSink* exec = comparer.SQLExec();
    const std::vector<TDbObj*> items = comparer.MasterObjs()->Constraints().Items();
    bool defaultsWritten = false;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const TGroup& group = groups[g];
        if (!set.Contains(group.gate))
            continue;
        if (group.mssqlOnly && comparer.TargetObjs()->DatabaseType() != TDatabaseType::dbMSSQL)
            continue;
        bool started = false;
        for (TDbObj* obj : items) {
            auto* ctr = dynamic_cast<TCtrData*>(obj);
            if (!ctr || ctr->Exists())
                continue;
            const std::uint8_t type = ctr->ConstraintType;
            // A type above 7 is refused before the shift. With mask 36 (32 + 4), type 5 passes
            // because 1 << 5 is 32, while type 3 gives 8 and is skipped.
            if (type > 7 || !(typeMask & (1 << type)))
                continue;
            bool inGroup = false;
            for (std::uint8_t t : group.types)
                inGroup = inGroup || t == type;
            if (!inGroup)
                continue;
            // The header waits for the first constraint really written, so an empty group leaves
            // no trace. Foreign keys also get one reconnect ahead of the first.
            if (!started) {
                exec->AddComment(group.header);
                if (type == 2)
                    exec->AddReconnect();
                started = true;
                if (g == groups.size() - 1)
                    defaultsWritten = true;
            }
            ctr->CreateInTarget();
        }
    }
    // Only the last group sets the flag; defaults written by the MSSQL group leave it false.
    if (defaultsWritten)
        exec->AddComment(CRLF);
}

}  // namespace

void RegisterConstraintPasses(TPassRegistry& registry) {
    registry.Add("DropConstraints", [](TCompareContext& c, int) { DropConstraints(c); });
    registry.Add("CreateConstraints",
                 [](TCompareContext& c, int mask) { CreateConstraints(c, mask); });
}

}  // namespace dbc
