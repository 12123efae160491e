#include "schema/extract/IBDBExtract.h"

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
    if (IgnoreIBEObjects()) {
        lines.push_back(" and C.rdb$constraint_name not like 'IBE$%' ");
        lines.push_back(" and T.rdb$Relation_name not like 'IBE$%' ");
    }
    lines.push_back("Order by C.Rdb$Constraint_Name ");
    return lines;
}

// Reads nothing yet: the constraint kind is not in the structure yet.
void TIBDBExtract::ExtractChecks() {}

}  // namespace dbc
