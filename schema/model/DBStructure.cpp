#include "schema/model/DBStructure.h"

namespace dbc {

void TCustomDBStructure::Clear() {
    if (objs_)
        objs_->Clear();
    NamePrefix.clear();
}

void TCustomDBStructure::SetDatabaseType(TDatabaseType value) {
    if (objs_)
        objs_->SetDatabaseType(value);
}

TDatabaseType TCustomDBStructure::GetDatabaseType() const {
    return objs_ ? objs_->DatabaseType() : TDatabaseType::dbAbstract;
}

TDBStructure::TDBStructure() {
    objs_ = std::make_unique<TObjs>();
    objs_->DBStructure = this;
}

}  // namespace dbc
