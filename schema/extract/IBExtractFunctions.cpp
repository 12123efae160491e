/*
 * Reads the functions of rdb$Functions and divides them into external functions and functions
 * written in PSQL, the latter held as procedure objects marked as functions. ExtractFunctions
 * prepares the argument queries once, walks the function rows and passes each row with the fitting
 * query to a reader. The reader sets the function name as the parameter, reads the arguments and
 * closes the query again, ready for the next function. The Has flags steer both the selected
 * columns and the columns read, so a change to one side must be made on the other.
 */
#include <algorithm>

#include "schema/extract/IBDBExtract.h"
#include "schema/objects/DataTypes.h"
#include "schema/objects/FldData.h"
#include "schema/objects/PrcData.h"
#include "schema/objects/UdfData.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::FunctionsQueryLines() const {
    // In SQL a null flag compared with <> is neither true nor false, so without the second test
    // rows with a null flag would drop out.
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
    // Builds one CASE column that keeps the plain column name as its alias, so ReadArgument finds
    // the same names in both variants. For Rdb$Field_Type it gives "CASE WHEN (A.RDB$FIELD_SOURCE
    // IS NULL) THEN A.Rdb$Field_Type ELSE F.Rdb$Field_Type END AS Rdb$Field_Type" and then the
    // tail.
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
    // Left joins keep arguments that have no domain or no character set. The character set is
    // joined through the same CASE as the type, so that its name and bytes per character belong to
    // the id selected above.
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

// The arguments of a PSQL function in the columns of the procedure
// parameters, so that they are read the same way: domain, TYPE OF,
// default, NOT NULL and collation. Packaged functions are not among them.
std::vector<std::string> TIBDBExtract::FunctionParametersQueryLines() const {
    // RDB$PARAMETER_TYPE is computed, as functions have only a return position: with
    // RDB$RETURN_ARGUMENT 0 the row at position 0 gets 1 and those at 1 and 2 get 0. ReadParameter
    // then files the return value as an output parameter and the others as inputs. The aliases
    // must match the names that ReadParameter asks for.
    std::vector<std::string> lines = {
        "select P.RDB$ARGUMENT_NAME RDB$PARAMETER_NAME,",
        "CASE WHEN P.RDB$ARGUMENT_POSITION = (SELECT FN.RDB$RETURN_ARGUMENT FROM RDB$FUNCTIONS FN",
        "WHERE FN.RDB$FUNCTION_NAME = P.RDB$FUNCTION_NAME AND FN.RDB$PACKAGE_NAME IS NULL)",
        "THEN 1 ELSE 0 END RDB$PARAMETER_TYPE,",
        "P.RDB$ARGUMENT_POSITION RDB$PARAMETER_NUMBER,",
        "P.RDB$DESCRIPTION,",
        "P.RDB$FIELD_SOURCE,",
        "F.RDB$FIELD_TYPE F_FLD_TYPE,",
        "F.RDB$FIELD_LENGTH F_FLD_LENGTH,",
        "F.RDB$CHARACTER_LENGTH F_CHR_LENGTH,",
        "F.RDB$FIELD_SUB_TYPE F_FLD_SUB_TYPE,",
        "F.RDB$SEGMENT_LENGTH F_SEGMENT_LENGTH,",
        "F.RDB$DEFAULT_SOURCE FLD_DEFAULT_SOURCE,",
        "F.RDB$FIELD_PRECISION F_FLD_PRECISION,",
        "P.RDB$ARGUMENT_MECHANISM RDB$PARAMETER_MECHANISM,",
        "P.RDB$DEFAULT_SOURCE as PROC_DEFAULT_SOURCE,",
        "P.RDB$COLLATION_ID as PROC_COLLATION_ID,",
        "P.RDB$NULL_FLAG as PROC_NULL_FLAG,",
        "F.RDB$FIELD_SCALE F_FLD_SCALE,",
        "F.RDB$Character_Set_ID,",
        "F.RDB$Collation_ID, F.RDB$DEFAULT_SOURCE,",
        "(Select C1.Rdb$Collation_Name from Rdb$Collations C1",
        "where C1.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID",
        "and C1.Rdb$Collation_ID=F.Rdb$Collation_ID) Rdb$Collation_Name,",
        "(Select C1.Rdb$Collation_Name from Rdb$Collations C1",
        "where C1.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID",
        "and C1.Rdb$Collation_ID=P.Rdb$Collation_ID) as Proc_Collation_Name,",
        "P.RDB$RELATION_NAME, P.RDB$FIELD_NAME,",
        "(Select C2.Rdb$Character_Set_Name from Rdb$Character_Sets C2",
        "where C2.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID) Rdb$Character_Set_Name",
        "from rdb$function_arguments P, rdb$fields F",
        "where P.rdb$function_name = :FUNCTION_NAME and P.RDB$PACKAGE_NAME IS NULL",
        "and F.rdb$field_name = P.rdb$field_source",
        "Order by P.rdb$argument_position"};
    return lines;
}

