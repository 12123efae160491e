#include "schema/extract/IBDBExtract.h"
#include "schema/objects/CtrData.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::UniquesQueryLines() const {
    std::vector<std::string> lines = {
        "Select C.Rdb$Constraint_Name, C.Rdb$Relation_Name, C.Rdb$Index_Name, ",
        "I.Rdb$Index_Type ", "from Rdb$Relation_Constraints C ",
        // A table whose system flag is null is a user's table as well.
        "JOIN Rdb$Relations R ON R.RDB$RELATION_NAME=C.RDB$RELATION_NAME AND "
        "(R.RDB$SYSTEM_FLAG <> 1 OR R.RDB$SYSTEM_FLAG IS NULL) ",
        "left Join rdb$indices I on I.Rdb$Index_Name = C.Rdb$Index_Name ",
        "where C.Rdb$Constraint_Type = 'UNIQUE' "};
    if (IgnoreIBEObjects())
        lines.push_back(" and C.rdb$constraint_name not like 'IBE$%' ");
    lines.push_back("order by C.Rdb$Constraint_Name");
    return lines;
}

// The index's name is a parameter.
std::vector<std::string> TIBDBExtract::UniqueSegmentsQueryLines() {
    return {"select * from Rdb$Index_Segments", "where Rdb$Index_Name=:INDEX_NAME",
            "Order By Rdb$Field_Position"};
}

// The list runs on a query of its own; the columns come from one read of
// every index's columns.
void TIBDBExtract::ExtractUniques() {
    LogLine("Extracting unique constraints...");
    std::unique_ptr<TDBCQuery> list = dbcConnection_->CreateQuery();
    SetQueryLines(*list, UniquesQueryLines());
    TDBCQuery& q = *list;
    for (q.Open(); !q.Eof(); q.Next()) {
        auto ctr = std::make_unique<TCtrData>(Objs());
        ctr->SetConstraintType(1);
        SetConstraintName(*ctr, FieldName(q, "RDB$CONSTRAINT_NAME"));
        ctr->SetTableName(FieldName(q, "RDB$RELATION_NAME"));
        const std::string index = FieldName(q, "RDB$INDEX_NAME");
        SetConstraintIndex(*ctr, index, FieldInt(q, "RDB$INDEX_TYPE"));
        ctr->Fields = IndexSegments(index);
        std::unique_ptr<TDbObj> obj = std::move(ctr);
        AddConstraint(obj, TDbObject::dboUnique, obj->CreateSQL());
        if (StopAfterObject())
            break;
    }
    q.Close();
    CloseQuery();
}

}  // namespace dbc
