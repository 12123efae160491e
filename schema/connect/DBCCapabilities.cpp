/*
 * Works out which statements and features an InterBase or Firebird server offers from its version
 * alone. A table pairs each capability with the version that introduced it, and the set collects
 * those the given version has reached. InterBase 7 leaves early with dialect 3 only, since the
 * version order would otherwise credit it with Firebird features.
 */
#include "schema/connect/DBCCapabilities.h"

namespace dbc {

TDBCServerCapabilities IBServerCapabilities(TIBSQLServerVersionType version) {
    using C = TDBCServerCapability;
    using V = TIBSQLServerVersionType;
    // The first version of each.
    const struct {
        C capability;
        V from;
    } rows[] = {
        {C::scDialect3, V::st_InterBase_6x},
        {C::scRecreate, V::st_FireBird_1x},
        {C::scCreateOrAlter, V::st_FireBird_15},
        {C::scExecuteBlock, V::st_Firebird_20},
        {C::scCommentOn, V::st_Firebird_20},
        {C::scSequences, V::st_Firebird_20},
        {C::scGlobalTemporaryTables, V::st_Firebird_21},
        {C::scDatabaseTriggers, V::st_Firebird_21},
        {C::scTypeOfColumn, V::st_Firebird_25},
        {C::scAutonomousTransactions, V::st_Firebird_25},
        {C::scBoolean, V::st_Firebird_30},
        {C::scIdentity, V::st_Firebird_30},
        {C::scPackages, V::st_Firebird_30},
        {C::scStoredFunctions, V::st_Firebird_30},
        {C::scDdlTriggers, V::st_Firebird_30},
        {C::scWindowFunctions, V::st_Firebird_30},
    };
    TDBCServerCapabilities set;
    // InterBase 7 sorts among the Firebird versions but has none of their
    // statements.
    if (version == V::st_InterBase_7x || version == V::st_InterBase_75)
        return set.Include(C::scDialect3);
    // The rows are tested independently, so their order does not matter. Firebird 2.0 passes the
    // first six, up to scSequences, and fails those from 2.1 on.
    for (const auto& row : rows)
        if (AtLeast(version, row.from))
            set.Include(row.capability);
    return set;
}

}  // namespace dbc
