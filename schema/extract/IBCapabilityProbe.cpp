/*
 * Finds out which system tables and columns the connected server has and stores the answers as
 * flags of the extractor. ProbeQueryLines builds one UNION query from the table of probe rows, and
 * CapabilityProbe runs it and sets the flag of each row number that comes back. Because the names
 * are looked up as data in the system tables, an absent column yields no row instead of a failing
 * query. The same query also fetches the database's character set.
 */
#include "schema/extract/IBDBExtract.h"

#include "schema/model/DBStructure.h"
#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

namespace {

// One probe row: its type, the system table and, for a column, the column
// whose existence sets the flag.
struct TProbeRow {
    // Links a result row to its flag, so it must be unique; 1 is taken by the character set
    // select. Gaps and order do not matter.
    int Type;
    const char* Table;
    const char* Column;  // none for a table
    // A pointer to member lets one loop set any of the flags, so a new probe needs only its flag
    // and a row in the table.
    bool TIBDBExtract::*Flag;
};

// In the order the probe selects them.
const TProbeRow ProbeRows[] = {
    {2, "RDB$FIELDS", "RDB$FIELD_PRECISION", &TIBDBExtract::HasFieldPrecision},
    {6, "RDB$RELATIONS", "RDB$RELATION_TYPE", &TIBDBExtract::HasRelationType},
    {7, "RDB$GENERATORS", "RDB$DESCRIPTION", &TIBDBExtract::HasGeneratorDescription},
    {8, "RDB$ROLES", "RDB$DESCRIPTION", &TIBDBExtract::HasRoleDescription},
    {9, "RDB$ROLES", "RDB$SYSTEM_FLAG", &TIBDBExtract::HasRoleSystemFlag},
    {10, "RDB$ROLES", nullptr, &TIBDBExtract::HasRolesTable},
    {11, "RDB$REF_CONSTRAINTS", "RDB$UPDATE_RULE", &TIBDBExtract::HasUpdateRule},
    {12, "RDB$REF_CONSTRAINTS", "RDB$DELETE_RULE", &TIBDBExtract::HasDeleteRule},
    {14, "RDB$PROCEDURE_PARAMETERS", "RDB$PARAMETER_MECHANISM", &TIBDBExtract::HasParamMechanism},
    {15, "RDB$PROCEDURE_PARAMETERS", "RDB$DEFAULT_SOURCE", &TIBDBExtract::HasParamDefaultSource},
    {16, "RDB$PROCEDURE_PARAMETERS", "RDB$COLLATION_ID", &TIBDBExtract::HasParamCollation},
    {13, "RDB$FUNCTION_ARGUMENTS", "RDB$FIELD_PRECISION", &TIBDBExtract::HasArgPrecision},
    {17, "RDB$RELATION_FIELDS", "RDB$GENERATOR_NAME", &TIBDBExtract::HasIdentityGenerator},
    {18, "RDB$RELATION_FIELDS", "RDB$IDENTITY_TYPE", &TIBDBExtract::HasIdentityType},
    {19, "RDB$PROCEDURE_PARAMETERS", "RDB$RELATION_NAME", &TIBDBExtract::HasParamRelationName},
    {20, "RDB$GENERATORS", "RDB$GENERATOR_INCREMENT", &TIBDBExtract::HasGeneratorIncrement},
    {21, "RDB$PROCEDURE_PARAMETERS", "RDB$NULL_FLAG", &TIBDBExtract::HasParamNullFlag},
    {22, "RDB$FUNCTIONS", "RDB$FUNCTION_SOURCE", &TIBDBExtract::HasFunctionSource},
    {23, "RDB$FUNCTION_ARGUMENTS", "RDB$ARGUMENT_NAME", &TIBDBExtract::HasArgumentName},
    {24, "RDB$FUNCTION_ARGUMENTS", "RDB$DESCRIPTION", &TIBDBExtract::HasArgDescription},
    {25, "RDB$PACKAGES", nullptr, &TIBDBExtract::HasPackagesTable},
    {26, "RDB$PROCEDURES", "RDB$PACKAGE_NAME", &TIBDBExtract::HasPackageName},
};

}  // namespace

// Every select gives Typ, Val1 and Val2; the names in them are the system's
// own constants.
std::vector<std::string> TIBDBExtract::ProbeQueryLines() {
    // This select has to stay first, because the union takes its column names from it and
    // CapabilityProbe reads TYP and VAL1 by name. The left join keeps the row even if the
    // character set has no entry of its own.
    std::vector<std::string> lines = {
        "SELECT 1 AS TYP, CAST(D.RDB$CHARACTER_SET_NAME AS VARCHAR(64)) AS VAL1,",
        " CAST(C.RDB$DEFAULT_COLLATE_NAME AS VARCHAR(64)) AS VAL2",
        " FROM RDB$DATABASE D",
        " LEFT JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_NAME = D.RDB$CHARACTER_SET_NAME",
    };
    for (const TProbeRow& row : ProbeRows) {
        const std::string type = std::to_string(row.Type);
        // The casts give every branch the same column types, which the union needs. It may return
        // the rows in any order, so they are told apart by TYP alone.
        lines.push_back("UNION");
        // Row 17, for example, comes back only if RDB$RELATION_FIELDS lists a column
        // RDB$GENERATOR_NAME for itself. A row without a column asks for the table in
        // RDB$RELATIONS instead and fills the third place with a typed null.
        if (row.Column)
            lines.push_back("SELECT " + type +
                            ", CAST(RDB$RELATION_NAME AS VARCHAR(64)), "
                            "CAST(RDB$FIELD_NAME AS VARCHAR(64))"
                            " FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '" +
                            row.Table + "' AND RDB$FIELD_NAME = '" + row.Column + "'");
        else
            lines.push_back("SELECT " + type +
                            ", CAST(RDB$RELATION_NAME AS VARCHAR(64)), CAST(NULL AS VARCHAR(64))"
                            " FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '" +
                            row.Table + "'");
    }
    return lines;
}

void TIBDBExtract::CapabilityProbe() {
    // A missing feature sends no row, so the flags must start as false; otherwise those of an
    // earlier connection would survive.
    for (const TProbeRow& row : ProbeRows)
        this->*row.Flag = false;
    OpenQuery(ProbeQueryLines());
    TIBServerOptions& options = Objs()->IBServerOptions;
    for (; !query_->Eof(); query_->Next()) {
        const TDBCField* typ = query_->FieldByName("TYP");
        // Without the field the type is 0, which belongs to no probe row and sets nothing.
        const int type = typ ? typ->AsInteger() : 0;
        if (type == 1) {
            // Normally the connection has set it already.
            const TDBCField* val = query_->FieldByName("VAL1");
            // A character set that is already known is kept. The value is trimmed because system
            // names can come padded with blanks.
            if (options.DBCharSet().empty() && val)
                options.SetDBCharSet(TrimText(val->AsString()));
            continue;
        }
        // A row with TYP 22 sets HasFunctionSource; a number not in the table is ignored.
        for (const TProbeRow& row : ProbeRows)
            if (row.Type == type)
                this->*row.Flag = true;
    }
    CloseQuery();
}

}  // namespace dbc
