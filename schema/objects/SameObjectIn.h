#pragma once

#include "schema/model/DbObj.h"
#include "schema/model/Objs.h"

namespace dbc {

// The object of `obj`'s kind in `objs` that stands for it: found by its
// name, or, where the server keys objects by schema or signature, by its
// key.
inline TDbObj* SameObjectIn(TObjs* objs, const TDbObj& obj) {
    if (!objs)
        return nullptr;
    const TObjList& list = objs->List(obj.KindList());
    if (TDbObj* found = list.Find(obj.ObjName))
        return found;
    return list.Find(obj.KeyName());
}

}  // namespace dbc
