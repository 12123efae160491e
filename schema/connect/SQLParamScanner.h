#pragma once

#include <string>

#include "schema/connect/DBCParams.h"

namespace dbc {

// The SQL parameter scanner: returns `sql` with every parameter reference
// (":NAME", or ':"quoted name"') replaced by "?" and every "::" outside a
// literal turned into one ":". With `create`, `params` is cleared and gets
// one parameter per reference in order of appearance.
std::string ScanSQLParams(const std::string& sql, bool create, TDBCParams* params);

}  // namespace dbc
