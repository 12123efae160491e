#include "schema/extract/IBDBExtract.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::ViewsQueryLines() const {
    std::vector<std::string> lines = {
        "select R.Rdb$Relation_Name, R.Rdb$View_Source, R.Rdb$Description ",
        "from Rdb$Relations R ", "where (R.Rdb$System_Flag <> 1 or R.Rdb$System_Flag is Null) ",
        "and not R.Rdb$View_BLR is null and R.Rdb$Flags = 1 "};
    if (IgnoreIBEObjects())
        lines.push_back(" and R.Rdb$relation_name not like 'IBE$%' ");
    lines.push_back("Order by R.Rdb$Relation_Name ");
    return lines;
}

std::vector<std::string> TIBDBExtract::ViewColumnsQueryLines() {
    return {"Select R.Rdb$Field_Name, R.Rdb$Field_Position, R.Rdb$Field_Source, R.Rdb$Description",
            "from Rdb$Relation_Fields R", "where R.Rdb$Relation_Name = :NAME",
            "order by R.Rdb$Field_Position, R.Rdb$Field_Name"};
}

std::vector<std::string> TIBDBExtract::FieldSourceQueryLines() {
    return {"Select Rdb$Relation_Name, Rdb$Field_Name", "from Rdb$Relation_Fields",
            "where Rdb$Field_Source = :FIELD_SOURCE"};
}

// Reads nothing yet: the view kind is not in the structure yet.
void TIBDBExtract::ExtractViews() {}

}  // namespace dbc
