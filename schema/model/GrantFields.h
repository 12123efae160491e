#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "schema/model/DbEnums.h"

namespace dbc {

// The facts of one grant that the container merges grants on. The grant kind
// carries them; bit n of Privileges is privilege n (1 INSERT ... 6 REFERENCES).
struct TGrantFields {
    std::bitset<48> Privileges;
    std::string Grantee;
    TDbObject GranteeKind = TDbObject::dboUnknown;
    std::string ObjectName;
    TDbObject ObjectKind = TDbObject::dboUnknown;
    int GrantOption = 0;
    std::vector<std::string> Columns;
};

}  // namespace dbc
