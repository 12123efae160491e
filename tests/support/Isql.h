#pragma once

// isql-fb and the other Firebird tools as child processes of a test. The administrator login
// travels in the child's environment (ISC_USER, ISC_PASSWORD), never on its command line or in the
// script.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestSettings.h"

extern char** environ;

namespace testsupport {

struct IsqlRun {
    int exitCode = -1;   // -1 when it could not start or did not exit normally
    std::string output;  // standard output and standard error together
};

// Runs a Firebird command-line tool (`args`[0], found on the PATH) with the
// administrator login in its environment.
inline IsqlRun RunAsAdmin(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env{"ISC_USER=SYSDBA", "ISC_PASSWORD=" + AdminPassword()};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ISC_USER=", 0) != 0 && entry.rfind("ISC_PASSWORD=", 0) != 0)
            env.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    IsqlRun run;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        run.output = "cannot start " + args[0];
        return run;
    }
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n > 0)
            run.output.append(buf, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs isql-fb -q -i `script` (with -b: stop at the first error) against
// `database` (empty: the script connects or creates it itself).
inline IsqlRun RunIsql(const std::string& script, const std::string& database = {},
                       bool stopAtFirstError = true) {
    std::vector<std::string> args{"isql-fb", "-q"};
    if (stopAtFirstError)
        args.push_back("-b");
    args.insert(args.end(), {"-i", script});
    if (!database.empty())
        args.push_back(database);
    return RunAsAdmin(std::move(args));
}

}  // namespace testsupport
