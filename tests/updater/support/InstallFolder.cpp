/*
 * Builds a temporary installation folder that the database server can use, and points the
 * process's settings and a database's configuration file at test values. The folder must exist
 * before UseAsSettings publishes its path.
 */
#include "tests/updater/support/InstallFolder.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/shell/Settings.h"
#include "tests/support/TestSettings.h"

namespace testsupport {

// Under /tmp, where the test Firebird server opens and creates databases;
// shared with the server's group as an installer leaves the folders.
InstallFolder::InstallFolder(const std::string& tag)
    : root_("qv-" + tag, "/tmp"), dir_(root_ / "TRAVENDELSOFT") {
    std::filesystem::create_directories(dir_ + "/DADOS");
    // Each level is shared, since the server has to pass through the outer folders to reach DADOS.
    for (const std::string& folder : {root_.Path(), dir_, dir_ + "/DADOS"})
        ShareWithDatabaseServer(folder);
}

std::string InstallFolder::Path(const std::string& relative) const {
    return dir_ + "/" + relative;
}

std::string InstallFolder::DataPath(const std::string& name) const {
    return dir_ + "/DADOS/" + name;
}

void InstallFolder::UseAsSettings(const std::string& fileServerUrl,
                                  const std::string& cloudHost) const {
    // Starts from default settings and replaces the current ones as a whole, so values set earlier
    // don't carry over.
    shell::Settings settings;
    settings.InstallDir = dir_;
    settings.PrimaryFileServerUrl = fileServerUrl;
    settings.AlternativeFileServerUrl = fileServerUrl;
    settings.MirrorFileServerUrl = fileServerUrl;
    settings.CloudHost = cloudHost;
    settings.CloudPassword = CloudPassword();
    settings.AdminPassword = AdminPassword();
    shell::Settings::SetCurrent(settings);
}

void WriteDatabaseIni(const std::string& path, const std::string& address) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "[GENERAL]\r\n";
    if (!address.empty())
        out << "DATABASE=" << address << "\r\n";
    out << "USER=SYSDBA\r\n";
    // Flushing here makes a failed write show as an exception; the stream's destructor would hide
    // it.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

}  // namespace testsupport
