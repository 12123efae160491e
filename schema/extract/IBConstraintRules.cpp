#include "schema/extract/IBDBExtract.h"
#include "schema/model/Objs.h"
#include "schema/objects/CtrData.h"

namespace dbc {

// An unnamed constraint of the database and one of the script are matched
// by their other properties, and scripted without a CONSTRAINT clause.
void TIBDBExtract::SetConstraintName(TCtrData& ctr, const std::string& name) {
    if (name.starts_with("INTEG_")) {
        ctr.SetFallbackName(name);
        ctr.ObjName.clear();
    } else {
        ctr.SetObjName(name);
    }
}

void TIBDBExtract::SetConstraintIndex(TCtrData& ctr, const std::string& indexName, int indexType) {
    if (indexName.starts_with("RDB$"))
        return;
    if (indexName == ctr.ObjName && indexType == 0)
        return;
    ctr.IndexName = indexName;
    if (indexType != 0)
        ctr.IndexDescending = true;
}

bool TIBDBExtract::AddConstraint(std::unique_ptr<TDbObj>& obj, TDbObject kind,
                                 const std::string& logLine) {
    const auto& ctr = static_cast<const TCtrData&>(*obj);
    const bool named = !ctr.ObjName.empty();
    const std::string name = named ? ctr.ObjName : ctr.TableName;
    return AddReadObject(obj, name, named ? kind : TDbObject::dboTable, logLine);
}

// Only a listed object is linked: a rejected one leaves no link behind.
void TIBDBExtract::LinkToTable(TDbObj* user, const std::string& table,
                               const std::vector<std::string>& fields) {
    TObjs* objs = Objs();
    TDbObj* tbl = objs->FindTable(table);
    if (!tbl)
        return;
    objs->LinkDependency(user, tbl, {}, 0, 0);
    for (const std::string& field : fields)
        objs->LinkDependency(user, tbl, field, 0, 0);
}

}  // namespace dbc
