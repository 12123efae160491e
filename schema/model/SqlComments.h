#pragma once

// Comments around and inside an SQL text. The server keeps the comments next
// to a DEFAULT or CHECK clause in the clause's stored text; they are not part
// of what the clause says.
#include <string>

namespace dbc {

// `text` without the blanks and comments before its first and after its last
// piece of code; literals and quoted names are passed over whole, comments
// inside the code stay.
std::string WithoutOuterComments(const std::string& text);

// True when the last line of `text` ends inside a "--" comment, so that
// anything written after it on the same line would be commented out.
bool EndsInLineComment(const std::string& text);

// `text` followed by a line break when it ends inside a line comment, so
// that what is written after it stays code.
std::string ClosedLineComment(const std::string& text);

}  // namespace dbc
