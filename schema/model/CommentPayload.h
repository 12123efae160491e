#pragma once

#include <string>

namespace dbc {

// Text written between "/*" and "*/": every "*/" inside it becomes "* /", so
// a name or description cannot close the comment early.
std::string CommentPayload(const std::string& text);

}  // namespace dbc
