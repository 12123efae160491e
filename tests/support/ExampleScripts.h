#pragma once

// The example scripts the tests read: the employee database's script shipped
// with the server's documentation and the synthetic point-of-sale schema.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace testsupport {

// The whole text of a gzip file; empty when it cannot be read.
inline std::string ReadGzip(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file)
        return {};
    std::string text;
    char buffer[65536];
    int n;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0)
        text.append(buffer, n);
    gzclose(file);
    return text;
}

// The shell command that runs the synthetic point-of-sale generator with
// `arguments`: the generator QV_GEN_SCHEMA in the environment names, else the
// one the build was told of, else the one beside the checkout.
inline std::string GenSchemaCommand(const std::string& arguments) {
    const char* named = std::getenv("QV_GEN_SCHEMA");
#ifdef QV_GEN_SCHEMA
    const std::string built = QV_GEN_SCHEMA;
#else
    const std::string built = std::string(QV_SOURCE_DIR) + "/../shared/tools/gen-schema";
#endif
    return "python3 '" + (named && *named ? std::string(named) : built) + "' " + arguments;
}

// The output of the synthetic point-of-sale generator.
inline std::string Generated(const std::string& arguments) {
    FILE* pipe = popen(GenSchemaCommand("-q " + arguments).c_str(), "r");
    if (!pipe)
        return {};
    std::string text;
    char buffer[65536];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    pclose(pipe);
    return text;
}

// The generator's script without what isql -x (3.0) cannot write of the
// database it loads: an inactive index comes out active, and a column UPDATE
// granted beside the table-wide UPDATE to the same grantee comes out alone,
// the table-wide one lost. The database then holds what its dump describes.
inline std::string AsIsqlDumpsIt(const std::string& script) {
    static const std::regex inactive(R"(ALTER INDEX \S+ INACTIVE;)");
    static const std::regex tableWide(R"(GRANT ([A-Z, ]+) ON (\S+) TO (.+);)");
    static const std::regex columns(R"(GRANT UPDATE \([^)]*\) ON (\S+) TO (.+);)");
    std::set<std::pair<std::string, std::string>> updaters;
    std::smatch m;
    std::string line;
    for (std::istringstream in(script); std::getline(in, line);)
        if (std::regex_match(line, m, tableWide) &&
            std::regex_search(m[1].str(), std::regex(R"(\b(UPDATE|ALL)\b)")))
            updaters.emplace(m[2], m[3]);
    std::string kept;
    for (std::istringstream in(script); std::getline(in, line);) {
        if (std::regex_match(line, inactive))
            continue;
        if (std::regex_match(line, m, columns) && updaters.count({m[1], m[2]}))
            continue;
        kept += line + "\n";
    }
    return kept;
}

// The employee example script without its CREATE DATABASE, so that it loads
// into a scratch database; empty when the example is not installed.
inline std::string EmployeeScript() {
    std::string text = ReadGzip("/usr/share/doc/firebird3.0-common-doc/examples/employee.sql.gz");
    const std::string create = "create database 'employee.fdb';";
    const auto at = text.find(create);
    if (at == std::string::npos)
        return {};
    text.erase(at, create.size());
    return text;
}

}  // namespace testsupport
