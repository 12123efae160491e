#pragma once

#include <string>

#include "schema/model/DbObj.h"

namespace dbc {

class TPassRegistry;

// An exception: a named error message that procedures and triggers raise.
class TExcData : public TDbObj {
  public:
    explicit TExcData(TObjs* objs) : TDbObj(objs) { ObjType = TDbObject::dboException; }
    std::string ClassName() const override { return "TExcData"; }

    std::string Message;
    int Number = 0;  // carried only

    std::string CreateSQL() const override;
    std::string AlterStatement() const override;
    TKindList KindList() const override { return TKindList::Exceptions; }
};

void RegisterExceptionPasses(TPassRegistry& registry);

}  // namespace dbc
