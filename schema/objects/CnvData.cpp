/*
 * Scripts the CREATE and DROP statements of a PostgreSQL conversion and registers its compare
 * passes through the shared matched-kind registration.
 */
#include "schema/objects/CnvData.h"

#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CompareContext.h"
#include "schema/objects/OtherKindPasses.h"

namespace dbc {

TCnvData::TCnvData(TObjs* objs) : TDbObj(objs) {
    ObjType = TDbObject::dboConversion;
}

// The encodings go in as PostgreSQL string literals, the conversion and its function as quoted
// identifiers, both qualified with this object's schema. DEFAULT appears only when IsDefault is
// set.
std::string TCnvData::CreateSQL() const {
    const TDatabaseType pg = TDatabaseType::dbPostgreSQL;
    return std::string("CREATE ") + (IsDefault ? "DEFAULT " : "") + "CONVERSION " +
           QuotedQualifiedName(*this, GetSchemaName(), ObjName) + " FOR " +
           QuotedLiteral(SourceEncoding, pg) + " TO " + QuotedLiteral(TargetEncoding, pg) +
           " FROM " + QuotedQualifiedName(*this, GetSchemaName(), FunctionName);
}

std::string TCnvData::DropStatement() const {
    return "DROP CONVERSION " + QuotedQualifiedName(*this, GetSchemaName(), ObjName);
}

void RegisterConversionPasses(TPassRegistry& registry) {
    RegisterMatchedKindPasses(registry, "Conversions", TDbObj::TKindList::Conversions);
}

}  // namespace dbc
