#pragma once

#include <string>

namespace shell {

// The fixed paths of the installation, built from the InstallDir setting with
// '/'. An existing file or folder is found whatever the case of its name
// (ResolveNoCase); a missing one keeps the name as given.

// The installation folder; raises SettingsError when the setting is empty,
// relative or holds a control character, so nothing is ever built on the
// wrong folder by mistake.
std::string InstallDir();
// InstallDir + "/" + `relative` (which may hold '/' itself).
std::string InstallPath(const std::string& relative);
std::string DataDir();    // InstallDir + "/DADOS"
std::string UpdateDir();  // InstallDir + "/ATUALIZA"
std::string BackupDir();  // InstallDir + "/BACKUP"

}  // namespace shell
