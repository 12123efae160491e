#pragma once

#include <string>

#include "schema/model/ConnectionOptions.h"
#include "schema/model/IBCompareOptions.h"
#include "schema/model/IBDatabaseOptions.h"
#include "schema/model/Persistent.h"
#include "schema/model/ServerVersions.h"

namespace dbc {

// InterBase/Firebird settings: server version, dialect, database character
// set, the compare switches and the facts of the connected database. Its
// descendants differ only in what a component publishes, so any of them
// assigns into any other.
class TIBServerOptions : public TAssignable<TIBServerOptions> {
  public:
    std::string ClassName() const override { return "TIBServerOptions"; }

    // Dialect 3, no character set, database facts and compare switches
    // reset; the server version stays.
    void Reset();

    TIBSQLServerVersionType SQLServerVersion = TIBSQLServerVersionType::st_FireBird_15;
    TIBSQLDialectType SQLDialect = 3;

    const std::string& DBCharSet() const { return FDBCharSet; }
    void SetDBCharSet(const std::string& value);  // stored upper-cased

    TIBCompareOptions& IBCompareOptions() { return FIBCompareOptions; }
    const TIBCompareOptions& IBCompareOptions() const { return FIBCompareOptions; }
    void SetIBCompareOptions(const TIBCompareOptions& value) { FIBCompareOptions.Assign(value); }

    TIBDatabaseOptions& DatabaseOptions() { return FDatabaseOptions; }
    const TIBDatabaseOptions& DatabaseOptions() const { return FDatabaseOptions; }

    // NUMERIC and DECIMAL above 9 digits are stored as 64-bit integers.
    bool SupportsInt64() const;
    std::string SetNamesStatement() const;
    std::string DialectStatement() const;
    std::string ConnectStatement(const TConnectionOptions& connection) const;
    std::string DatabaseInfoComment() const { return FDatabaseOptions.InfoComment(); }

    static void Copy(const TIBServerOptions& from, TIBServerOptions& to);

    // What a connection learned of its database: the server version, the
    // dialect, the character set and the database's facts; the compare
    // switches stay. A script read for that database needs all of them
    // before it is parsed.
    void AssignDatabaseFacts(const TIBServerOptions& connected);

  private:
    std::string FDBCharSet;
    TIBCompareOptions FIBCompareOptions;
    TIBDatabaseOptions FDatabaseOptions;
};

// The comparer's options.
class TIBComparerOptions : public TIBServerOptions {
  public:
    std::string ClassName() const override { return "TIBComparerOptions"; }
};

// The executor's options.
class TIBSQLExecOptions : public TIBServerOptions {
  public:
    std::string ClassName() const override { return "TIBSQLExecOptions"; }
};

// The table data comparer's options.
class TIBTableDataComparerOptions : public TIBServerOptions {
  public:
    std::string ClassName() const override { return "TIBTableDataComparerOptions"; }
};

// The connections' options.
class TIBEngineOptions : public TIBServerOptions {
  public:
    std::string ClassName() const override { return "TIBEngineOptions"; }
};

}  // namespace dbc
