#pragma once

// Runs a script through isql-fb on a scratch database of the test server.
// The credentials travel in the environment, never in the script or on the
// command line.
#include <fstream>
#include <string>

#include "tests/support/Isql.h"
#include "tests/support/ScratchDatabase.h"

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
    const testsupport::IsqlRun run =
        testsupport::RunAsAdmin({"isql-fb", "-b", "-q", "-ch", "WIN1252", "-i", path, db.Name()});
    output += run.output;
    return run.exitCode;
}

}  // namespace trggntpkg
