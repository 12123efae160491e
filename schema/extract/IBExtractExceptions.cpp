#include "schema/extract/IBDBExtract.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::ExceptionsQueryLines() {
    return {"select * from rdb$exceptions",
            "where (rdb$system_flag = 0 or rdb$system_flag is null)",
            "order by rdb$exception_name"};
}

// Reads nothing yet: the exception kind is not in the structure yet.
void TIBDBExtract::ExtractExceptions() {}

}  // namespace dbc
