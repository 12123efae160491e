#include "schema/extract/IBDBExtract.h"

namespace dbc {

// Indices behind a constraint are left to the constraint steps.
std::vector<std::string> TIBDBExtract::IndicesQueryLines() const {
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
    return {"select * from rdb$index_segments", "where rdb$index_name=:RDB$INDEX_NAME",
            "order by rdb$field_position"};
}

// Reads nothing yet: the index kind is not in the structure yet.
void TIBDBExtract::ExtractIndices() {}

}  // namespace dbc
