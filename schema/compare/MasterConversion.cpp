/*
 * Looks up how a master is converted to a given server type and supplies the steps that the
 * conversion routines share. A routine can rename objects, rewrite column types and defaults in
 * place, and then call SetTypeAndRekey, because the other helpers change names without touching
 * the list keys. The helpers work directly on the master's objects and hand out plain pointers
 * that the structure goes on owning.
 */
#include "schema/compare/MasterConversion.h"

#include "schema/compare/StructureMatching.h"
#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/TblData.h"

namespace dbc {

namespace {

using C = TCmpObjType;
using D = TDatabaseType;

// One row per target type, each with its log line, the kinds left out of the comparison afterwards
// and the routine. A type without a row, such as dbOracle, cannot be converted to. The sets differ
// by target: the MySQL row removes domains and generators, the InterBase row keeps both.
const TMasterConversion kConversions[] = {
    {D::dbInterBase,
     "Convert master-database to IB/FB-database...",
     {C::coFunction, C::coView, C::coProcedure, C::coTrigger, C::coGrant, C::coDefault,
      C::coCtrDefault},
     &ConvertToInterBase},
    {D::dbMySQL,
     "Convert master-database to MySQL-database...",
     {C::coDomain, C::coFunction, C::coGenerator, C::coException, C::coView, C::coProcedure,
      C::coTrigger, C::coRole, C::coGrant},
     &ConvertToMySQL},
    {D::dbMSSQL,
     "Convert master-database to MSSQL-database...",
     {C::coFunction, C::coGenerator, C::coException, C::coProcedure, C::coTrigger, C::coGrant,
      C::coRoleGrant, C::coUserGrant, C::coObjGrant},
     &ConvertToMSSQL},
    {D::dbSybaseASA,
     "Convert master-database to Sybase-database...",
     {C::coFunction, C::coGenerator, C::coException, C::coView, C::coProcedure, C::coTrigger,
      C::coGrant},
     &ConvertToASA},
    {D::dbPostgreSQL,
     "Convert master-database to PostgreSQL-database...",
     {C::coFunction, C::coGenerator, C::coException, C::coView, C::coProcedure, C::coTrigger,
      C::coRole, C::coGrant, C::coRoleGrant, C::coUserGrant, C::coObjGrant},
     &ConvertToPostgreSQL},
};

void RenameAll(std::vector<std::string>& names, const conversion::TNameMap& rename) {
    for (std::string& name : names)
        name = rename(name);
}

}  // namespace

// The result points into the constant table, so it stays valid and must not be freed.
const TMasterConversion* FindMasterConversion(TDatabaseType target) {
    for (const TMasterConversion& conversion : kConversions)
        if (conversion.Target == target)
            return &conversion;
    return nullptr;
}

namespace conversion {

// Objects of another class are left out, so the result can be shorter than the list. The order of
// the list is kept.
std::vector<TTblData*> Tables(TObjs& master) {
    std::vector<TTblData*> tables;
    for (TDbObj* obj : master.Tables().Items())
        if (auto* table = dynamic_cast<TTblData*>(obj))
            tables.push_back(table);
    return tables;
}

std::vector<TCtrData*> Constraints(TObjs& master) {
    std::vector<TCtrData*> constraints;
    for (TDbObj* obj : master.Constraints().Items())
        if (auto* c = dynamic_cast<TCtrData*>(obj))
            constraints.push_back(c);
    return constraints;
}

// `rename` must give the same result for the same name, since an object and the references to it
// are renamed in separate calls. The lists still hold their old keys afterwards, until
// SetTypeAndRekey renews them.
void RenameObjects(TObjs& master, const TNameMap& rename, bool allNames) {
    using K = TDbObj::TKindList;
    for (K kind : MatchOrder()) {
        const bool renamed =
            allNames || kind == K::Domains || kind == K::Tables || kind == K::Constraints;
        for (TDbObj* obj : master.List(kind).Items()) {
            if (renamed)
                obj->ObjName = rename(obj->ObjName);
            // Parts keep their names unless `allNames` is set, and the column references below
            // follow the same flag so that both stay in step.
            if (allNames)
                for (TDbObj* part : obj->Parts())
                    part->ObjName = rename(part->ObjName);
        }
    }
    for (TTblData* table : Tables(master))
        for (const auto& field : table->Fields()) {
            field->TableName = rename(field->TableName);
            // An empty name means that the column uses no domain; mapping it could invent one.
            if (!field->DomainName.empty())
                field->DomainName = rename(field->DomainName);
        }
    for (TCtrData* c : Constraints(master)) {
        c->TableName = rename(c->TableName);
        if (!c->RefTableName.empty())
            c->RefTableName = rename(c->RefTableName);
        // With a rename to lower case and `allNames` off, a key on ORDERS(ID) moves to table
        // "orders" but keeps column "ID", just as the column itself does.
        if (allNames) {
            RenameAll(c->Fields, rename);
            RenameAll(c->RefFields, rename);
        }
    }
    for (TDbObj* obj : master.Indices().Items()) {
        auto* index = dynamic_cast<TIdxData*>(obj);
        if (!index)
            continue;
        index->TableName = rename(index->TableName);
        if (allNames)
            for (const auto& segment : index->Segments)
                segment->ObjName = rename(segment->ObjName);
    }
}

// The visitor gets the object itself and may change it in place. A domain without a type is passed
// over.
void ForEachColumnType(TObjs& master, const std::function<void(TFldData&)>& visit) {
    for (TTblData* table : Tables(master))
        for (const auto& field : table->Fields())
            visit(*field);
    for (TDbObj* obj : master.Domains().Items())
        if (auto* domain = dynamic_cast<TDmnData*>(obj); domain && domain->DomainType)
            visit(*domain->DomainType);
}

// The type is set first because KeyName follows the rules of the type; the other order would store
// keys in the old form.
void SetTypeAndRekey(TObjs& master, TDatabaseType type) {
    master.SetDatabaseType(type);
    for (TDbObj::TKindList kind : MatchOrder())
        master.List(kind).Rekey([](const TDbObj& obj) { return obj.KeyName(); });
}

// Each turn strips one pair: "((0))" has its last ")" at index 4, which is size - 1, and becomes
// "(0)", then "0". "()" ends as an empty text.
std::string WithoutEnclosingParentheses(const std::string& text) {
    std::string value = TrimText(text);
    while (value.size() >= 2 && value.front() == '(' && value.back() == ')') {
        // Only when the first parenthesis closes at the very end: "(a)+(b)"
        // stays as it is; quoted text does not count.
        int depth = 0;
        // In "(')')" the quoted parenthesis is ignored, so the first one closes at index 4 and the
        // result is "')'".
        bool quoted = false;
        // Zero stands for "not found": index 0 holds the opening parenthesis, so no closing one
        // can be there. An unbalanced "((a)" leaves it at 0 and is returned unchanged.
        std::size_t close = 0;
        for (std::size_t i = 0; i < value.size() && !close; ++i) {
            if (value[i] == '\'')
                quoted = !quoted;
            else if (!quoted && value[i] == '(')
                ++depth;
            else if (!quoted && value[i] == ')' && --depth == 0)
                close = i;
        }
        if (close != value.size() - 1)
            break;
        // Trimming again lets "( (0) )" lose its inner pair on the next turn.
        value = TrimText(value.substr(1, value.size() - 2));
    }
    return value;
}

// Both steps belong together: a clause left behind would still carry the old server's wording
// beside the new value.
void SetDefault(TFldData& field, const std::string& value) {
    field.DefaultValue = value;
    field.ClearDefaultClause();
}

}  // namespace conversion

}  // namespace dbc
