#pragma once

#include <string>

#include "schema/model/DbObj.h"

namespace dbc {

class TPassRegistry;

// A PostgreSQL conversion between two encodings through a function.
class TCnvData : public TDbObj {
  public:
    explicit TCnvData(TObjs* objs);
    std::string ClassName() const override { return "TCnvData"; }

    bool IsDefault = false;
    std::string SourceEncoding;
    std::string TargetEncoding;
    std::string FunctionName;

    std::string CreateSQL() const override;
    std::string DropStatement() const override;
    TKindList KindList() const override { return TKindList::Conversions; }
};

// CreateConversions, AlterConversions and DropConversions.
void RegisterConversionPasses(TPassRegistry& registry);

}  // namespace dbc
