#pragma once

#include <string>

#include "schema/model/DbObj.h"

namespace dbc {

class TPassRegistry;

// A stand-alone default object of MSSQL and ASE. Never built for
// InterBase/Firebird; its passes then find empty lists.
class TDefData : public TDbObj {
  public:
    explicit TDefData(TObjs* objs);
    std::string ClassName() const override { return "TDefData"; }

    std::string DefaultText;  // the default value expression

    std::string CreateSQL() const override;
    std::string CreateStatement() override { return CreateSQL(); }
    TKindList KindList() const override { return TKindList::Defaults; }
};

// CreateDefaults, AlterDefaults and DropDefaults.
void RegisterDefaultPasses(TPassRegistry& registry);

}  // namespace dbc
