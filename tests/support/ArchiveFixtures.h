#pragma once

// Archives for the tests of unpacking: made by Info-ZIP's zip and Python's
// zipfile, compared as trees of files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace testsupport {

inline void Shell(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

inline std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// Every folder and file below `root` with a digest of the files' bytes.
inline std::map<std::string, std::string> Tree(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string bytes = e.is_directory() ? "" : ReadFile(e.path().string());
        tree[fs::relative(e.path(), root).string()] =
            e.is_directory() ? "<folder>"
                             : std::to_string(bytes.size()) + " bytes, hash " +
                                   std::to_string(std::hash<std::string>{}(bytes));
    }
    return tree;
}

// An archive no honest tool makes, written with Python's zipfile: an entry
// "ok.txt" and then whatever `entries` (Python lines using `z`) add.
inline void MakeArchive(const std::string& path, const std::string& entries) {
    const std::string script =
        "import zipfile,sys\n"
        "z=zipfile.ZipFile(sys.argv[1],'w')\n"
        "z.writestr('ok.txt','fine')\n" +
        entries + "z.close()\n";
    WriteFile(path + ".py", script);
    Shell("python3 " + Quote(path + ".py") + " " + Quote(path));
}

}  // namespace testsupport
