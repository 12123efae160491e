/*
 * Reads stored procedures with their parameters, and then the packages, as one extraction step.
 * The procedures are first collected in memory, a second query brings the parameters of all of
 * them, and a map by name leads each parameter row to its procedure; only then are the objects
 * handed to AddReadObject. ReadParameter also serves PSQL functions, so the column names it asks
 * for are shared between two queries. Optional columns hang on Has flags that must agree between
 * the query text and the reading code.
 */
#include <unordered_map>

#include "schema/extract/IBDBExtract.h"
#include "schema/objects/DataTypes.h"
#include "schema/objects/FldData.h"
#include "schema/objects/PkgData.h"
#include "schema/objects/PrcData.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::ProceduresQueryLines() const {
    std::vector<std::string> lines = {
        " Select rdb$Procedure_Name, rdb$System_Flag, rdb$Description, ",
        " rdb$Procedure_Source, rdb$Procedure_BLR "};
    // A short body comes with the row on Firebird 3: a text read apart costs
    // two trips to the server.
    if (HasPackageName)
        lines.push_back(ShortTextColumn("rdb$Procedure_Source", "SHORT_SOURCE"));
    // The null test keeps rows whose system flag was never set, since a null compared with <> does
    // not pass the condition.
    lines.insert(lines.end(), {" from rdb$procedures ",
                               " where (Rdb$System_Flag <> 1 or Rdb$System_Flag is Null) "});
    if (HasPackageName)
        lines.push_back("AND RDB$PACKAGE_NAME IS NULL");
    if (IgnoreIBEObjects())
        lines.push_back(" and rdb$procedure_name not like 'IBE$%' ");
    lines.push_back(" order by rdb$procedure_name ");
    return lines;
}

// With allRoutines the text selects the procedure name, which is needed to assign the rows, and
// takes no parameter; otherwise it is limited to the one procedure in :RDB$PROCEDURE_NAME.
std::vector<std::string> TIBDBExtract::ParametersQueryLines(bool allRoutines) const {
    std::vector<std::string> lines = {
        allRoutines ? "select P.RDB$PROCEDURE_NAME, P.RDB$PARAMETER_NAME,"
                    : "select P.RDB$PARAMETER_NAME,",
        "P.RDB$PARAMETER_TYPE,",
        "P.RDB$PARAMETER_NUMBER,",
        "P.RDB$DESCRIPTION,",
        "P.RDB$FIELD_SOURCE,",
        "F.RDB$FIELD_TYPE F_FLD_TYPE,",
        "F.RDB$FIELD_LENGTH F_FLD_LENGTH,",
        "F.RDB$CHARACTER_LENGTH F_CHR_LENGTH,",
        "F.RDB$FIELD_SUB_TYPE F_FLD_SUB_TYPE,",
        "F.RDB$SEGMENT_LENGTH F_SEGMENT_LENGTH,",
        "F.RDB$DEFAULT_SOURCE FLD_DEFAULT_SOURCE,",
    };
    // Each optional column here is read in ReadParameter under the same flag; selecting and
    // reading must change together.
    if (HasFieldPrecision)
        lines.push_back("F.RDB$FIELD_PRECISION F_FLD_PRECISION,");
    if (HasParamMechanism)
        lines.push_back("P.Rdb$Parameter_Mechanism,");
    if (HasParamDefaultSource)
        lines.push_back("P.Rdb$DEFAULT_SOURCE as PROC_DEFAULT_SOURCE,");
    if (HasParamCollation)
        lines.push_back("P.Rdb$COLLATION_ID as PROC_COLLATION_ID,");
    if (HasParamNullFlag)
        lines.push_back("P.Rdb$NULL_FLAG as PROC_NULL_FLAG,");
    lines.insert(lines.end(), {"F.RDB$FIELD_SCALE F_FLD_SCALE,", "F.RDB$Character_Set_ID,",
                               "F.RDB$Collation_ID, F.RDB$DEFAULT_SOURCE,",
                               "(Select C1.Rdb$Collation_Name from Rdb$Collations C1",
                               "where C1.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID",
                               "and C1.Rdb$Collation_ID=F.Rdb$Collation_ID) Rdb$Collation_Name,"});
    // The collation is looked up by the parameter's own id but within the domain's character set,
    // because collation ids are unique only inside a character set.
    if (HasParamCollation)
        lines.insert(lines.end(),
                     {"(Select C1.Rdb$Collation_Name from Rdb$Collations C1",
                      "where C1.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID",
                      "and C1.Rdb$Collation_ID=P.Rdb$Collation_ID) as Proc_Collation_Name,"});
    if (HasParamRelationName)
        lines.push_back("P.RDB$RELATION_NAME, P.RDB$FIELD_NAME,");
    lines.insert(lines.end(),
                 {"(Select C2.Rdb$Character_Set_Name from Rdb$Character_Sets C2",
                  "where C2.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID) Rdb$Character_Set_Name",
                  "from rdb$procedure_parameters P, rdb$fields F",
                  allRoutines ? "where F.rdb$field_name = P.rdb$field_source"
                              : "where P.rdb$procedure_name = :RDB$PROCEDURE_NAME and "
                                "F.rdb$field_name = P.rdb$field_source"});
    // Packaged routines' parameters are not a standalone routine's; the
    // server's index on the parameters starts with the package's name, so
    // without it every routine would scan them all.
    if (HasPackageName)
        lines.push_back("and P.RDB$PACKAGE_NAME IS NULL");
    // Parameters are added in row order, so sorting by type and number puts inputs before outputs
    // and each group in its declared order.
    lines.push_back(allRoutines ? "Order by P.rdb$procedure_name, P.rdb$parameter_type, "
                                  "P.rdb$parameter_number"
                                : "Order by P.rdb$parameter_type, P.rdb$parameter_number");
    return lines;
}

