#include "schema/extract/IBDBExtract.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::GeneratorsQueryLines() const {
    std::vector<std::string> lines = {"select * from rdb$generators ",
                                      "where (Rdb$System_Flag = 0 or Rdb$System_Flag is Null) "};
    if (IgnoreIBEObjects())
        lines.push_back(" and rdb$generator_name not like 'IBE$%' ");
    lines.push_back("order by rdb$generator_name ");
    return lines;
}

// Reads nothing yet: the generator kind is not in the structure yet.
void TIBDBExtract::ExtractGenerators() {}

}  // namespace dbc
