#pragma once

#include <string>
#include <vector>

namespace shell {

// Whether a file name matches a Windows-style mask: "*.*", "*" and "" match
// every name; otherwise '*' and '?' are wildcards and case does not count.
bool MatchesMask(const std::string& mask, const std::string& name);

// The names of the regular files of `folder` that match `mask`, in the order
// Windows lists them: by name without regard to case (equal ones by bytes).
// A missing folder lists nothing.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& mask);

}  // namespace shell