std::vector<std::string> TIBDBExtract::PackagesQueryLines() {
    return {"SELECT P.RDB$PACKAGE_NAME, P.RDB$SYSTEM_FLAG, P.RDB$DESCRIPTION, ",
            "P.RDB$PACKAGE_HEADER_SOURCE, P.RDB$PACKAGE_BODY_SOURCE, P.RDB$VALID_BODY_FLAG",
            "FROM RDB$PACKAGES P", "WHERE (P.RDB$SYSTEM_FLAG=0 OR P.RDB$SYSTEM_FLAG IS NULL)",
            "ORDER BY P.RDB$PACKAGE_NAME"};
}

// The packages follow within the same step, whatever the procedure option
// says: a package left unread would be created again, or dropped, by the
// comparison.
void TIBDBExtract::ExtractProcedures() {
    // Packages are skipped only when ReadProcedures reports a stop. With procedures not selected
    // the condition is false at once and the packages are still read.
    if (ExtractSet.Contains(TCmpObjType::coProcedure) && ReadProcedures())
        return;
    if (HasPackagesTable)
        ExtractPackages();
}

// The routines first, then every parameter in one result, each to its
// routine: a query per routine would cost a trip to the server each. True
// when a stop request ended the reading.
bool TIBDBExtract::ReadProcedures() {
    LogLine("Extracting procedures...");
    std::vector<std::unique_ptr<TDbObj>> read;
    // The map holds plain pointers into the objects owned by read. They stay valid when the vector
    // grows, because only the unique_ptrs move and not the objects.
    std::unordered_map<std::string, TPrcData*> byName;
    OpenQuery(ProceduresQueryLines());
    TDBCQuery& q = *query_;
    for (; !q.Eof(); q.Next()) {
        auto prc = std::make_unique<TPrcData>(Objs());
        const std::string name = FieldName(q, "RDB$PROCEDURE_NAME");
        prc->SetObjName(name);
        prc->SetDescription(FieldText(q, "RDB$DESCRIPTION"));
        prc->Source = SourceText(ShortOrWholeText(q, "RDB$PROCEDURE_SOURCE", "SHORT_SOURCE"));
        byName.emplace(name, prc.get());
        read.push_back(std::move(prc));
    }
    CloseQuery();
    // With no procedures there is nothing to assign, and the second query is saved.
    if (!read.empty()) {
        OpenQuery(ParametersQueryLines(true));
        for (; !q.Eof(); q.Next()) {
            const auto routine = byName.find(FieldName(q, "RDB$PROCEDURE_NAME"));
            // The parameter query does not filter by system flag or IBE$ name, so rows of
            // procedures left out of the listing arrive here and are passed over.
            if (routine != byName.end())
                ReadParameter(*routine->second, q);
        }
        CloseQuery();
    }
    bool stopped = false;
    // Objects are handed over only now that their parameters are complete. After a stop, those not
    // yet handed over are freed with the vector.
    for (std::unique_ptr<TDbObj>& obj : read) {
        AddReadObject(obj, TDbObject::dboProcedure, "---" + obj->ObjName);
        // The assignment inside the condition is intended: it keeps the answer for the return
        // value.
        if ((stopped = StopAfterObject()))
            break;
    }
    return stopped;
}

