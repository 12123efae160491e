#pragma once

#include <optional>
#include <string>
#include <vector>

#include "schema/model/DbEnums.h"
#include "schema/model/ServerVersions.h"

namespace dbc {

using TDatabaseTypeSet = TEnumSet<TDatabaseType>;

class TIBCompareOptions;

// One row of the comparer's pass table: Compare runs the rows in order and
// calls the pass registered under Pass when the gate holds.
struct TComparePassRow {
    int Number = 0;
    std::string Pass;
    int Argument = 0;  // the kind mask of CreateConstraints, else 0
    // Gate: every member of AllOf, and one member of AnyOf when it is not
    // empty, must be in CompareObjects; the database type must be one of
    // DatabaseTypes when it is not empty; DbCharsetCompare must be set when
    // asked; the server version must be at least MinServerVersion.
    TCmpObjSetType AllOf;
    TCmpObjSetType AnyOf;
    TDatabaseTypeSet DatabaseTypes;
    bool NeedsDbCharsetCompare = false;
    std::optional<TIBSQLServerVersionType> MinServerVersion;
    // Ask the executor for a reconnect after the pass.
    bool ReconnectAfter = false;
};

// The fixed order of the passes: the order of the change script.
const std::vector<TComparePassRow>& ComparePassTable();

bool PassGateHolds(const TComparePassRow& row, const TCmpObjSetType& compareObjects,
                   TDatabaseType databaseType, TIBSQLServerVersionType serverVersion,
                   const TIBCompareOptions& compareOptions);

// One line per row: number, pass (with its argument), gate, reconnect.
std::string PassTableText(const std::vector<TComparePassRow>& table);

}  // namespace dbc
