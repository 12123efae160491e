/*
 * Builds the CREATE EVENT text of a scheduled event from its schedules, handler and state, and
 * runs the create, alter and drop passes that compare events between master and target. The alter
 * pass works on whole texts: it compares the two CreateSQL() results, so apart from the
 * description, which is compared on its own, anything that method leaves out is not seen as a
 * change. CreateSQL() in turn takes one ScheduleText() for each schedule.
 */
#include "schema/objects/EvtData.h"

#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/PassSection.h"

namespace dbc {

std::string TEvtSdlData::ScheduleText() const {
    std::string text = "SCHEDULE";
    if (!Name.empty())
        text += " " + (Event ? Event->QuoteName(Name) : Name);
    // An end time is written just together with a start time, as BETWEEN; on its own it adds
    // nothing.
    if (!StartTime.empty() && !EndTime.empty())
        text += " BETWEEN " + SingleQuoted(StartTime) + " AND " + SingleQuoted(EndTime);
    else if (!StartTime.empty())
        text += " START TIME " + SingleQuoted(StartTime);
    // One unit is written, the largest that is set: with EveryHours 2 and EveryMinutes 30 the text
    // is EVERY 2 HOURS.
    if (EveryHours)
        text += " EVERY " + std::to_string(EveryHours) + " HOURS";
    else if (EveryMinutes)
        text += " EVERY " + std::to_string(EveryMinutes) + " MINUTES";
    else if (EverySeconds)
        text += " EVERY " + std::to_string(EverySeconds) + " SECONDS";
    // The days are a bit mask whose highest bit starts the list with day 0. With bits 0, 2 and 31
    // set the text is ON(0, 1, 3); with no bit set the clause is left out.
    if (Days != 0) {
        std::string list = (Days & 0x80000000u) ? "0" : "";
        for (int day = 1; day <= 31; ++day)
            if (Days & (1u << (day - 1)))
                list += (list.empty() ? "" : ", ") + std::to_string(day);
        text += " ON(" + list + ")";
    }
    if (!StartDate.empty())
        text += " START DATE " + SingleQuoted(StartDate);
    return text;
}

std::string TEvtData::CreateSQL() const {
    std::string text = "CREATE EVENT " + QuoteName(ObjName);
    if (!EventType.empty())
        text += CRLF + std::string(" TYPE ") + EventType;
    if (!WhereCondition.empty())
        text += CRLF + std::string(" WHERE ") + WhereCondition;
    for (std::size_t i = 0; i < Schedules.size(); ++i)
        text += (i ? "," + std::string(CRLF) + " " : std::string(CRLF) + " ") +
                Schedules[i]->ScheduleText();
    text += CRLF + std::string(" ") + (Enabled ? "ENABLE" : "DISABLE");
    if (!Location.empty())
        text += " AT " + Location;
    if (!Source.empty())
        text += CRLF + std::string("HANDLER") + CRLF + Source;
    return text;
}

namespace {

void CreateEvents(TCompareContext& comparer) {
    TPassSection section(comparer, "/* Create event... */");
    for (TDbObj* event : comparer.MasterObjs()->Events().Items()) {
        if (event->Counterpart && event->Exists())
            continue;
        section.Begin();
        event->CreateInTarget();
        if (Describes(comparer) && !event->GetDescription().empty())
            comparer.SQLExec()->AddDescription(event);
    }
    section.End();
}

void AlterEvents(TCompareContext& comparer) {
    TPassSection section(comparer, "/* Alter event... */");
    for (TDbObj* event : comparer.MasterObjs()->Events().Items()) {
        TDbObj* other = event->Counterpart;
        if (!other)
            continue;
        // A changed event is not altered in place but dropped and made again. The drop goes first,
        // because the CREATE would otherwise meet the old event.
        if (event->CreateSQL() != other->CreateSQL()) {
            section.Begin();
            other->DropFromTarget();
            event->CreateInTarget();
        }
        if (Describes(comparer) && event->GetDescription() != other->GetDescription())
            comparer.SQLExec()->AddDescription(event);
    }
    section.End();
}

void DropEvents(TCompareContext& comparer) {
    TPassSection section(comparer, "/* Drop event... */");
    for (TDbObj* event : comparer.TargetObjs()->Events().Items()) {
        if (event->Counterpart || !event->Exists())
            continue;
        section.Begin();
        event->DropFromTarget();
    }
    section.End();
}

}  // namespace

void RegisterEventPasses(TPassRegistry& registry) {
    registry.Add("CreateEvents", [](TCompareContext& c, int) { CreateEvents(c); });
    registry.Add("AlterEvents", [](TCompareContext& c, int) { AlterEvents(c); });
    registry.Add("DropEvents", [](TCompareContext& c, int) { DropEvents(c); });
}

}  // namespace dbc
