// The compare passes over generators.
#include "schema/model/Objs.h"
#include "schema/objects/GnrData.h"
#include "schema/objects/PassSection.h"

namespace dbc {

namespace {

std::string GeneratorHeader(TCompareContext& comparer, const char* action) {
    switch (comparer.DatabaseType()) {
        case TDatabaseType::dbInterBase:
            return std::string("/* ") + action + " generator... */";
        case TDatabaseType::dbOracle:
        case TDatabaseType::dbPostgreSQL:
            return std::string("/* ") + action + " sequence... */";
        default:
            return {};
    }
}

void CreateGenerators(TCompareContext& comparer) {
    TPassSection section(comparer, GeneratorHeader(comparer, "Create"));
    TStatementSink* exec = comparer.SQLExec();
    for (TDbObj* gen : comparer.MasterObjs()->Generators().Items()) {
        // A generator with a counterpart is left to AlterGenerators, which handles just those.
        if (gen->Counterpart || gen->Exists())
            continue;
        // Begin is reached only when there is a statement to write, while End runs either way.
        section.Begin();
        exec->AddStatement(gen->CreateStatement(), TStatType::stStatement, gen->ObjName,
                           TDbObject::dboGenerator, TDbOperation::odbCreate);
        // The description comes after the CREATE because the generator must be there before it can
        // be described.
        if (comparer.CompareObjects().Contains(TCmpObjType::coDescription) &&
            !gen->GetDescription().empty())
            exec->AddDescription(gen);
    }
    section.End();
}

// Builds one ALTER SEQUENCE from the clauses in which master m differs from target t. With
// increment 5 against 1 and nothing else different, " increment by 5" follows the name.
void AlterSequence(TCompareContext& comparer, TGnrData& m, const TGnrData& t) {
    std::string text = "ALTER SEQUENCE " + m.QuotedFullName();
    // Remembers the length before any clause, so that a bare ALTER SEQUENCE with nothing to change
    // can be recognized below and left out.
    const std::size_t head = text.size();
    if (!m.IncrementBy.empty() && m.IncrementBy != t.IncrementBy)
        text += " increment by " + m.IncrementBy;
    if (!m.MaxValue.empty() && m.MaxValue != t.MaxValue)
        text += " maxvalue " + m.MaxValue;
    if (m.Cycle != t.Cycle)
        text += m.Cycle ? " cycle" : " nocycle";
    if (m.OrderFlag != t.OrderFlag)
        text += m.OrderFlag ? " order" : " noorder";
    if (m.NoCache && !t.NoCache)
        text += " nocache";
    else if (!m.CacheSize.empty() && m.CacheSize != t.CacheSize)
        text += " cache " + m.CacheSize;
    if (text.size() > head)
        comparer.SQLExec()->AddStatement(text, TStatType::stStatement, m.ObjName,
                                         TDbObject::dboGenerator, TDbOperation::odbAlter);
}

void AlterGenerators(TCompareContext& comparer) {
    const TDatabaseType type = comparer.DatabaseType();
    for (TDbObj* obj : comparer.MasterObjs()->Generators().Items()) {
        if (!obj->Counterpart)
            continue;
        auto* m = dynamic_cast<TGnrData*>(obj);
        auto* t = dynamic_cast<TGnrData*>(obj->Counterpart);
        // On other servers this pass compares descriptions alone. A failed cast gives null and
        // skips just this step.
        if (m && t && (type == TDatabaseType::dbOracle || type == TDatabaseType::dbPostgreSQL))
            AlterSequence(comparer, *m, *t);
        // Unlike in CreateGenerators, an empty master description counts too when the target has
        // one.
        if (comparer.CompareObjects().Contains(TCmpObjType::coDescription) &&
            obj->GetDescription() != obj->Counterpart->GetDescription())
            comparer.SQLExec()->AddDescription(obj);
    }
}

// Walks the target's list instead of the master's, since a generator to drop is one that the
// master does not have.
void DropGenerators(TCompareContext& comparer) {
    TPassSection section(comparer, GeneratorHeader(comparer, "Drop"));
    for (TDbObj* gen : comparer.TargetObjs()->Generators().Items()) {
        if (gen->Counterpart || !gen->Exists())
            continue;
        section.Begin();
        gen->DropFromTarget();
    }
    section.End();
}

}  // namespace

// The lambdas adapt the passes to the registry's signature and ignore its int argument.
void RegisterGeneratorPasses(TPassRegistry& registry) {
    registry.Add("CreateGenerators", [](TCompareContext& c, int) { CreateGenerators(c); });
    registry.Add("AlterGenerators", [](TCompareContext& c, int) { AlterGenerators(c); });
    registry.Add("DropGenerators", [](TCompareContext& c, int) { DropGenerators(c); });
}

}  // namespace dbc
