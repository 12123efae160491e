#pragma once

#include <string>

#include "tests/support/ScratchFolder.h"

namespace testsupport {

// A fresh installation folder below /tmp (where the test Firebird server can
// open and create databases), with its DADOS folder, both shared with the
// server's group as an installer leaves them (group firebird, setgid,
// group-writable, nothing for others); removed with everything in it when
// the object goes.
class InstallFolder {
  public:
    explicit InstallFolder(const std::string& tag);

    const std::string& Dir() const { return dir_; }       // the InstallDir setting
    std::string Path(const std::string& relative) const;  // Dir() + "/" + relative
    std::string DataPath(const std::string& name) const;  // Dir() + "/DADOS/" + name

    // Makes these the process's settings: InstallDir, the file server
    // addresses, the cloud host and the test servers' passwords.
    void UseAsSettings(const std::string& fileServerUrl = "http://127.0.0.1:9",
                       const std::string& cloudHost = "127.0.0.1") const;

  private:
    ScratchFolder root_;
    std::string dir_;
};

// Writes a configuration file of a local database; an empty address leaves
// the DATABASE key out.
void WriteDatabaseIni(const std::string& path, const std::string& address);

}  // namespace testsupport
