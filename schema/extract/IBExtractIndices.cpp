/*
 * Reads the indices that stand on their own, with their flags, expression and segment fields, and
 * hands each to AddReadObject. The names come from one query over RDB$Indices, and the columns of
 * an index are fetched by name through IndexSegments while that listing is being walked.
 */
#include "schema/extract/IBDBExtract.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/FldData.h"
#include "schema/objects/IdxData.h"

namespace dbc {

// Indices behind a constraint are left to the constraint steps.
std::vector<std::string> TIBDBExtract::IndicesQueryLines() const {
    // The NOT EXISTS drops an index as soon as one constraint names it; names beginning with RDB$
    // are left out as well.
    std::vector<std::string> lines = {
        "Select I.* from RDB$Indices I ", "where Not Exists ",
        "(select RC.Rdb$Constraint_Name from Rdb$Relation_Constraints RC ",
        "where RC.Rdb$Index_Name=I.Rdb$Index_Name) ", "and I.rdb$index_name not like 'RDB$%' "};
    if (IgnoreIBEObjects())
        lines.push_back(" and I.rdb$index_name not like 'IBE$%' ");
    lines.push_back("Order By I.rdb$index_name ");
    return lines;
}

std::vector<std::string> TIBDBExtract::IndexSegmentsQueryLines() {
    // The order by position matters, as the order of the columns is part of what an index is.
    return {"select * from rdb$index_segments", "where rdb$index_name=:RDB$INDEX_NAME",
            "order by rdb$field_position"};
}

void TIBDBExtract::ExtractIndices() {
    LogLine("Extracting indices...");
    OpenQuery(IndicesQueryLines());
    TDBCQuery& q = *query_;
    for (; !q.Eof(); q.Next()) {
        auto idx = std::make_unique<TIdxData>(Objs());
        idx->SetObjName(FieldName(q, "RDB$INDEX_NAME"));
        idx->Unique = FieldInt(q, "RDB$UNIQUE_FLAG") != 0;
        idx->TableName = FieldName(q, "RDB$RELATION_NAME");
        idx->SetDescription(FieldText(q, "RDB$DESCRIPTION"));
        // The server's flag says inactive, so 0 turns into Active.
        idx->Active = FieldInt(q, "RDB$INDEX_INACTIVE") == 0;
        idx->Descending = FieldInt(q, "RDB$INDEX_TYPE") == 1;
        idx->Source = TrimText(FieldText(q, "RDB$EXPRESSION_SOURCE"));
        idx->SegmentCount = FieldInt(q, "RDB$SEGMENT_COUNT");
        // With a segment count of 0 the query for the columns is skipped.
        if (idx->SegmentCount > 0)
            for (const std::string& field : IndexSegments(idx->ObjName))
                idx->AddSegment(field);
        std::unique_ptr<TDbObj> obj = std::move(idx);
        AddReadObject(obj, TDbObject::dboIndex, "---" + obj->ObjName);
        if (StopAfterObject())
            break;
    }
    CloseQuery();
}

}  // namespace dbc
