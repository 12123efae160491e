#pragma once

#include <string>
#include <vector>

namespace shell {

// Splits a command line into arguments with Windows' rules: blanks separate,
// double quotes group, 2n backslashes before a quote give n backslashes,
// 2n+1 give n and a literal quote, other backslashes are literal, and ""
// inside quotes is a literal quote.
std::vector<std::string> SplitCommandLine(const std::string& line);

}  // namespace shell
