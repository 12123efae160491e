#include "schema/extract/IBDBExtract.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::UniquesQueryLines() const {
    std::vector<std::string> lines = {
        "Select C.Rdb$Constraint_Name, C.Rdb$Relation_Name, C.Rdb$Index_Name, ",
        "I.Rdb$Index_Type ",
        "from Rdb$Relation_Constraints C ",
        "JOIN Rdb$Relations R ON R.RDB$RELATION_NAME=C.RDB$RELATION_NAME AND R.RDB$SYSTEM_FLAG "
        "<> 1 ",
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

// Reads nothing yet: the constraint kind is not in the structure yet.
void TIBDBExtract::ExtractUniques() {}

}  // namespace dbc
