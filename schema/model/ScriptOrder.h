#pragma once

#include <unordered_set>
#include <vector>

#include "schema/model/DbObj.h"

namespace dbc {

// The object a dependency link of `obj` names: a field or parameter stands
// for the object that owns it.
TDbObj* UsedObject(const TDependObj* link);

// `items` reordered so that each comes after the items of the list it uses,
// otherwise in list order. An item met again while its own uses are being
// placed closes a cycle (an item using itself too): it is added to
// `cycleBreaks`, since it can only be created empty first.
std::vector<TDbObj*> UsedFirst(const std::vector<TDbObj*>& items,
                               std::unordered_set<TDbObj*>* cycleBreaks = nullptr);

}  // namespace dbc
