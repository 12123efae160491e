/*
 * Reads table, view and database triggers in name order and hands each one to AddReadObject. The
 * numeric trigger type decides how an object is filled: the simple types give a time and an event,
 * the database range gives an event name. The list and the count share one FROM part, so the
 * progress total matches the rows of the loop.
 */
#include "schema/extract/IBDBExtract.h"
#include "schema/objects/TrgData.h"

namespace dbc {

// The system flag tested is the relation's: triggers of user tables and
// database triggers are read, those behind check constraints are not.
std::vector<std::string> TIBDBExtract::TriggersQueryLines() const {
    std::vector<std::string> lines = {
        " select T.RDB$TRIGGER_NAME, T.RDB$RELATION_NAME, T.RDB$TRIGGER_SOURCE, T.RDB$DESCRIPTION,",
        " T.RDB$TRIGGER_TYPE, T.RDB$TRIGGER_BLR, T.RDB$TRIGGER_SEQUENCE, T.RDB$TRIGGER_INACTIVE,",
        " T.RDB$SYSTEM_FLAG "};
    // A short body comes with the row on Firebird 3 (see procedures).
    if (HasPackageName)
        lines.push_back(ShortTextColumn("T.RDB$TRIGGER_SOURCE", "SHORT_SOURCE"));
    AppendLines(lines, TriggersFromLines());
    lines.push_back(" order by T.rdb$trigger_name ");
    return lines;
}

// The left join keeps database triggers, which have no relation: R is then all null and passes the
// null test. The last condition drops a view's CHECK_ triggers that have no source text.
std::vector<std::string> TIBDBExtract::TriggersFromLines() const {
    std::vector<std::string> lines = {
        " from rdb$triggers T ",
        " left join rdb$relations R on R.rdb$relation_name = T.rdb$relation_name",
        " where (R.rdb$system_flag <> 1 or R.rdb$system_flag is Null) ",
        " and NOT EXISTS (SELECT * FROM RDB$CHECK_CONSTRAINTS CHK WHERE ",
        " T.RDB$TRIGGER_NAME = CHK.RDB$TRIGGER_NAME) ",
        " and not (R.rdb$view_blr is not null",
        " and T.rdb$trigger_name like 'CHECK_%' ",
        " and T.rdb$trigger_source is null)"};
    if (IgnoreIBEObjects())
        lines.push_back(" and T.rdb$trigger_name not like 'IBE$%' ");
    return lines;
}

std::vector<std::string> TIBDBExtract::TriggersCountQueryLines() const {
    return CountQueryOver(TriggersFromLines());
}

void TIBDBExtract::ExtractTriggers() {
    LogLine("Extracting triggers...");
    const int count = AnnounceStepCount("Triggers", TriggersCountQueryLines());
    OpenQuery(TriggersQueryLines());
    TDBCQuery& q = *query_;
    for (int row = 1; !q.Eof(); q.Next(), ++row) {
        auto trg = std::make_unique<TTrgData>(Objs());
        trg->SetObjName(FieldName(q, "RDB$TRIGGER_NAME"));
        trg->SetTableName(FieldName(q, "RDB$RELATION_NAME"));
        trg->Position = FieldInt(q, "RDB$TRIGGER_SEQUENCE");
        trg->Source = SourceText(ShortOrWholeText(q, "RDB$TRIGGER_SOURCE", "SHORT_SOURCE"));
        trg->ReadSource = trg->Source;
        // The column stores inactivity, so the test is reversed: 0 means active.
        trg->Active = FieldInt(q, "RDB$TRIGGER_INACTIVE") == 0;
        trg->SetDescription(FieldText(q, "RDB$DESCRIPTION"));
        trg->TriggerType = FieldOf(q, "RDB$TRIGGER_TYPE").AsInt64();
        // Database triggers start at 8192 and have no relation, so DATABASE replaces the name set
        // above. The offset picks the event: 8194 - 8192 = 2 gives TRANSACTION START.
        if (trg->TriggerType > 8191) {
            trg->SetTableName("DATABASE");
            static const char* const events[] = {"CONNECT", "DISCONNECT", "TRANSACTION START",
                                                 "TRANSACTION COMMIT", "TRANSACTION ROLLBACK"};
            if (trg->TriggerType >= 8192 && trg->TriggerType <= 8196)
                trg->DatabaseEvent = events[trg->TriggerType - 8192];
        }
        // Multi-event types keep only their type, which the trigger's text
        // decodes.
        if (trg->TriggerType >= 1 && trg->TriggerType <= 6) {
            const int t = static_cast<int>(trg->TriggerType);
            // Odd types fire before the change (1), even ones after it (2). The event is 2 for
            // insert, 4 for update and 8 for delete: type 3 gives 1 and 4, before update; type 6
            // gives 2 and 8, after delete.
            trg->TriggerTime = t % 2 == 1 ? 1 : 2;
            trg->TriggerEvents = static_cast<std::uint8_t>(t <= 2 ? 2 : t <= 4 ? 4 : 8);
        }
        std::unique_ptr<TDbObj> obj = std::move(trg);
        // Announced while obj still holds the trigger; AddReadObject gets the pointer by
        // reference.
        AnnounceObject(count, row, obj->ObjName);
        AddReadObject(obj, TDbObject::dboTrigger, "---" + obj->ObjName);
        if (StopAfterObject())
            break;
    }
    CloseQuery();
}

}  // namespace dbc
