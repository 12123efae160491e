#pragma once

// The server keeps the text of a DEFAULT or CHECK clause as it was given:
// the master's own text is written where the master has one.
#include <string>

namespace dbc {

// `clause` when it is the master's text of "<keyword> <value>" (keyword in
// any case, any spacing); else the plain form "<keyword> <value>".
std::string WrittenClause(const std::string& clause, const std::string& keyword,
                          const std::string& value);

}  // namespace dbc
