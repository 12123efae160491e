#pragma once

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/shell/IniFile.h"

namespace testsupport {

// The settings of the private test servers (scripts/servers): the SYSDBA and
// cloud passwords are made up when the servers are first started.
inline shell::IniFile TestServerSettings() {
    const char* path = std::getenv("QUORVANE_TEST_SETTINGS");
    std::string p = path && *path ? path : "/tmp/quorvane-servers/settings.ini";
    shell::IniFile ini = shell::IniFile::Load(p);
    if (!ini.HasSection("Settings"))
        throw std::runtime_error("test server settings missing: " + p +
                                 " (run scripts/servers start)");
    return ini;
}

inline std::string AdminPassword() {
    return TestServerSettings().ReadString("Settings", "AdminPassword");
}
inline std::string CloudPassword() {
    return TestServerSettings().ReadString("Settings", "CloudPassword");
}

}  // namespace testsupport