// Fills one field from the current argument row; it serves the return value and the parameters
// alike. The mechanism is left to the caller, since it means different things for the two.
void TIBDBExtract::ReadArgument(TFldData& fld, TDBCQuery& a) {
    if (HasArgumentName)
        fld.ObjName = FieldName(a, "RDB$ARGUMENT_NAME");
    if (HasArgDescription)
        fld.SetDescription(FieldName(a, "RDB$DESCRIPTION"));
    const int fieldType = FieldInt(a, "RDB$FIELD_TYPE");
    fld.FieldTypeCode = fieldType;
    fld.DataType = fld.TypeFromIBFieldType(fieldType);
    fld.Length = FieldInt(a, "RDB$FIELD_LENGTH");
    fld.CharLength = fld.Length;
    // The server's length is in bytes: 40 bytes at 4 bytes per character make 10 characters. The
    // lower bound of 1 keeps the division valid when the figure reads as 0.
    if (IsIBCharType(fld.DataType))
        fld.CharLength = fld.Length / std::max(1, FieldInt(a, "RDB$BYTES_PER_CHARACTER"));
    const int subType = FieldInt(a, "RDB$FIELD_SUB_TYPE");
    // A precision the query did not select is passed as absent, and the last argument tells the
    // callee whether the column was there at all.
    ResolveNumericType(fieldType, subType,
                       HasArgPrecision ? FieldOptInt(a, "RDB$FIELD_PRECISION") : std::nullopt,
                       FieldOptInt(a, "RDB$FIELD_SCALE"), fld, HasArgPrecision);
    fld.SubType = subType;
    // The argument query selects no collation, so only the character set is passed on.
    fld.SetCharsetCollation(FieldInt(a, "RDB$CHARACTER_SET_ID"),
                            FieldName(a, "RDB$CHARACTER_SET_NAME"), {}, 0);
}

