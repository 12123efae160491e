#include "platform/shell/InstallPaths.h"

#include "platform/shell/FileError.h"
#include "platform/shell/NoCasePath.h"
#include "platform/shell/Settings.h"

namespace shell {

std::string InstallDir() {
    const std::string& dir = Settings::Current().InstallDir;
    if (dir.empty())
        throw FileError(kErrorPathNotFound, "InstallDir is not set in " + Settings::DefaultPath());
    return ResolveNoCase(dir);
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
