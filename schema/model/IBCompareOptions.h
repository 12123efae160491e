#pragma once

#include "schema/model/DbEnums.h"
#include "schema/model/Persistent.h"

namespace dbc {

// Compare switches of InterBase/Firebird. Assign and AssignTo copy every
// switch except UseRECONNECT, which the destination keeps.
class TIBCompareOptions : public TAssignable<TIBCompareOptions> {
  public:
    std::string ClassName() const override { return "TIBCompareOptions"; }

    // Back to the defaults, except ModifySystemTables, GenerateCOMMIT and
    // AllowDataTypeConversion, which keep their values.
    void Reset();

    bool DbCharsetCompare = false;
    bool FldCharsetCompare = false;
    TUpdateDescriptionType UpdateDescriptionMode = TUpdateDescriptionType::udSysTables;
    bool ModifySystemTables = false;
    bool GenerateCOMMIT = false;
    bool UseRECONNECT = true;
    bool AllowDataTypeConversion = false;
    bool UpdateFieldPosition = true;
    bool ExtractOnlyComparedObjects = true;
    bool IgnoreIBEObjects = true;

    static void Copy(const TIBCompareOptions& from, TIBCompareOptions& to);
};

}  // namespace dbc
