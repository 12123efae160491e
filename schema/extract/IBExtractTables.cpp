#include "schema/extract/IBDBExtract.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::TablesQueryLines() const {
    std::vector<std::string> lines = {
        " select rdb$Relation_Name, Rdb$Description, rdb$External_File,"};
    if (HasRelationType)
        lines.push_back(" rdb$Relation_Type, ");
    lines.insert(lines.end(), {" rdb$System_Flag, rdb$View_BLR", " from rdb$relations ",
                               " where (rdb$system_flag <> 1 or Rdb$System_Flag is null) ",
                               " and Rdb$View_BLR is null "});
    if (IgnoreIBEObjects())
        lines.push_back(" and rdb$relation_name not like 'IBE$%' ");
    lines.push_back(" order by rdb$relation_name ");
    return lines;
}

std::vector<std::string> TIBDBExtract::FieldsQueryLines() const {
    std::vector<std::string> lines = {
        "Select R.Rdb$Field_Name, R.rdb$field_position,",
        "R.Rdb$default_Value,R.Rdb$default_source,",
        " R.Rdb$null_flag, R.Rdb$collation_ID,",
        "F.Rdb$Character_Set_ID F_Character_Set_ID,",
        "R.Rdb$DESCRIPTION,",
        "F.Rdb$field_name F_Fld_Name,",
        "F.Rdb$field_type,",
        "F.Rdb$field_length F_Fld_length,",
        "F.Rdb$character_length F_chr_length,",
        "F.Rdb$field_sub_type F_Fld_sub_type,",
        "F.Rdb$Segment_Length F_Segment_Length,",
        "F.Rdb$VALIDATION_Source F_VALIDATION_SOURCE,",
        "F.Rdb$default_Value F_DEFAULT_VALUE,",
        "F.Rdb$default_Source F_DEFAULT_SOURCE,",
        "F.Rdb$COMPUTED_Source,",
    };
    if (HasFieldPrecision)
        lines.push_back("F.RDB$FIELD_PRECISION,");
    lines.insert(lines.end(), {"F.Rdb$Field_Scale F_Field_Scale,", "F.Rdb$Dimensions,"});
    if (HasIdentityGenerator)
        lines.push_back("R.Rdb$GENERATOR_NAME,");
    if (HasIdentityType)
        lines.push_back("R.Rdb$IDENTITY_TYPE,");
    lines.insert(lines.end(),
                 {"(Select C1.Rdb$Collation_Name from Rdb$Collations C1",
                  "where C1.Rdb$Collation_ID=R.Rdb$Collation_ID",
                  "and C1.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID) Rdb$Collation_Name,",
                  "(Select C2.Rdb$Character_Set_Name from Rdb$Character_Sets C2",
                  "where C2.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID) Rdb$Character_Set_Name",
                  "from rdb$Relation_Fields R, RDB$FIELDS F",
                  "where R.Rdb$Relation_Name = :NAME and F.rdb$field_name=R.Rdb$field_source",
                  "order by R.rdb$field_position, R.rdb$field_name"});
    return lines;
}

std::vector<std::string> TIBDBExtract::DimensionsQueryLines() {
    return {"Select dm.*", "from rdb$field_dimensions dm", "where dm.rdb$field_name = :field_name",
            "order by dm.rdb$dimension"};
}

// Reads nothing yet: the table kind is not in the structure yet.
void TIBDBExtract::ExtractTables() {}

}  // namespace dbc
