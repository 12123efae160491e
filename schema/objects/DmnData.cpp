#include "schema/objects/DmnData.h"

#include "schema/model/DependObj.h"
#include "schema/model/Objs.h"

namespace dbc {

TDmnData::TDmnData(TObjs* objs) : TDbObj(objs), DomainType(std::make_unique<TFldData>(objs)) {
    ObjType = TDbObject::dboDomain;
    DomainType->Owner = this;
}

TDmnData::~TDmnData() = default;

std::string TDmnData::CreateSQL() const {
    // The type has no name, so its CREATE text is its definition. Only the
    // InterBase form is built.
    return "CREATE DOMAIN " + QuoteName(ObjName) + " AS " + DomainType->CreateSQL();
}

std::string TDmnData::DropStatement() const {
    return TDbObj::DropStatement();
}

void TDmnData::DropDependents() {
    TDbObj::DropDependents();
    TObjs* target = Objs ? Objs->TargetObjs() : nullptr;
    for (std::size_t i = 0; i < UseIn.size(); ++i) {
        TDependObj& link = *UseIn[i];
        TDbObj* user = link.DependObj;
        if (!link.Active || !user)
            continue;
        switch (user->ObjType) {
            case TDbObject::dboDomain:
            case TDbObject::dboView:
                user->DropFromTarget();
                link.Active = false;
                break;
            case TDbObject::dboTable:
                if (!link.FieldName.empty() && target)
                    if (TDbObj* field = target->FindTableField(user->ObjName, link.FieldName))
                        field->DropDependents();
                break;
            case TDbObject::dboField:
                user->DropDependents();
                break;
            default:
                break;
        }
    }
}

void TDmnData::CreateDependencies() {
    TDbObj::CreateDependencies();
    for (std::size_t i = 0; i < UseOf.size(); ++i) {
        TDependObj& link = *UseOf[i];
        if (link.Active && link.DependObj && link.DependObj->ObjType == TDbObject::dboDomain) {
            link.DependObj->CreateInTarget();
            link.Active = false;
        }
    }
}

}  // namespace dbc
