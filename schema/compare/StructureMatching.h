#pragma once

#include <array>

#include "schema/model/DbObj.h"

namespace dbc {

class TObjs;

// The 21 kind lists in the order matching and marking visit them.
const std::array<TDbObj::TKindList, 21>& MatchOrder();

// Links each object of `a` with the object of the same key in `b` (both
// ways), tables' fields and views' columns too, then the other way round.
// Objects without a match keep their counterpart.
void MatchContainers(TObjs& master, TObjs& target);

// For InterBase/Firebird pairs: a view source ending in WITH CHECK OPTION
// whose case alone differs from the master's takes the master's ending, as
// the server itself does not keep that case apart.
void NormaliseViewEndings(TObjs& master, TObjs& target);

// Master objects (and master table fields) are marked existing when matched
// and not existing otherwise; every target object is marked existing.
void MarkExistingObjects(TObjs& master, TObjs& target);

}  // namespace dbc
