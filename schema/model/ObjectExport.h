#pragma once

#include <string>

namespace dbc {

// Creates or replaces the file with the text's bytes. A failure is passed to
// ErrorHook with its message; nothing is raised.
void WriteTextFile(const std::string& fileName, const std::string& text);

// The name reduced to letters, digits, "_", "$" and "-" (every other byte
// becomes "_"), so that a file name made from it stays inside its folder.
std::string SafeFileNamePart(const std::string& name);

}  // namespace dbc
