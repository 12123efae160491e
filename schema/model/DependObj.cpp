#include "schema/model/DependObj.h"

namespace dbc {

std::string TDependObj::DisplayName() const {
    if (!FieldName.empty())
        return ObjName + " (field: " + FieldName + ")";
    return DependObj ? DependObj->DisplayName() : ObjName;
}

}  // namespace dbc
