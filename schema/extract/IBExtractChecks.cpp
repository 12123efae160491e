/*
 * Reads check constraints by way of the triggers that enforce them. ExtractChecks runs the query
 * on the shared main query, turns each row into a constraint holding its table, condition and
 * name, and adds it to the container directly, without the name filter that AddReadObject asks.
 */
#include "schema/extract/IBDBExtract.h"
#include "schema/model/Objs.h"
#include "schema/model/SqlComments.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CtrData.h"

namespace dbc {

// Each check is met once, through its before-insert trigger.
std::vector<std::string> TIBDBExtract::ChecksQueryLines() const {
    std::vector<std::string> lines = {"select C.Rdb$Constraint_Name, C.Rdb$Trigger_Name, ",
                                      "T.Rdb$Trigger_Source, T.Rdb$Relation_Name ",
                                      "from Rdb$Check_Constraints C, ",
                                      "Rdb$Triggers T ",
                                      "where T.Rdb$Trigger_Name = C.Rdb$Trigger_Name ",
                                      "and T.Rdb$Trigger_Type = 1 ",
                                      "and T.Rdb$Trigger_Name like 'CHECK_%' "};
    // Both names are tested, so an ordinary constraint on an IBE$ table is left out as well.
    if (IgnoreIBEObjects()) {
        lines.push_back(" and C.rdb$constraint_name not like 'IBE$%' ");
        lines.push_back(" and T.rdb$Relation_name not like 'IBE$%' ");
    }
    lines.push_back("Order by C.Rdb$Constraint_Name ");
    return lines;
}

// No test of the step's own: the container's still applies.
void TIBDBExtract::ExtractChecks() {
    LogLine("Extracting check constraints...");
    OpenQuery(ChecksQueryLines());
    TDBCQuery& q = *query_;
    for (; !q.Eof(); q.Next()) {
        auto ctr = std::make_unique<TCtrData>(Objs());
        ctr->SetConstraintType(3);
        ctr->SetTableName(FieldName(q, "RDB$RELATION_NAME"));
        // The server files the comments around the clause with it.
        const std::string source = WithoutOuterComments(FieldText(q, "RDB$TRIGGER_SOURCE"));
        // Drops the five letters of the leading CHECK: "CHECK (A > 0)" becomes "(A > 0)" once
        // SourceText has trimmed it. A source of five characters or fewer gives an empty
        // condition.
        ctr->Source = SourceText(source.size() > 5 ? source.substr(5) : std::string());
        SetConstraintName(*ctr, FieldName(q, "RDB$CONSTRAINT_NAME"));
        // Stands after the fields are set, because the logged line is the SQL built from them.
        if (ShowFullLog)
            LogLine(ctr->CreateSQL());
        std::unique_ptr<TDbObj> obj = std::move(ctr);
        Objs()->AddObject(obj, true);
        // Leaves the loop rather than the method, so CloseQuery still frees the shared query for
        // later use.
        if (StopAfterObject())
            break;
    }
    CloseQuery();
}

}  // namespace dbc
