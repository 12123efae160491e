/*
 * Reads the primary keys and turns each into a constraint object with the columns of its index,
 * linked to its table once AddConstraint has accepted it. The count and the listing are built on
 * the same FROM lines, so the announced total matches the filter of the rows.
 */
#include "schema/extract/IBDBExtract.h"
#include "schema/objects/CtrData.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::PrimaryKeysQueryLines() const {
    std::vector<std::string> lines = {"Select C.*, I.Rdb$Index_Type"};
    AppendLines(lines, PrimaryKeysFromLines());
    lines.push_back("Order by C.rdb$relation_name");
    return lines;
}

std::vector<std::string> TIBDBExtract::PrimaryKeysFromLines() const {
    // The left join adds the index type but still keeps a constraint for which no index row is
    // found.
    std::vector<std::string> lines = {
        "from Rdb$Relation_Constraints C",
        "Left Join Rdb$Indices I on I.RDB$Index_Name = C.Rdb$Index_Name",
        "where C.Rdb$Constraint_Type='PRIMARY KEY'"};
    // A key is dropped when either its own name or its table's name begins with IBE$.
    if (IgnoreIBEObjects()) {
        lines.push_back(" and C.rdb$constraint_name not like 'IBE$%' ");
        lines.push_back(" and C.rdb$Relation_Name not like 'IBE$%' ");
    }
    return lines;
}

std::vector<std::string> TIBDBExtract::PrimaryKeysCountQueryLines() const {
    return CountQueryOver(PrimaryKeysFromLines());
}

std::vector<std::string> TIBDBExtract::PrimaryKeySegmentsQueryLines() {
    return {"Select * from Rdb$index_segments", "where rdb$index_name=:INDEX",
            "Order By rdb$field_position"};
}

void TIBDBExtract::ExtractPrimaryKeys() {
    LogLine("Extracting primary keys...");
    const int count = AnnounceStepCount("Primary keys", PrimaryKeysCountQueryLines());
    OpenQuery(PrimaryKeysQueryLines());
    TDBCQuery& q = *query_;
    for (int row = 1; !q.Eof(); q.Next(), ++row) {
        auto ctr = std::make_unique<TCtrData>(Objs());
        ctr->SetConstraintType(0);
        ctr->SetTableName(FieldName(q, "RDB$RELATION_NAME"));
        const std::string index = FieldName(q, "RDB$INDEX_NAME");
        // The columns come from the index segments, since the constraint row itself names only the
        // index.
        ctr->Fields = IndexSegments(index);
        SetConstraintName(*ctr, FieldName(q, "RDB$CONSTRAINT_NAME"));
        SetConstraintIndex(*ctr, index, FieldInt(q, "RDB$INDEX_TYPE"));
        // The raw pointer and the copies outlive the move into obj, and listed is used after
        // AddConstraint only when that returned true.
        TCtrData* listed = ctr.get();
        const std::string table = ctr->TableName;
        const std::vector<std::string> fields = ctr->Fields;
        AnnounceObject(count, row, ctr->DisplayName());
        std::unique_ptr<TDbObj> obj = std::move(ctr);
        if (AddConstraint(obj, TDbObject::dboPKey, "---" + listed->CreateSQL()))
            LinkToTable(listed, table, fields);
        // A stop leaves the loop by break, so CloseQuery still runs.
        if (StopAfterObject())
            break;
    }
    CloseQuery();
}

}  // namespace dbc