// Builds one external function from the current row of f. The args query must be prepared and
// closed on entry, and it is closed again on the way out.
void TIBDBExtract::ReadExternalFunction(TDBCQuery& f, TDBCQuery& args) {
    auto udf = std::make_unique<TUdfData>(Objs());
    udf->SetObjName(FieldName(f, "RDB$FUNCTION_NAME"));
    udf->EntryPoint = FieldName(f, "RDB$ENTRYPOINT");
    udf->ModuleName = FieldName(f, "RDB$MODULE_NAME");
    udf->SetDescription(FieldText(f, "RDB$DESCRIPTION"));
    const int returnArgument = FieldInt(f, "RDB$RETURN_ARGUMENT");
    args.ParamByName("FUNCTION_NAME")->SetAsString(udf->ObjName);
    for (args.Open(); !args.Eof(); args.Next()) {
        const int position = FieldInt(args, "RDB$ARGUMENT_POSITION");
        const int mechanism = FieldInt(args, "RDB$MECHANISM");
        if (position == returnArgument) {
            TFldData& ret = *udf->ReturnValue;
            ret.Owner = udf.get();
            ret.TableName = udf->ObjName;
            ReadArgument(ret, args);
            // Mechanism -1 marks a result to be freed, 0 a result by value and 2 one by
            // descriptor; other values set none of the three.
            if (mechanism == -1)
                udf->FreeIt = true;
            else if (mechanism == 0)
                ret.ByValue = true;
            else if (mechanism == 2)
                ret.ByDescriptor = true;
            if (returnArgument != 0)
                ret.ReturnParamNo = returnArgument;
        }
        // This is a separate test, not an else: with return argument 2 the row at position 2
        // becomes both the return value and a parameter. With return argument 0 the row at
        // position 0 is the return value alone.
        if (position != 0) {
            TFldData* param = udf->AddParam();
            param->TableName = udf->ObjName;
            ReadArgument(*param, args);
            param->ByDescriptor = mechanism == 2;
        }
    }
    args.Close();
    std::unique_ptr<TDbObj> obj = std::move(udf);
    AddReadObject(obj, TDbObject::dboFunction, "---" + obj->ObjName);
}

// Builds one PSQL function as a TPrcData. Its arguments go through the same ReadParameter as those
// of procedures, which works because the query imitates the procedure columns.
void TIBDBExtract::ReadPsqlFunction(TDBCQuery& f, TDBCQuery& params) {
    auto fn = std::make_unique<TPrcData>(Objs());
    fn->IsFunction = true;
    fn->SetObjName(FieldName(f, "RDB$FUNCTION_NAME"));
    fn->SetDescription(FieldText(f, "RDB$DESCRIPTION"));
    fn->Source = SourceText(FieldText(f, "RDB$FUNCTION_SOURCE"));
    fn->Deterministic = FieldInt(f, "RDB$DETERMINISTIC_FLAG") == 1;
    params.ParamByName("FUNCTION_NAME")->SetAsString(fn->ObjName);
    for (params.Open(); !params.Eof(); params.Next())
        ReadParameter(*fn, params);
    params.Close();
    // The name is copied first because fn is empty after the move.
    const std::string name = fn->ObjName;
    std::unique_ptr<TDbObj> obj = std::move(fn);
    AddReadObject(obj, name, TDbObject::dboFunction, "---" + name);
}

// From Firebird 3 on only rows with the legacy flag are external functions:
// UDR functions have an entry point too but are routines of an engine.
void TIBDBExtract::ExtractFunctions() {
    LogLine("Extracting functions...");
    std::unique_ptr<TDBCQuery> args = dbcConnection_->CreateQuery();
    SetQueryLines(*args, {ArgumentQueryText()});
    // Prepared once, outside the loop; from one function to the next only the FUNCTION_NAME value
    // changes.
    args->Prepare();
    std::unique_ptr<TDBCQuery> params;
    // On servers without function sources params stays null, and the loop tests for that before it
    // reads a PSQL function.
    if (HasFunctionSource) {
        params = dbcConnection_->CreateQuery();
        SetQueryLines(*params, FunctionParametersQueryLines());
        params->Prepare();
    }
    OpenQuery(FunctionsQueryLines());
    TDBCQuery& q = *query_;
    for (; !q.Eof(); q.Next()) {
        const bool hasEntryPoint = !FieldName(q, "RDB$ENTRYPOINT").empty();
        const bool hasModule = !FieldName(q, "RDB$MODULE_NAME").empty();
        // Without the package column each function counts as external, and the short circuit keeps
        // RDB$LEGACY_FLAG from being read there. A row that is neither legacy nor free of entry
        // point and module produces no object.
        const bool legacy = !HasPackageName || FieldInt(q, "RDB$LEGACY_FLAG") == 1;
        if (legacy)
            ReadExternalFunction(q, *args);
        else if (params && !hasEntryPoint && !hasModule)
            ReadPsqlFunction(q, *params);
        if (StopAfterObject())
            break;
    }
    CloseQuery();
}

}  // namespace dbc
