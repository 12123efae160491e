/*
 * Passes a shortcut request on to the shell layer, which takes the shortcut's name first, then the
 * target, and the parameters as separate arguments.
 */
#include "updater/routines/CreateShortcut.h"

#include "platform/shell/CommandLine.h"
#include "platform/shell/DesktopShortcut.h"

namespace routines {

void CreateShortcut(const std::string& FileName, const std::string& Parameters,
                    const std::string& InitialDir, const std::string& ShortcutName,
                    const std::string& /*ShortcutFolder*/) {
    shell::WriteDesktopShortcut(ShortcutName, FileName, shell::SplitCommandLine(Parameters),
                                InitialDir);
}

}  // namespace routines
