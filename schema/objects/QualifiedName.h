#pragma once

#include <string>

#include "schema/model/DbObj.h"

namespace dbc {

// "prefix.name" with both parts quoted by the object's server rule, or the
// quoted name alone without a prefix (schema or owner).
inline std::string QuotedQualified(const TDbObj& obj, const std::string& prefix,
                                   const std::string& name) {
    return (prefix.empty() ? std::string() : obj.QuoteName(prefix) + ".") + obj.QuoteName(name);
}

}  // namespace dbc
