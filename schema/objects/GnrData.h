#pragma once

#include <cstdint>
#include <string>

#include "schema/model/DbObj.h"

namespace dbc {

class TPassRegistry;

// A generator (another server's sequence). For InterBase/Firebird the
// comparison creates and drops generators by name; current values are never
// compared or set.
class TGnrData : public TDbObj {
  public:
    explicit TGnrData(TObjs* objs);
    std::string ClassName() const override { return "TGnrData"; }

    // Fields, in declared order.
    std::string MaxValue;
    std::string CacheSize = "20";
    bool NoCache = false;
    std::int64_t InitialValue = 0;  // SET GENERATOR value read from a script
    std::string MinValue;
    std::string StartWith;
    std::string IncrementBy;  // empty or "1": the default step
    std::string OwnedBy;
    bool NoMinValue = true;
    bool NoMaxValue = true;
    bool OrderFlag = false;
    bool Cycle = false;
    bool Temporary = false;

    void SetMaxValue(const std::string& value);
    void SetCacheSize(const std::string& value);
    void SetNoCache(bool value);
    std::string IdentityOptions() const;

    std::string CreateSQL() const override;
    std::string DropStatement() const override;
    TKindList KindList() const override { return TKindList::Generators; }
};

void RegisterGeneratorPasses(TPassRegistry& registry);

}  // namespace dbc
