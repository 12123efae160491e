// The links added once every file of a script is read.
#include "schema/model/DependObj.h"
#include "schema/model/Objs.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/GntData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/TblData.h"
#include "schema/parse/IbParser.h"

namespace dbc {

void TIbParser::LinkDependencies() {
    if (!Objs) {
        TCustomSQLParser::LinkDependencies();
        return;
    }
    // A grant whose grantee kind was not written takes the kind of the
    // object of that name.
    for (TDbObj* obj : Objs->Grants().Items()) {
        auto* grant = dynamic_cast<TGntData*>(obj);
        if (!grant || grant->GrantCategory != TCmpObjType::coGrant)
            continue;
        if (Objs->FindRole(grant->Grantee))
            grant->GrantCategory = TCmpObjType::coRoleGrant;
        else if (Objs->FindTable(grant->Grantee) || Objs->FindView(grant->Grantee) ||
                 Objs->FindProcedure(grant->Grantee) || Objs->FindTrigger(grant->Grantee))
            grant->GrantCategory = TCmpObjType::coObjGrant;
        else
            grant->GrantCategory = TCmpObjType::coUserGrant;
    }
    RemoveConstraintIndices();
    TCustomSQLParser::LinkDependencies();
    // Fields on a domain depend on it, and so do the views that use such a
    // field (a link to the field, or to the table under the field's name).
    for (TDbObj* obj : Objs->Domains().Items()) {
        for (TDbObj* tableObj : Objs->Tables().Items()) {
            auto* table = static_cast<TTblData*>(tableObj);
            for (const auto& field : table->Fields()) {
                if (field->DataType != dtDomain || field->DomainName != obj->ObjName)
                    continue;
                AddDependency(field.get(), obj, {});
                for (TDbObj* view : Objs->Views().Items())
                    for (const auto& link : view->UseOf)
                        if (link->DependObj == field.get() ||
                            (link->DependObj == table && link->FieldName == field->ObjName)) {
                            AddDependency(view, obj, field->ObjName);
                            break;
                        }
            }
        }
    }
}

// A key makes its own index: one of the same name, table and columns written
// beside it would be created twice.
void TIbParser::RemoveConstraintIndices() {
    TObjList& indices = Objs->Indices();
    const std::vector<TDbObj*> walk = indices.Items();
    for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
        auto* index = dynamic_cast<TIdxData*>(*it);
        if (!index)
            continue;
        for (TDbObj* obj : Objs->Constraints().Items()) {
            auto* c = static_cast<TCtrData*>(obj);
            if (c->ConstraintType > 2 || c->ObjName != index->ObjName ||
                c->TableName != index->TableName || c->FieldListText() != index->SegmentListText())
                continue;
            DoLog("Remove index: " + index->CreateSQL() + "\r\n" +
                  "for constraint: " + c->CreateSQL());
            indices.Take(index);
            break;
        }
    }
}

}  // namespace dbc
