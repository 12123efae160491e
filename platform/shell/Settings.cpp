/*
 * Loads the program's settings from an INI file and keeps one current copy for the process. The
 * first call of Current() reads DefaultPath() unless SetCurrent has filled the slot before; later
 * calls return the same object without reading the file again. Load itself does not check
 * InstallDir, so a missing file gives empty settings and the error comes only from Validate.
 */
#include "platform/shell/Settings.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/shell/IniFile.h"

namespace shell {

namespace {

std::string ExecutableFolder() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    // readlink writes no terminating NUL, so the length comes from n.
    std::string path(buf, static_cast<size_t>(n));
    const auto slash = path.rfind('/');
    // For a program directly in the root, the slash at 0 is kept and the folder is "/".
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::unique_ptr<Settings>& CurrentSlot() {
    static std::unique_ptr<Settings> current;
    return current;
}

}  // namespace

std::string InstallDirProblem(const std::string& dir) {
    if (dir.empty())
        return "InstallDir is not set";
    // A NUL would end the path early on its way to the system: a folder
    // built from it could name the installation itself, databases and all.
    if (std::any_of(dir.begin(), dir.end(), [](char c) {
            // Where char is signed, bytes from 0x80 up are negative and would pass for control
            // characters; the cast keeps UTF-8 names such as "/srv/São" valid.
            const auto u = static_cast<unsigned char>(c);
            return u < 0x20 || u == 0x7f;
        }))
        return "InstallDir holds a NUL or control character";
    if (dir.front() != '/')
        return "InstallDir is not an absolute path";
    return {};
}

void Settings::Validate() const {
    if (const std::string why = InstallDirProblem(InstallDir); !why.empty())
        throw SettingsError(why + " in " + DefaultPath());
}

std::string Settings::DefaultPath() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("QUORVANE_CONFIG"); env && *env)
        return env;
    return ExecutableFolder() + "/quorvane.ini";
}

// A download limit that is missing or not a number becomes 0, and so does a negative one. The
// upper bound of 2^30 megabytes is 2^50 bytes, well inside 64 bits.
Settings Settings::Load(const std::string& path) {
    const IniFile ini = IniFile::Load(path);
    const std::string s = "Settings";
    Settings out;
    out.InstallDir = ini.ReadString(s, "InstallDir");
    out.PrimaryFileServerUrl = ini.ReadString(s, "PrimaryFileServerUrl");
    out.AlternativeFileServerUrl = ini.ReadString(s, "AlternativeFileServerUrl");
    out.MirrorFileServerUrl = ini.ReadString(s, "MirrorFileServerUrl");
    out.CloudHost = ini.ReadString(s, "CloudHost");
    out.CloudPassword = ini.ReadString(s, "CloudPassword");
    out.AdminPassword = ini.ReadString(s, "AdminPassword");
    out.UpdatePublicKey = ini.ReadString(s, "UpdatePublicKey");
    // Bounded so that a count of bytes made from it cannot overflow.
    out.MaxDownloadMegabytes = std::clamp<std::int64_t>(
        std::strtoll(ini.ReadString(s, "MaxDownloadMegabytes").c_str(), nullptr, 10), 0,
        std::int64_t{1} << 30);
    // A trailing separator would double in every path built from the folder.
    while (out.InstallDir.size() > 1 && out.InstallDir.back() == '/')
        out.InstallDir.pop_back();
    return out;
}

const Settings& Settings::Current() {
    auto& slot = CurrentSlot();
    if (!slot)
        slot = std::make_unique<Settings>(Load(DefaultPath()));
    return *slot;
}

// Destroys the previous object, so a reference obtained earlier from Current() must not be used
// after this call.
void Settings::SetCurrent(const Settings& settings) {
    CurrentSlot() = std::make_unique<Settings>(settings);
}

}  // namespace shell
