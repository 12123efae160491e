/*
 * Reads a dependency link's names from the linked object at each call; without one, LinkedName
 * refers to a shared empty string.
 */
#include "schema/model/DependObj.h"

namespace dbc {

const std::string& TDependObj::LinkedName() const {
    static const std::string none;
    return DependObj ? DependObj->ObjName : none;
}

std::string TDependObj::DisplayName() const {
    if (!FieldName.empty())
        return LinkedName() + " (field: " + FieldName + ")";
    return DependObj ? DependObj->DisplayName() : std::string();
}

}  // namespace dbc
