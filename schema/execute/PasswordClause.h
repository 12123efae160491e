#pragma once

#include <string>

namespace dbc {

// The text without its PASSWORD clause (the word, matched without regard to
// case, and the quoted password after it), so that a CONNECT or CREATE
// DATABASE line can be shown or logged. A text without one is unchanged.
std::string WithoutPasswordClause(const std::string& text);

}  // namespace dbc
