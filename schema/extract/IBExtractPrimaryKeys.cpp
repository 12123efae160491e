#include "schema/extract/IBDBExtract.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::PrimaryKeysQueryLines() const {
    std::vector<std::string> lines = {
        "Select C.*, I.Rdb$Index_Type", "from Rdb$Relation_Constraints C",
        "Left Join Rdb$Indices I on I.RDB$Index_Name = C.Rdb$Index_Name",
        "where C.Rdb$Constraint_Type='PRIMARY KEY'"};
    if (IgnoreIBEObjects()) {
        lines.push_back(" and C.rdb$constraint_name not like 'IBE$%' ");
        lines.push_back(" and C.rdb$Relation_Name not like 'IBE$%' ");
    }
    lines.push_back("Order by C.rdb$relation_name");
    return lines;
}

std::vector<std::string> TIBDBExtract::PrimaryKeySegmentsQueryLines() {
    return {"Select * from Rdb$index_segments", "where rdb$index_name=:INDEX",
            "Order By rdb$field_position"};
}

// Reads nothing yet: the constraint kind is not in the structure yet.
void TIBDBExtract::ExtractPrimaryKeys() {}

}  // namespace dbc
