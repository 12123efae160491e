#pragma once

// The large generated databases of the live-reading benchmarks: built once on
// the test server, kept under the build folder, and isql-fb run against them.
// The administrator login reaches isql-fb through its environment only.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "platform/fb/FbAttachment.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSettings.h"

extern char** environ;

namespace bench {

// Runs one of the server's tools (isql-fb, gbak) with `args`; its standard
// output goes to `output`, its standard error too unless `errors` names a
// file of its own (a tool that writes data to its standard output). The exit
// code, or -1 when it did not start or end normally.
inline int RunTool(const std::string& tool, const std::vector<std::string>& args,
                   const std::string& output, const std::string& errors = {}) {
    std::vector<std::string> all{tool};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env{"ISC_USER=SYSDBA", "ISC_PASSWORD=" + testsupport::AdminPassword()};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!entry.starts_with("ISC_USER=") && !entry.starts_with("ISC_PASSWORD="))
            env.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    const int errorFd =
        errors.empty() ? fd
                       : ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (errorFd < 0) {
        ::close(fd);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_adddup2(&actions, errorFd, 2);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, tool.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fd);
    if (errorFd != fd)
        ::close(errorFd);
    if (rc != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int RunIsql(const std::vector<std::string>& args, const std::string& output) {
    return RunTool("isql-fb", args, output);
}

inline bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The kept database of `gen-schema --tables N --seed 1 --charset WIN1252`
// and the script it was loaded from.
struct GeneratedDatabase {
    int tables = 0;
    std::string script;  // the generator's output
    std::string file;    // the database file
    std::string name() const { return "127.0.0.1:" + file; }
};

// Builds the database when it is missing (loading 1000 tables takes minutes);
// a load that did not finish leaves no marker, so it is built again.
inline GeneratedDatabase KeptDatabase(int tables) {
    const std::string folder = QV_BINARY_DIR "/bench";
    ::mkdir(folder.c_str(), 0755);
    // The server runs as its own user and creates the files here.
    testsupport::ShareWithDatabaseServer(folder);
    GeneratedDatabase db;
    db.tables = tables;
    const std::string stem = folder + "/gen-schema-" + std::to_string(tables);
    db.script = stem + ".sql";
    db.file = stem + ".fdb";
    const std::string marker = stem + ".loaded";
    if (FileExists(marker) && FileExists(db.file) && FileExists(db.script))
        return db;

    std::fprintf(stderr, "building %s (once; loading takes minutes)...\n", db.file.c_str());
    ::unlink(marker.c_str());
    ::unlink(db.file.c_str());
    Shell("python3 '" QV_GEN_SCHEMA "' -q --tables " + std::to_string(tables) +
          " --seed 1 --charset WIN1252 -o '" + db.script + "'");
    {
        fb::Attachment create;
        create.SetDatabaseName(db.name());
        create.Params().Set("user_name", "SYSDBA");
        create.Params().Set("password", testsupport::AdminPassword());
        create.Params().Set("lc_ctype", "WIN1252");
        create.CreateDatabase(8192, "WIN1252");
    }
    // isql takes the connection's character set from SET NAMES before it
    // connects.
    const std::string load = stem + ".load.sql";
    {
        std::ifstream in(db.script, std::ios::binary);
        std::ofstream out(load, std::ios::binary);
        out << "SET NAMES WIN1252;\nCONNECT '" << db.name() << "';\n" << in.rdbuf();
    }
    const std::string log = stem + ".load.log";
    if (RunIsql({"-q", "-b", "-i", load}, log) != 0)
        throw std::runtime_error("loading " + db.script + " failed; see " + log);
    ::unlink(load.c_str());
    std::ofstream(marker) << "loaded\n";
    return db;
}

// isql-fb -x of the database, the reference of every ratio. Its text goes to
// a file, as a user would keep it.
inline void IsqlExtract(const GeneratedDatabase& db, const std::string& output) {
    if (RunIsql({"-x", "-ch", "WIN1252", db.name()}, output) != 0)
        throw std::runtime_error("isql-fb -x failed; see " + output);
}

}  // namespace bench
