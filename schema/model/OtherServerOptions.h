/*
 * Gives the Oracle, PostgreSQL and DB2 options one shared shape: a version with a default, a reset
 * and a copy. Each class passes itself as Self, so TAssignable accepts only options of the same
 * server, and assigning Oracle options to PostgreSQL ones raises EConvertError.
 */
#pragma once

#include <string>

#include "schema/model/Persistent.h"
#include "schema/model/ServerVersions.h"

namespace dbc {

// Options of a server that carries nothing but its version.
template <class Self, class Version, Version Default>
class TVersionOnlyServerOptions : public TAssignable<Self> {
  public:
    void Reset() { SQLServerVersion = Default; }

    Version SQLServerVersion = Default;

    // TAssignable calls this as Self::Copy. A class that gains another field needs its own Copy
    // and Reset, or that field is left out of both.
    static void Copy(const Self& from, Self& to) { to.SQLServerVersion = from.SQLServerVersion; }
};

class TOracleServerOptions
    : public TVersionOnlyServerOptions<TOracleServerOptions, TOracleServerVersionType,
                                       TOracleServerVersionType::st_Oracle_10x> {
  public:
    std::string ClassName() const override { return "TOracleServerOptions"; }
};

class TPGSQLServerOptions
    : public TVersionOnlyServerOptions<TPGSQLServerOptions, TPGSQLServerVersionType,
                                       TPGSQLServerVersionType::st_PostgreSQL_8x> {
  public:
    std::string ClassName() const override { return "TPGSQLServerOptions"; }
};

class TDB2ServerOptions : public TVersionOnlyServerOptions<TDB2ServerOptions, TDB2ServerVersionType,
                                                           TDB2ServerVersionType::st_DB2_8x> {
  public:
    std::string ClassName() const override { return "TDB2ServerOptions"; }
};

}  // namespace dbc
