#include "schema/extract/IBDBExtract.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::FunctionsQueryLines() const {
    std::vector<std::string> lines = {"select * from rdb$Functions",
                                      "where (rdb$system_flag<>1 or rdb$system_flag is null)"};
    if (HasPackageName)
        lines.push_back("AND RDB$PACKAGE_NAME IS NULL");
    lines.push_back("order by Rdb$Function_Name");
    return lines;
}

// With argument names the type of an argument on a domain is the domain's.
// The function's name is a parameter.
std::string TIBDBExtract::ArgumentQueryText() const {
    auto fromDomain = [](const std::string& column, const char* tail) {
        return " CASE WHEN (A.RDB$FIELD_SOURCE IS NULL) THEN A." + column + " ELSE F." + column +
               " END AS " + column + tail;
    };
    std::string s = " SELECT";
    if (HasArgumentName)
        s += fromDomain("Rdb$Field_Type", ",") + fromDomain("Rdb$Field_Length", ",") +
             fromDomain("Rdb$Field_Scale", ",") + fromDomain("Rdb$Field_Sub_Type", ",") +
             fromDomain("Rdb$Character_Set_ID", ", ");
    else
        s += " A.Rdb$Field_Type, A.Rdb$Field_Length, A.Rdb$Field_Scale,"
             " A.Rdb$Field_Sub_Type, A.Rdb$Character_Set_ID, ";
    s += " A.Rdb$Mechanism, A.Rdb$Argument_Position,";
    if (HasArgPrecision)
        s += " A.Rdb$Field_Precision,";
    if (HasArgumentName)
        s += " A.RDB$ARGUMENT_NAME, A.RDB$FIELD_SOURCE,";
    if (HasArgDescription)
        s += " A.RDB$DESCRIPTION,";
    s += " C.RDB$Character_Set_Name,";
    s += " C.RDB$Bytes_Per_Character";
    s += " from Rdb$Function_Arguments A";
    if (HasArgumentName)
        s += " LEFT JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=A.RDB$FIELD_SOURCE"
             " LEFT JOIN Rdb$Character_Sets C ON C.Rdb$Character_Set_ID="
             " CASE WHEN (A.RDB$FIELD_SOURCE IS NULL) THEN A.Rdb$Character_Set_ID ELSE "
             "F.Rdb$Character_Set_ID END";
    else
        s += " LEFT JOIN Rdb$Character_Sets C ON C.Rdb$Character_Set_ID=A.Rdb$Character_Set_ID";
    s += " where A.Rdb$Function_Name=:FUNCTION_NAME";
    s += " Order by A.Rdb$Argument_Position";
    return s;
}

// Reads nothing yet: external functions and routines are kinds of their own
// that the structure does not hold yet.
void TIBDBExtract::ExtractFunctions() {}

}  // namespace dbc
