#pragma once

#include <string>

#include "schema/model/Persistent.h"

namespace dbc {

// Facts about the connected InterBase/Firebird database, filled by the
// connection after every connect. Zero or empty means not read.
class TIBDatabaseOptions : public TAssignable<TIBDatabaseOptions> {
  public:
    std::string ClassName() const override { return "TIBDatabaseOptions"; }

    void Reset();

    // The database-information comment of a script header; empty when
    // nothing is known.
    std::string InfoComment() const;

    std::string ServerVersionText;
    std::string ImplementationText;  // the server's, from its service manager
    int ODSMajorVersion = 0;
    int ODSMinorVersion = 0;
    int PageSize = 0;
    int ForcedWrites = 0;  // 0/1
    int SweepInterval = 0;
    int ReadOnly = 0;  // 0/1
    int NumBuffers = 0;
    int DBSQLDialect = 0;

    static void Copy(const TIBDatabaseOptions& from, TIBDatabaseOptions& to);
};

}  // namespace dbc
