#pragma once

#include <cstddef>
#include <string>

namespace dbc {

// Creates or replaces the file with the text's bytes. A failure is passed to
// ErrorHook with its message; nothing is raised.
void WriteTextFile(const std::string& fileName, const std::string& text);

// The name reduced to letters, digits, "_", "$" and "-" (every other byte
// becomes "_"), so that a file name made from it stays inside its folder.
std::string SafeFileNamePart(const std::string& name);

// The longest name part of an exported file: with the kind word, a number
// and "_header.sql" the file name stays within the 255 bytes of a name.
inline constexpr std::size_t kMaxFileNamePart = 200;

// `part` when it fits kMaxFileNamePart, else its head followed by "_" and a
// short hash of the whole `name`.
std::string ShortFileNamePart(const std::string& part, const std::string& name);

}  // namespace dbc
