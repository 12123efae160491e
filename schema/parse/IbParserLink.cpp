// The links added once every file of a script is read.
#include "schema/model/DependObj.h"
#include "schema/model/Objs.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/GntData.h"
#include "schema/objects/TblData.h"
#include "schema/parse/IbParser.h"

namespace dbc {

void TIbParser::LinkDependencies() {
    if (!Objs) {
        // REFERENCES t without columns: the columns of t's primary key.
        for (TDbObj* obj : Objs->Constraints().Items()) {
            auto* c = static_cast<TCtrData*>(obj);
            if (c->ConstraintType != 2 || !c->RefFields.empty())
                continue;
            if (const TCtrData* key = FindPrimaryKey(c->RefTableName))
                c->RefFields = key->Fields;
            else if (StructureErrors)
                Error("Foreign key " + NameText(c->ObjName) + " references " +
                      NameText(c->RefTableName) + ", which has no primary key");
        }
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

}  // namespace dbc
