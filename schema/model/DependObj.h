#pragma once

#include <string>

#include "schema/model/DbObj.h"

namespace dbc {

// One dependency link. In a UseOf list DependObj is the used object, in a
// UseIn list the user. Links are created in pairs by the container. A link
// is no schema object of its own: a large schema holds hundreds of
// thousands of them, so it carries only what names and places it.
class TDependObj {
  public:
    TDependObj() = default;

    std::string ClassName() const { return "TDependObj"; }
    std::string DisplayName() const;
    // The linked object's name: read from the object, since a large schema's
    // links would otherwise hold a copy of every name many times over.
    const std::string& LinkedName() const;

    // Largest members first: no padding between them (a link is 56 bytes).
    std::string FieldName;
    TDbObj* DependObj = nullptr;  // not owned
    int SourceLine = 0;
    int SourcePosition = 0;
    TDbObject ObjType = TDbObject::dboDepend;  // the linked object's kind
    bool Active = true;
};

}  // namespace dbc
