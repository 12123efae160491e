#pragma once

// Runs DDL scripts on the test server through isql-fb and reads databases
// back with isql-fb -x. The administrator's password reaches isql through
// its environment only, never its command line.
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "schema/execute/CustomSQLExec.h"
#include "tests/support/Isql.h"

namespace testsupport {

struct IsqlResult {
    int ExitCode = -1;
    std::string Output;  // standard output and error together
};

// Runs isql-fb with `args` (the database last), its output captured.
inline IsqlResult RunIsqlArgs(const std::vector<std::string>& args) {
    std::vector<std::string> command{"isql-fb"};
    command.insert(command.end(), args.begin(), args.end());
    const IsqlRun run = RunAsAdmin(std::move(command));
    if (run.exitCode == -1 && run.output.starts_with("cannot start"))
        throw std::runtime_error("cannot start isql-fb");
    return {run.exitCode, run.output};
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
    IsqlResult result = RunIsqlArgs({"-q", "-b", "-ch", charSet, "-i", scriptName, database});
    ::unlink(scriptName);
    return result;
}

// The database's DDL as isql-fb -x writes it through a connection in
// `charSet`, without the lines that name the database file (so that two
// databases can be compared).
inline std::string ExtractDdl(const std::string& database, const std::string& charSet = "WIN1252") {
    const IsqlResult result = RunIsqlArgs({"-x", "-ch", charSet, database});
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
