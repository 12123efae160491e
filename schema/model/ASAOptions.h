/*
 * Holds what is known about an ASA server in three option classes: compare switches, database
 * facts, and a server object that contains one of each beside the version. Each class passes
 * itself to TAssignable as the template argument and supplies a static Copy that names its fields
 * one by one.
 */
#pragma once

#include <string>

#include "schema/model/Persistent.h"
#include "schema/model/ServerVersions.h"

namespace dbc {

class TASACompareOptions : public TAssignable<TASACompareOptions> {
  public:
    std::string ClassName() const override { return "TASACompareOptions"; }

    bool CaseSensitiveIdentifiers = false;

    static void Copy(const TASACompareOptions& from, TASACompareOptions& to) {
        to.CaseSensitiveIdentifiers = from.CaseSensitiveIdentifiers;
    }
};

// Facts of a connected ASA database.
class TASADatabaseOptions : public TAssignable<TASADatabaseOptions> {
  public:
    std::string ClassName() const override { return "TASADatabaseOptions"; }
    void Reset();

    // These initialisers are also the values Reset restores, since it copies from a fresh object.
    bool QuotedIdentifier = true;
    bool AnsiNulls = true;
    std::string Collation;
    std::string CharSet;
    int PageSize = 0;

    static void Copy(const TASADatabaseOptions& from, TASADatabaseOptions& to);
};

class TASAServerOptions : public TAssignable<TASAServerOptions> {
  public:
    std::string ClassName() const override { return "TASAServerOptions"; }
    void Reset();

    // Reset names st_ASA9 again, so the two have to change together.
    TASAServerVersionType SQLServerVersion = TASAServerVersionType::st_ASA9;
    TASACompareOptions ASACompareOptions;
    TASADatabaseOptions DatabaseOptions;

    static void Copy(const TASAServerOptions& from, TASAServerOptions& to);
};

}  // namespace dbc
