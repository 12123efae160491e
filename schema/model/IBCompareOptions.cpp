/*
 * Restores the compare switches to their defaults and copies them between option objects.
 */
#include "schema/model/IBCompareOptions.h"

namespace dbc {

void TIBCompareOptions::Reset() {
    UseRECONNECT = true;
    DbCharsetCompare = false;
    FldCharsetCompare = false;
    UpdateDescriptionMode = TUpdateDescriptionType::udSysTables;
    UpdateFieldPosition = true;
    ExtractOnlyComparedObjects = true;
    IgnoreIBEObjects = true;
}

// Each switch is copied by its own line, so one added to the class is not carried over until it
// gets a line here as well as a decision in Reset.
void TIBCompareOptions::Copy(const TIBCompareOptions& from, TIBCompareOptions& to) {
    to.DbCharsetCompare = from.DbCharsetCompare;
    to.FldCharsetCompare = from.FldCharsetCompare;
    to.UpdateDescriptionMode = from.UpdateDescriptionMode;
    to.ModifySystemTables = from.ModifySystemTables;
    to.GenerateCOMMIT = from.GenerateCOMMIT;
    to.AllowDataTypeConversion = from.AllowDataTypeConversion;
    to.UpdateFieldPosition = from.UpdateFieldPosition;
    to.ExtractOnlyComparedObjects = from.ExtractOnlyComparedObjects;
    to.IgnoreIBEObjects = from.IgnoreIBEObjects;
}

}  // namespace dbc
