#include "schema/extract/IBDBExtract.h"

namespace dbc {

// The system flag tested is the relation's: triggers of user tables and
// database triggers are read, those behind check constraints are not.
std::vector<std::string> TIBDBExtract::TriggersQueryLines() const {
    std::vector<std::string> lines = {
        " select T.RDB$TRIGGER_NAME, T.RDB$RELATION_NAME, T.RDB$TRIGGER_SOURCE, T.RDB$DESCRIPTION,",
        " T.RDB$TRIGGER_TYPE, T.RDB$TRIGGER_BLR, T.RDB$TRIGGER_SEQUENCE, T.RDB$TRIGGER_INACTIVE,",
        " T.RDB$SYSTEM_FLAG ",
        " from rdb$triggers T ",
        " left join rdb$relations R on R.rdb$relation_name = T.rdb$relation_name",
        " where (R.rdb$system_flag <> 1 or R.rdb$system_flag is Null) ",
        " and NOT EXISTS (SELECT * FROM RDB$CHECK_CONSTRAINTS CHK WHERE ",
        " T.RDB$TRIGGER_NAME = CHK.RDB$TRIGGER_NAME) ",
        " and not (R.rdb$view_blr is not null",
        " and T.rdb$trigger_name like 'CHECK_%' ",
        " and T.rdb$trigger_source is null)"};
    if (IgnoreIBEObjects())
        lines.push_back(" and T.rdb$trigger_name not like 'IBE$%' ");
    lines.push_back(" order by T.rdb$trigger_name ");
    return lines;
}

// Reads nothing yet: the trigger kind is not in the structure yet.
void TIBDBExtract::ExtractTriggers() {}

}  // namespace dbc
