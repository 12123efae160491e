#include "schema/extract/IBDBExtract.h"

namespace dbc {

std::string TIBDBExtract::ForeignKeyQueryText() const {
    std::string s =
        "Select C.rdb$constraint_name, C.rdb$constraint_type, C.rdb$relation_name "
        "FK_RELATION_NAME, C.rdb$index_name FK_INDEX_NAME, ";
    if (HasUpdateRule)
        s += "R.rdb$UPDATE_RULE, ";
    if (HasDeleteRule)
        s += "R.rdb$DELETE_RULE, ";
    s += "I2.rdb$relation_name PK_RELATION_NAME, "
         "I2.RDB$Index_Name PK_INDEX_NAME, "
         "I1.RDB$Index_Type FK_INDEX_TYPE, "
         "I2.RDB$Index_Type PK_INDEX_TYPE "
         "from Rdb$Relation_Constraints C, rdb$ref_constraints R, "
         "rdb$indices I1, rdb$indices I2 "
         "where C.Rdb$Constraint_Type='FOREIGN KEY' "
         "and I1.Rdb$index_name = C.Rdb$index_name "
         "and I2.Rdb$index_name=I1.Rdb$foreign_key "
         "and R.rdb$constraint_name=C.rdb$constraint_name ";
    if (IgnoreIBEObjects())
        s += " and C.rdb$constraint_name not like 'IBE$%' ";
    s += "Order by C.rdb$relation_name, C.rdb$constraint_name ";
    return s;
}

std::vector<std::string> TIBDBExtract::ForeignKeyColumnsQueryLines() {
    return {"Select * from Rdb$index_segments", "where rdb$index_name = :INDEX_NAME",
            "Order By rdb$field_position"};
}

std::vector<std::string> TIBDBExtract::ForeignKeyRefColumnsQueryLines() {
    return {"Select S.Rdb$field_name",
            "from rdb$indices I1, Rdb$indices I2, Rdb$index_segments S",
            "where I1.rdb$Index_name = :INDEX_NAME",
            "and I2.rdb$Index_name=I1.rdb$foreign_key",
            "and S.rdb$Index_name=I2.rdb$Index_name",
            "order by S.rdb$field_position"};
}

// Reads nothing yet: the constraint kind is not in the structure yet.
void TIBDBExtract::ExtractForeignKeys() {}

}  // namespace dbc
