/*
 * Builds the installation's paths from the current settings; the fixed folders go through
 * InstallPath and so through InstallDir, which validates the setting on each call before any path
 * is resolved.
 */
#include "platform/shell/InstallPaths.h"

#include "platform/shell/NoCasePath.h"
#include "platform/shell/Settings.h"

namespace shell {

std::string InstallDir() {
    const Settings& settings = Settings::Current();
    settings.Validate();
    return ResolveNoCase(settings.InstallDir);
}

std::string InstallPath(const std::string& relative) {
    return ResolveNoCase(JoinPath(InstallDir(), relative));
}

std::string DataDir() {
    return InstallPath("DADOS");
}

std::string UpdateDir() {
    return InstallPath("ATUALIZA");
}

std::string BackupDir() {
    return InstallPath("BACKUP");
}

}  // namespace shell
