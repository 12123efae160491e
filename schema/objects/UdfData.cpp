// An external function's DECLARE text and its part in the create and drop
// recursion. The compare passes are in UdfPasses.cpp.
#include "schema/objects/UdfData.h"

#include "schema/model/DependObj.h"
#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

TUdfData::TUdfData(TObjs* objs) : TDbObj(objs), ReturnValue(std::make_unique<TFldData>(objs)) {
    ObjType = TDbObject::dboFunction;
    ReturnValue->Owner = this;
}

TUdfData::~TUdfData() = default;

TFldData* TUdfData::AddParam() {
    Params.push_back(std::make_unique<TFldData>(Objs));
    TFldData* param = Params.back().get();
    param->Owner = this;
    param->Ordinal = static_cast<int>(Params.size());
    return param;
}

std::string TUdfData::CreateSQL() const {
    std::string text = "DECLARE EXTERNAL FUNCTION " + QuoteName(ObjName) + CRLF;
    if (!Params.empty()) {
        for (std::size_t i = 0; i < Params.size(); ++i)
            text += (i ? ", " : "") + Params[i]->CreateSQL();
        text += CRLF;
    }
    text += "RETURNS " + ReturnValue->CreateSQL();
    if (FreeIt)
        text += " FREE_IT";
    text += CRLF;
    text += "ENTRY_POINT " + SingleQuoted(EntryPoint) + " MODULE_NAME " + SingleQuoted(ModuleName);
    return text;
}

// Views over columns that call the function and computed fields that call it
// go before the function does.
void TUdfData::DropDependents() {
    TDbObj::DropDependents();
    TObjs* target = Objs ? Objs->TargetObjs() : nullptr;
    for (std::size_t i = 0; i < UseIn.size(); ++i) {
        TDependObj& link = *UseIn[i];
        TDbObj* user = link.DependObj;
        if (!user)
            continue;
        if (user->ObjType == TDbObject::dboField) {
            if (TDbObj* view = target ? target->FindView(user->OwnerTableName()) : nullptr) {
                view->DropFromTarget();
                link.Active = false;
            }
            if (user->IsComputedField() && user->Exists()) {
                user->DropFromTarget();
                link.Active = false;
            }
        } else if (user->ObjType == TDbObject::dboTable && !link.FieldName.empty()) {
            TDbObj* field =
                target ? target->FindTableField(user->ObjName, link.FieldName) : nullptr;
            if (field && field->IsComputedField() && field->Exists()) {
                field->DropFromTarget();
                link.Active = false;
            }
        }
    }
}

// What the master still holds of the users dropped with the function comes
// back once the function is gone.
void TUdfData::AfterDrop() {
    TDbObj::AfterDrop();
    TObjs* master = Objs ? Objs->MasterObjs() : nullptr;
    if (!master)
        return;
    for (std::size_t i = 0; i < UseIn.size(); ++i) {
        TDbObj* user = UseIn[i]->DependObj;
        if (!user || user->ObjType != TDbObject::dboField)
            continue;
        if (TDbObj* view = master->FindView(user->OwnerTableName()); view && !view->Exists())
            view->CreateInTarget();
        if (user->IsComputedField())
            if (TDbObj* field = master->FindTableField(user->OwnerTableName(), user->ObjName);
                field && !field->Exists())
                field->CreateInTarget();
    }
}

}  // namespace dbc
