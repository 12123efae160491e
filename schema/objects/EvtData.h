#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "schema/model/DbObj.h"

namespace dbc {

class TPassRegistry;
class TEvtData;

// One schedule of a scheduled event (another server's kind).
class TEvtSdlData {
  public:
    explicit TEvtSdlData(TEvtData* event) : Event(event) {}

    TEvtData* Event;  // owning event, used for quoting; not owned
    std::string Name;
    std::string StartTime;
    std::string EndTime;
    std::string StartDate;
    int EveryHours = 0;
    int EveryMinutes = 0;
    int EverySeconds = 0;
    int Spare = 0;           // carried only
    std::uint32_t Days = 0;  // bit n-1: day n; the highest bit: day 0

    std::string ScheduleText() const;
};

// A scheduled event of another server; InterBase/Firebird structures never
// hold one, so its passes write nothing there.
class TEvtData : public TDbObj {
  public:
    explicit TEvtData(TObjs* objs) : TDbObj(objs) { ObjType = TDbObject::dboEvent; }
    std::string ClassName() const override { return "TEvtData"; }

    std::vector<std::unique_ptr<TEvtSdlData>> Schedules;
    std::string Location;
    bool Enabled = false;
    std::string EventType;
    std::string WhereCondition;

    std::string CreateSQL() const override;
    std::string DropStatement() const override { return "DROP EVENT " + QuoteName(ObjName); }
    TKindList KindList() const override { return TKindList::Events; }
};

void RegisterEventPasses(TPassRegistry& registry);

}  // namespace dbc
