#pragma once

#include <string>

namespace shell {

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

    static std::string DefaultPath();
    static Settings Load(const std::string& path);

    // The settings of this process, loaded from DefaultPath() on first use.
    static const Settings& Current();
    // Replaces the settings of this process (tests, the demo).
    static void SetCurrent(const Settings& settings);
};

}  // namespace shell
