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
    void SetObjName(const std::string& value) { ObjName = value; }

    // Largest members first: no padding between them (a link is 88 bytes).
    std::string ObjName;  // the linked object's name
    std::string FieldName;
    TDbObj* DependObj = nullptr;  // not owned
    int SourceLine = 0;
    int SourcePosition = 0;
    TDbObject ObjType = TDbObject::dboDepend;  // the linked object's kind
    bool Active = true;
};

}  // namespace dbc
