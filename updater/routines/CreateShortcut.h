#pragma once

#include <string>

namespace routines {

// Creates the desktop shortcut `ShortcutName` to `FileName` with the
// arguments `Parameters` (a command line, split with Windows' rules) and the
// working folder `InitialDir`, replacing one of that name. `ShortcutFolder`
// is not used. Raises shell::FileError when the shortcut cannot be written.
void CreateShortcut(const std::string& FileName, const std::string& Parameters,
                    const std::string& InitialDir, const std::string& ShortcutName,
                    const std::string& ShortcutFolder);

}  // namespace routines
