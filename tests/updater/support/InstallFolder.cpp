#include "tests/updater/support/InstallFolder.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/shell/Settings.h"
#include "tests/support/TestSettings.h"

namespace testsupport {

InstallFolder::InstallFolder(const std::string& tag) {
    std::string pattern = "/tmp/qv-" + tag + "-" + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a folder for " + tag);
    root_ = pattern;
    dir_ = root_ + "/TRAVENDELSOFT";
    std::filesystem::create_directories(dir_ + "/DADOS");
}

InstallFolder::~InstallFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

std::string InstallFolder::Path(const std::string& relative) const {
    return dir_ + "/" + relative;
}

std::string InstallFolder::DataPath(const std::string& name) const {
    return dir_ + "/DADOS/" + name;
}

void InstallFolder::UseAsSettings(const std::string& fileServerUrl,
                                  const std::string& cloudHost) const {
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
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

}  // namespace testsupport
