#pragma once

// The example scripts the tests read: the employee database's script shipped
// with the server's documentation and the synthetic point-of-sale schema.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

// The output of the synthetic point-of-sale generator beside the checkout
// (QV_GEN_SCHEMA names it where the checkout stands elsewhere).
inline std::string Generated(const std::string& arguments) {
    const char* named = std::getenv("QV_GEN_SCHEMA");
    const std::string tool =
        named && *named ? named : std::string(QV_SOURCE_DIR) + "/../shared/tools/gen-schema";
    FILE* pipe = popen(("python3 '" + tool + "' -q " + arguments).c_str(), "r");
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
