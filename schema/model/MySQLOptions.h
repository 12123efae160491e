/*
 * Holds the option values of a MySQL server, of its comparison rules and of a MySQL table as plain
 * public fields. Each class derives from TAssignable with itself as the argument and supplies a
 * static Copy that lists its fields.
 */
#pragma once

#include <string>

#include "schema/model/Persistent.h"
#include "schema/model/ServerVersions.h"

namespace dbc {

class TMySQLCompareOptions : public TAssignable<TMySQLCompareOptions> {
  public:
    std::string ClassName() const override { return "TMySQLCompareOptions"; }

    // With true, the default, names that differ only in letter case count as different.
    bool CaseSensitiveIdentifiers = true;

    static void Copy(const TMySQLCompareOptions& from, TMySQLCompareOptions& to) {
        to.CaseSensitiveIdentifiers = from.CaseSensitiveIdentifiers;
    }
};

class TMySQLServerOptions : public TAssignable<TMySQLServerOptions> {
  public:
    std::string ClassName() const override { return "TMySQLServerOptions"; }
    // Restores the version and empties both strings; MySQLCompareOptions keeps its value.
    void Reset();

    TMySQLServerVersionType SQLServerVersion = TMySQLServerVersionType::st_MySQL_5x;
    std::string CharSet;
    std::string Names;
    TMySQLCompareOptions MySQLCompareOptions;

    static void Copy(const TMySQLServerOptions& from, TMySQLServerOptions& to);
};

// Table clause values of a MySQL table; 0 or empty means not set.
class TMySQLTableOptions : public TAssignable<TMySQLTableOptions> {
  public:
    std::string ClassName() const override { return "TMySQLTableOptions"; }
    void Reset();

    void SetDefaultCharset(const std::string& value) { DefaultCharset = value; }
    // The clause lines, each preceded by CR LF.
    std::string TableOptionsText() const;

    std::string Engine;
    int AvgRowLength = 0;
    std::string DefaultCharset;
    int Checksum = 0;
    std::string DefaultCollate;
    std::string Comment;
    std::string Connection;
    std::string DataDirectory;
    int DelayKeyWrite = 0;
    std::string IndexDirectory;
    std::string InsertMethod;
    int KeyBlockSize = 0;
    int MaxRows = 0;
    int MinRows = 0;
    std::string PackKeys;
    std::string Password;
    std::string RowFormat;

    // Reset runs through this function as well, so a field left out here would be neither copied
    // nor reset.
    static void Copy(const TMySQLTableOptions& from, TMySQLTableOptions& to);
};

}  // namespace dbc
