#pragma once

// Runs a script through isql-fb on a scratch database of the test server.
// The credentials travel in the environment, never in the script or on the
// command line.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/ScratchDatabase.h"
#include "tests/support/TestSettings.h"

namespace trggntpkg {

// Runs `script` against the database (isql stops at the first error); the
// exit status, with isql's output in `output`.
inline int RunIsql(const testsupport::ScratchDatabase& db, const std::string& script,
                   std::string& output, const std::string& fileName = "script.sql") {
    const std::string path = db.FolderPath() + "/" + fileName;
    {
        std::ofstream out(path, std::ios::binary);
        out << script;
    }
    setenv("ISC_USER", "SYSDBA", 1);
    setenv("ISC_PASSWORD", testsupport::AdminPassword().c_str(), 1);
    const std::string command =
        "isql-fb -b -q -ch WIN1252 -i '" + path + "' '" + db.Name() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    unsetenv("ISC_PASSWORD");
    unsetenv("ISC_USER");
    if (!pipe)
        return -1;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        output.append(buf, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace trggntpkg
