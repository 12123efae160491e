#pragma once

#include <string>

#include "schema/model/DbObj.h"

namespace dbc {

// One dependency link. In a UseOf list DependObj is the used object, in a
// UseIn list the user. Links are created in pairs by the container.
class TDependObj : public TDbObj {
  public:
    explicit TDependObj(TObjs* objs) : TDbObj(objs) { ObjType = TDbObject::dboDepend; }

    std::string ClassName() const override { return "TDependObj"; }
    std::string DisplayName() const override;

    std::string FieldName;
    TDbObj* DependObj = nullptr;  // not owned
    bool Active = true;
    int SourceLine = 0;
    int SourcePosition = 0;
};

}  // namespace dbc
