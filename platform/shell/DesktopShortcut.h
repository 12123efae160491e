#pragma once

#include <string>
#include <vector>

namespace shell {

// The user's desktop folder: $XDG_DESKTOP_DIR, else XDG_DESKTOP_DIR of
// user-dirs.dirs in $XDG_CONFIG_HOME (or ~/.config), else ~/Desktop.
std::string DesktopFolder();

// Writes the desktop shortcut `name` as a freedesktop entry
// DesktopFolder()/<name>.desktop that runs `program` with `args` in
// `workingFolder`, with the run bit set; an existing one is replaced. The
// desktop folder is created when missing. Returns the entry's path; raises
// FileError when it cannot be written or `name` is not a plain file name.
std::string WriteDesktopShortcut(const std::string& name, const std::string& program,
                                 const std::vector<std::string>& args,
                                 const std::string& workingFolder);

}  // namespace shell
