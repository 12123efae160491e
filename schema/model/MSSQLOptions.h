/*
 * Holds the MSSQL settings as three plain value classes, with the server options containing one
 * compare and one database group. Each class derives from TAssignable with itself as the argument
 * and supplies a static Copy that lists its fields.
 */
#pragma once

#include <string>

#include "schema/model/Persistent.h"
#include "schema/model/ServerVersions.h"

namespace dbc {

// Compare switches of MSSQL. Reset leaves UpdateColumnPosition.
class TMSSQLCompareOptions : public TAssignable<TMSSQLCompareOptions> {
  public:
    std::string ClassName() const override { return "TMSSQLCompareOptions"; }
    void Reset();

    bool IgnoreFileGroup = false;
    // The only compare switch that starts on; Reset repeats this value by hand, so both places
    // must change together.
    bool IgnoreSysName = true;
    bool CaseSensitiveIdentifiers = false;
    bool UpdateColumnPosition = false;

    static void Copy(const TMSSQLCompareOptions& from, TMSSQLCompareOptions& to);
};

// Facts of a connected MSSQL database.
class TMSSQLDatabaseOptions : public TAssignable<TMSSQLDatabaseOptions> {
  public:
    std::string ClassName() const override { return "TMSSQLDatabaseOptions"; }
    void Reset();

    std::string ServerVersionText;
    bool RecursiveTriggers = false;
    bool AnsiNullDefault = false;
    bool AnsiNulls = false;
    bool QuotedIdentifier = false;
    int ServerVersion = 0;
    // 1 to 90 writes descriptions with "exec dbo.sp_addextendedproperty ".
    int CompatibilityLevel = 0;

    static void Copy(const TMSSQLDatabaseOptions& from, TMSSQLDatabaseOptions& to);
};

// Both groups are members by value, so two server option objects share no state and a copy can be
// changed without touching its source.
class TMSSQLServerOptions : public TAssignable<TMSSQLServerOptions> {
  public:
    std::string ClassName() const override { return "TMSSQLServerOptions"; }
    void Reset();

    TMSSQLServerVersionType SQLServerVersion = TMSSQLServerVersionType::st_MSSQL2000;
    std::string Collation;
    std::string DBCharSet;
    TMSSQLCompareOptions MSSQLCompareOptions;
    TMSSQLDatabaseOptions DatabaseOptions;

    static void Copy(const TMSSQLServerOptions& from, TMSSQLServerOptions& to);
};

}  // namespace dbc
