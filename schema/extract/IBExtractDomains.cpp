#include "schema/extract/IBDBExtract.h"

namespace dbc {

std::string TIBDBExtract::DomainsQueryText() const {
    return "select F.*, (Select C.Rdb$Character_Set_Name from Rdb$Character_Sets C where "
           "C.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID) RDB$CHARACTER_SET_NAME, (Select "
           "C1.Rdb$Collation_Name from Rdb$Collations C1 where "
           "C1.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID and "
           "C1.Rdb$Collation_ID=F.Rdb$Collation_ID) RDB$COLLATION_NAME from RDB$fields F where "
           "(F.rdb$system_flag<>1 or F.rdb$system_flag is null) and (F.rdb$field_name not like "
           "'RDB$%') order by F.rdb$field_name ";
}

// Reads nothing yet: the domain kind is not in the structure yet.
void TIBDBExtract::ExtractDomains() {}

}  // namespace dbc
