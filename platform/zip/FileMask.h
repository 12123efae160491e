#pragma once

#include <string>

namespace zip {

// Whether the file part of `path` matches a Windows-style mask: "*.*", "*"
// and "" match everything; otherwise '*' and '?' wildcards, any case.
bool FileMaskMatches(const std::string& mask, const std::string& path);

}  // namespace zip
