#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace shell {

// A setting that the programs refuse to run with.
class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The reason an installation folder is refused, empty when it is sound.
std::string InstallDirProblem(const std::string& dir);

// The system's settings, read from one INI file, section [Settings]: the path
// in QUORVANE_CONFIG, else quorvane.ini beside the executable. Both programs
// read it. The secrets here (passwords) are never logged or shown.
struct Settings {
    std::string InstallDir;  // the installation folder (C:\TRAVENDELSOFT on Windows)
    std::string PrimaryFileServerUrl;
    std::string AlternativeFileServerUrl;
    std::string MirrorFileServerUrl;
    std::string CloudHost;
    std::string CloudPassword;
    std::string AdminPassword;
    std::string UpdatePublicKey;  // base64 of the 32-byte Ed25519 public key
    // Raises the fixed cap of a download whose size is not known (MiB);
    // 0 keeps the cap.
    std::int64_t MaxDownloadMegabytes = 0;

    static std::string DefaultPath();
    static Settings Load(const std::string& path);

    // Raises SettingsError naming the setting and the file when a value
    // would make the programs touch the wrong files: InstallDir must be
    // set, absolute, and free of NUL and control characters.
    void Validate() const;

    // The settings of this process, loaded from DefaultPath() on first use.
    static const Settings& Current();
    // Replaces the settings of this process (tests, the demo).
    static void SetCurrent(const Settings& settings);
};

}  // namespace shell
