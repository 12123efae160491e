#pragma once

// Runs DDL scripts on the test server through isql-fb and reads databases
// back with isql-fb -x. The administrator's password reaches isql through
// its environment only, never its command line.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "schema/execute/CustomSQLExec.h"
#include "tests/support/TestSettings.h"

extern char** environ;

namespace testsupport {

struct IsqlResult {
    int ExitCode = -1;
    std::string Output;  // standard output and error together
};

// Runs isql-fb with `args` (the database last), its output captured.
inline IsqlResult RunIsql(const std::vector<std::string>& args) {
    char outName[] = "/tmp/qv-isql-out-XXXXXX";
    const int outFd = ::mkstemp(outName);
    if (outFd < 0)
        throw std::runtime_error("cannot create the isql output file");
    ::close(outFd);

    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ISC_USER=", 0) != 0 && entry.rfind("ISC_PASSWORD=", 0) != 0)
            envText.push_back(entry);
    }
    envText.push_back("ISC_USER=SYSDBA");
    envText.push_back("ISC_PASSWORD=" + AdminPassword());
    std::vector<char*> envp;
    for (auto& entry : envText)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::vector<std::string> argText = {"isql-fb"};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : argText)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outName, O_WRONLY | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, "isql-fb", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    IsqlResult result;
    if (rc == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream in(outName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    result.Output = text.str();
    ::unlink(outName);
    if (rc != 0)
        throw std::runtime_error("cannot start isql-fb");
    return result;
}

// Runs `script` on `database`, stopping at the first error.
inline IsqlResult RunIsqlScript(const std::string& database, const std::string& script,
                                const std::string& charSet = "WIN1252") {
    char scriptName[] = "/tmp/qv-isql-script-XXXXXX";
    const int fd = ::mkstemp(scriptName);
    if (fd < 0)
        throw std::runtime_error("cannot create the isql script file");
    ::close(fd);
    {
        std::ofstream out(scriptName, std::ios::binary);
        out << script;
    }
    IsqlResult result = RunIsql({"-q", "-b", "-ch", charSet, "-i", scriptName, database});
    ::unlink(scriptName);
    return result;
}

// The database's DDL as isql-fb -x writes it, without the lines that name
// the database file (so that two databases can be compared).
inline std::string ExtractDdl(const std::string& database) {
    const IsqlResult result = RunIsql({"-x", "-ch", "WIN1252", database});
    if (result.ExitCode != 0)
        throw std::runtime_error("isql-fb -x failed: " + result.Output);
    std::istringstream lines(result.Output);
    std::string line, out;
    while (std::getline(lines, line))
        if (line.find("CREATE DATABASE") == std::string::npos &&
            line.find("Creating database") == std::string::npos)
            out += line + "\n";
    return out;
}

// The statements of an executor as one script: each statement's lines and
// its terminator; a comment as it is. isql cannot reconnect, so a reconnect
// becomes the COMMIT that it stands for.
inline std::string RenderScript(const dbc::TCustomSQLExec& exec) {
    std::string script;
    for (int i = 0; i < exec.Count(); ++i) {
        const dbc::TStatement& st = *exec.Statements(i);
        if (st.StatType == dbc::TStatType::stReconnect ||
            st.StatType == dbc::TStatType::stConnect) {
            script += "COMMIT;\r\n";
            continue;
        }
        std::string text;
        for (std::size_t l = 0; l < st.SQL.size(); ++l)
            text += (l ? "\r\n" : "") + st.SQL[l];
        if (st.StatType == dbc::TStatType::stComment)
            script += text + "\r\n";
        else
            script += text + st.Terminator;
    }
    return script;
}

}  // namespace testsupport
