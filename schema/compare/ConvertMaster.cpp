/*
 * Turns the master structure into one of the target's database type, in place, so that the two can
 * be compared. It returns true without converting when a side is absent or the types already
 * agree, and false only when no conversion to the target's type is found.
 */
#include "schema/compare/DBComparer.h"
#include "schema/compare/MasterConversion.h"
#include "schema/model/DBStructure.h"

namespace dbc {

bool TDBComparer::ConvertMaster() {
    TObjs* master = MasterObjs();
    TObjs* target = TargetObjs();
    if (!master || !target || master->DatabaseType() == target->DatabaseType())
        return true;
    const TMasterConversion* conversion = FindMasterConversion(target->DatabaseType());
    if (!conversion) {
        // Compared unconverted, every difference of form would be a change.
        DoError(
            "The master structure is of another database type than the target; "
            "converting it to the target's type is not supported.");
        return false;
    }
    DoLog(conversion->LogLine);
    // The object kinds this conversion removes are taken out of the comparison, and both sides get
    // the same reduced set.
    SetCompareObjects(CompareObjects() - conversion->Removed);
    master->CompareObjects = CompareObjects();
    target->CompareObjects = CompareObjects();
    conversion->Convert(*master, target->IBServerOptions.SQLServerVersion);
    return true;
}

}  // namespace dbc