// Adds one parameter from the current row of p. The order of the steps matters: the base type is
// set first, a named domain then replaces it, and TYPE OF has the last word.
void TIBDBExtract::ReadParameter(TPrcData& prc, TDBCQuery& p) {
    const std::string name = FieldName(p, "RDB$PARAMETER_NAME");
    TFldData* fld =
        FieldInt(p, "RDB$PARAMETER_TYPE") == 0 ? prc.AddInputParam(name) : prc.AddOutputParam(name);
    // If no field was added, the rest of the row is ignored.
    if (!fld)
        return;
    fld->TableName = prc.ObjName;
    fld->Owner = &prc;
    fld->ObjType = TDbObject::dboParam;
    fld->SetDescription(FieldText(p, "RDB$DESCRIPTION"));
    const int fieldType = FieldInt(p, "F_FLD_TYPE");
    fld->FieldTypeCode = fieldType;
    fld->DataType = fld->TypeFromIBFieldType(fieldType);
    fld->Length = FieldInt(p, "F_FLD_LENGTH");
    fld->CharLength = FieldInt(p, "F_CHR_LENGTH");
    const int subType = FieldInt(p, "F_FLD_SUB_TYPE");
    fld->SubType = subType;
    fld->SegmentSize = FieldInt(p, "F_SEGMENT_LENGTH");
    // The parameter's own default replaces the domain's where the server
    // has it: the domain's text is then not read (a trip to the server).
    if (!HasParamDefaultSource)
        fld->DefaultValue = CleanDefaultSource(FieldText(p, "RDB$DEFAULT_SOURCE"));
    ResolveNumericType(fieldType, subType,
                       HasFieldPrecision ? FieldOptInt(p, "F_FLD_PRECISION") : std::nullopt,
                       FieldOptInt(p, "F_FLD_SCALE"), *fld, HasFieldPrecision);
    const std::string source = FieldName(p, "RDB$FIELD_SOURCE");
    // The server gives domains it creates itself names beginning with RDB$. A source such as
    // RDB$12 therefore keeps the base type read above, while one such as D_PRICE makes the
    // parameter refer to that domain.
    if (!source.starts_with("RDB$")) {
        fld->DataType = dtDomain;
        fld->DomainName = source;
    }
    // A null here means the parameter declares no default, and the value then stays empty.
    if (HasParamDefaultSource) {
        fld->DefaultValue.clear();
        if (!FieldIsNull(p, "PROC_DEFAULT_SOURCE"))
            fld->DefaultValue = CleanDefaultSource(FieldText(p, "PROC_DEFAULT_SOURCE"));
    }
    if (HasParamCollation && !FieldIsNull(p, "PROC_COLLATION_ID"))
        fld->SetCharsetCollation(
            FieldInt(p, "RDB$CHARACTER_SET_ID"), FieldName(p, "RDB$CHARACTER_SET_NAME"),
            FieldName(p, "PROC_COLLATION_NAME"), FieldInt(p, "PROC_COLLATION_ID"));
    else
        fld->SetCharsetCollation(
            FieldInt(p, "RDB$CHARACTER_SET_ID"), FieldName(p, "RDB$CHARACTER_SET_NAME"),
            FieldName(p, "RDB$COLLATION_NAME"), FieldInt(p, "RDB$COLLATION_ID"));
    // A non-zero mechanism means TYPE OF. The data type becomes dtDomain even where the source
    // name begins with RDB$, as it does for a column with a plain type.
    if (HasParamMechanism && FieldInt(p, "RDB$PARAMETER_MECHANISM") != 0) {
        fld->TypeOf = true;
        fld->DataType = dtDomain;
        if (HasParamRelationName) {
            const std::string table = FieldName(p, "RDB$RELATION_NAME");
            const std::string column = FieldName(p, "RDB$FIELD_NAME");
            // Table and column are stored only as a pair: both filled means TYPE OF COLUMN,
            // otherwise TYPE OF refers to the domain named above.
            if (!table.empty() && !column.empty()) {
                fld->EditRare().TypeOfTable = table;
                fld->EditRare().TypeOfColumn = column;
            }
        }
    }
    if (HasParamNullFlag && FieldInt(p, "PROC_NULL_FLAG") != 0)
        fld->Nullable = false;
    // Parameters carry a character set but no collation.
    fld->CollationName.clear();
    // This reset has to come after SetCharsetCollation, as both calls above pass a collation along
    // with the character set.
    fld->CollationID = 0;
}

// No log line of its own: packages are part of the procedures step.
void TIBDBExtract::ExtractPackages() {
    // This uses the shared query_, so the procedure queries must be closed before; ReadProcedures
    // closes each of its own.
    OpenQuery(PackagesQueryLines());
    TDBCQuery& q = *query_;
    for (; !q.Eof(); q.Next()) {
        auto pkg = std::make_unique<TPkgData>(Objs());
        pkg->SetObjName(FieldName(q, "RDB$PACKAGE_NAME"));
        // Header and body are separate texts of one package and are kept apart in Header and
        // Source.
        pkg->Header = SourceText(FieldText(q, "RDB$PACKAGE_HEADER_SOURCE"));
        pkg->Source = SourceText(FieldText(q, "RDB$PACKAGE_BODY_SOURCE"));
        // Read, unlike before: a description lost here would be dropped by
        // the next comparison.
        pkg->SetDescription(FieldText(q, "RDB$DESCRIPTION"));
        std::unique_ptr<TDbObj> obj = std::move(pkg);
        AddReadObject(obj, TDbObject::dboPackage, "---" + obj->ObjName);
        if (StopAfterObject())
            break;
    }
    CloseQuery();
}

}  // namespace dbc
