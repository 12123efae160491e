#pragma once

#include <cstdint>

#include "schema/model/EnumSet.h"

namespace dbc {

// InterBase/Firebird server versions. Rules compare the ordinals, so the
// order is behaviour: InterBase 7.x and 7.5 lie between Firebird 1.5 and 2.0.
enum class TIBSQLServerVersionType : std::uint8_t {
    st_InterBase_4x,
    st_InterBase_5x,
    st_InterBase_6x,
    st_FireBird_1x,
    st_Yaffil_1x,
    st_FireBird_15,
    st_InterBase_7x,
    st_InterBase_75,
    st_Firebird_20,
    st_Firebird_21,
    st_Firebird_25,
    st_Firebird_30,
};
template <>
struct TEnumCount<TIBSQLServerVersionType> {
    static constexpr std::size_t Value = 12;
};
static_assert(static_cast<int>(TIBSQLServerVersionType::st_FireBird_15) == 5);
static_assert(static_cast<int>(TIBSQLServerVersionType::st_InterBase_75) == 7);
static_assert(static_cast<std::size_t>(TIBSQLServerVersionType::st_Firebird_30) + 1 ==
              TEnumCount<TIBSQLServerVersionType>::Value);
static_assert(TIBSQLServerVersionType::st_FireBird_15 < TIBSQLServerVersionType::st_InterBase_7x &&
              TIBSQLServerVersionType::st_InterBase_75 < TIBSQLServerVersionType::st_Firebird_20);

// True when `v` is `from` or a later version. Every version threshold of the
// library is written with it (never as equality with the newest version), so
// a version added later keeps the newest rules.
constexpr bool AtLeast(TIBSQLServerVersionType v, TIBSQLServerVersionType from) {
    return v >= from;
}

// SQL dialect of InterBase/Firebird: 1 to 3.
using TIBSQLDialectType = std::uint8_t;

// Versions of the other servers.
enum class TMSSQLServerVersionType : std::uint8_t {
    st_MSSQL2000,
    st_MSSQL2005,
    st_MSSQL2008,
    st_MSSQL2012,
    st_MSSQL2014,
    st_MSSQL2016,
    st_MSSQL2017,
};
enum class TMySQLServerVersionType : std::uint8_t { st_MySQL_3x, st_MySQL_4x, st_MySQL_5x };
enum class TASAServerVersionType : std::uint8_t { st_ASA5, st_ASA6, st_ASA7, st_ASA8, st_ASA9 };
enum class TASEServerVersionType : std::uint8_t { st_ASE12 };
enum class TOracleServerVersionType : std::uint8_t {
    st_Oracle_7x,
    st_Oracle_8x,
    st_Oracle_9x,
    st_Oracle_10x,
    st_Oracle_11x,
};
enum class TPGSQLServerVersionType : std::uint8_t {
    st_PostgreSQL_7x,
    st_PostgreSQL_8x,
    st_PostgreSQL_9x,
};
enum class TDB2ServerVersionType : std::uint8_t { st_DB2_8x };

}  // namespace dbc
