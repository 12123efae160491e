/*
 * Writes the statements that bring the target's schemas in line with the master's. Three passes
 * share one walk, ForEachSchema, which leaves out the server's own schemas, and each first asks
 * HasSchemas whether the target's server type has schemas at all. The create and alter passes walk
 * the master's list and the drop pass the target's, with Counterpart telling whether the other
 * side has the schema. The passes rely on Counterpart being set before they run.
 */
#include "schema/objects/SchData.h"

#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/objects/CompareContext.h"

namespace dbc {

TSchData::TSchData(TObjs* objs) : TDbObj(objs) {
    ObjType = TDbObject::dboSchema;
}

// The owner is written for MSSQL alone, and only when it is known and differs from the schema's
// name: schema sales owned by dbo gets AUTHORIZATION dbo, schema dbo owned by dbo gets none.
std::string TSchData::CreateSQL() const {
    std::string text = "CREATE SCHEMA " + QuoteName(ObjName);
    if (GetDatabaseType() == TDatabaseType::dbMSSQL && !GetOwnerName().empty() &&
        GetOwnerName() != ObjName)
        text += " AUTHORIZATION " + QuoteName(GetOwnerName());
    return text;
}

std::string TSchData::DropStatement() const {
    return "DROP SCHEMA " + QuoteName(ObjName);
}

// The names are compared exactly, so on PostgreSQL a schema named "Public" is an ordinary one.
bool TSchData::IsServerSchema() const {
    switch (GetDatabaseType()) {
        case TDatabaseType::dbPostgreSQL:
            return ObjName == "public";
        case TDatabaseType::dbMSSQL:
            return ObjName == GetFallbackName();
        default:
            return false;
    }
}

namespace {

bool HasSchemas(TCompareContext& comparer) {
    switch (comparer.TargetObjs()->DatabaseType()) {
        case TDatabaseType::dbOracle:
        case TDatabaseType::dbMSSQL:
        case TDatabaseType::dbPostgreSQL:
        case TDatabaseType::dbDB2:
            return true;
        default:
            return false;
    }
}

// Entries that are not TSchData are skipped as well, so `action` can take a reference without a
// check.
template <class Action>
void ForEachSchema(TObjList& list, Action action) {
    for (TDbObj* obj : list.Items())
        if (auto* schema = dynamic_cast<TSchData*>(obj); schema && !schema->IsServerSchema())
            action(*schema);
}

void CreateSchemas(TCompareContext& comparer) {
    if (!HasSchemas(comparer))
        return;
    ForEachSchema(comparer.MasterObjs()->Schemas(), [](TSchData& schema) {
        if (!schema.Counterpart || !schema.Exists())
            schema.CreateInTarget();
    });
}

// A schema without a counterpart is left out, and a differing owner by itself writes nothing.
void AlterSchemas(TCompareContext& comparer) {
    if (!HasSchemas(comparer))
        return;
    ForEachSchema(comparer.MasterObjs()->Schemas(), [&comparer](TSchData& schema) {
        if (schema.Counterpart && schema.GetDescription() != schema.Counterpart->GetDescription())
            comparer.SQLExec()->AddDescription(&schema);
    });
}

void DropSchemas(TCompareContext& comparer) {
    if (!HasSchemas(comparer))
        return;
    ForEachSchema(comparer.TargetObjs()->Schemas(), [](TSchData& schema) {
        if (!schema.Counterpart && schema.Exists())
            schema.DropFromTarget();
    });
}

}  // namespace

void RegisterSchemaPasses(TPassRegistry& registry) {
    registry.Add("CreateSchemas", [](TCompareContext& c, int) { CreateSchemas(c); });
    registry.Add("AlterSchemas", [](TCompareContext& c, int) { AlterSchemas(c); });
    registry.Add("DropSchemas", [](TCompareContext& c, int) { DropSchemas(c); });
}

}  // namespace dbc
