#pragma once

#include <string>

namespace shell {

// Gives a database file this program put in place the access that a
// database server running as another user needs. In a folder shared with a
// group (group-writable, as an installer leaves the data folder for the
// server's group) the file gets that group and mode 0660. Elsewhere only its
// owner may write it (at most 0644) and the answer is false: the caller says
// who must be able to write it. Never writable by others.
bool ShareDatabaseFile(const std::string& path);

}  // namespace shell
