#pragma once

#include <optional>
#include <string>

namespace shell {

// The file server, the archives and the configuration were made for a file
// system that ignores case: "Travendel.exe" and "TRAVENDEL.EXE" are one file.
// These routines find an existing entry whatever the case of its name; a name
// that matches nothing stays as given, so a new file gets the name as written.

// The name of the entry of `folder` that equals `name` without regard to
// (ASCII) case; an exact match wins, else the first in byte order.
std::optional<std::string> FindNoCase(const std::string& folder, const std::string& name);

// `path` with each component replaced by the existing entry of that name
// whatever its case; from the first component that matches nothing on, the
// rest stays as given.
std::string ResolveNoCase(const std::string& path);

// Windows' FileExists and DirectoryExists, names matched without regard to case.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// "a/b/c.txt" -> "a/b"; "c.txt" -> "."; "/c.txt" -> "/".
std::string FolderOf(const std::string& path);
// "a/b/c.txt" -> "c.txt".
std::string NameOf(const std::string& path);
// folder + "/" + name, without doubling a separator.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace shell
