/*
 * Reads the user tables of an InterBase or Firebird database from its system tables and adds the
 * accepted ones, columns included, to the object list. One query lists the tables; for each row
 * ReadTableFields runs a second, parameterised query for the columns and, for an array column, a
 * third for its bounds. The select lists vary with the Has... flags, and the reading code tests
 * the same flags before it touches an optional column, so both sides have to change together.
 * Domains must be in the object list first, because columns look theirs up there.
 */
#include "schema/extract/IBDBExtract.h"
#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/DataTypes.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/TblData.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::TablesQueryLines() const {
    std::vector<std::string> lines = {
        " select rdb$Relation_Name, Rdb$Description, rdb$External_File,"};
    if (HasRelationType)
        lines.push_back(" rdb$Relation_Type, ");
    // Ends the select list, so it has no trailing comma; the optional line before it brings its
    // own.
    lines.push_back(" rdb$System_Flag, rdb$View_BLR");
    AppendLines(lines, TablesFromLines());
    lines.push_back(" order by rdb$relation_name ");
    return lines;
}

// Shared by the list and the count, so the announced total covers the same rows as the loop. NULL
// <> 1 is not true in SQL: without the null test, tables with a null system flag would drop out.
// Relations with a view BLR are left to ExtractViews.
std::vector<std::string> TIBDBExtract::TablesFromLines() const {
    std::vector<std::string> lines = {" from rdb$relations ",
                                      " where (rdb$system_flag <> 1 or Rdb$System_Flag is null) ",
                                      " and Rdb$View_BLR is null "};
    if (IgnoreIBEObjects())
        lines.push_back(" and rdb$relation_name not like 'IBE$%' ");
    return lines;
}

std::vector<std::string> TIBDBExtract::TablesCountQueryLines() const {
    return CountQueryOver(TablesFromLines());
}

// R is the column within its table, F the domain behind it. Both have default columns, so those of
// F carry aliases, and ReadTableFields reads them under these names.
std::vector<std::string> TIBDBExtract::FieldsQueryLines() const {
    std::vector<std::string> lines = {
        "Select R.Rdb$Field_Name, R.rdb$field_position,",
        "R.Rdb$default_Value,R.Rdb$default_source,",
        " R.Rdb$null_flag, R.Rdb$collation_ID,",
        "F.Rdb$Character_Set_ID F_Character_Set_ID,",
        "R.Rdb$DESCRIPTION,",
        "F.Rdb$field_name F_Fld_Name,",
        "F.Rdb$field_type,",
        "F.Rdb$field_length F_Fld_length,",
        "F.Rdb$character_length F_chr_length,",
        "F.Rdb$field_sub_type F_Fld_sub_type,",
        "F.Rdb$Segment_Length F_Segment_Length,",
        "F.Rdb$VALIDATION_Source F_VALIDATION_SOURCE,",
        "F.Rdb$default_Value F_DEFAULT_VALUE,",
        "F.Rdb$default_Source F_DEFAULT_SOURCE,",
        "F.Rdb$COMPUTED_Source,",
    };
    if (HasFieldPrecision)
        lines.push_back("F.RDB$FIELD_PRECISION,");
    lines.insert(lines.end(), {"F.Rdb$Field_Scale F_Field_Scale,", "F.Rdb$Dimensions,"});
    if (HasIdentityGenerator)
        lines.push_back("R.Rdb$GENERATOR_NAME,");
    if (HasIdentityType)
        lines.push_back("R.Rdb$IDENTITY_TYPE,");
    // An identity's START WITH, kept by its generator (Firebird 3 on).
    if (HasIdentityGenerator && HasGeneratorIncrement)
        lines.insert(lines.end(),
                     {"(Select G.Rdb$Initial_Value from Rdb$Generators G",
                      "where G.Rdb$Generator_Name=R.Rdb$Generator_Name) IDENTITY_START,"});
    // A subselect gives null where nothing matches, while an inner join would lose the whole
    // column. Collation ids repeat between character sets, hence the test on both ids. The last
    // line has no comma, so each text from ShortTextColumn has to begin with one.
    lines.insert(lines.end(),
                 {"(Select C1.Rdb$Collation_Name from Rdb$Collations C1",
                  "where C1.Rdb$Collation_ID=R.Rdb$Collation_ID",
                  "and C1.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID) Rdb$Collation_Name,",
                  "(Select C2.Rdb$Character_Set_Name from Rdb$Character_Sets C2",
                  "where C2.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID) Rdb$Character_Set_Name"});
    // Short texts come with the row on Firebird 3 (see procedures).
    if (HasPackageName)
        lines.insert(lines.end(), {ShortTextColumn("R.Rdb$default_source", "SHORT_DEFAULT", 255),
                                   ShortTextColumn("F.Rdb$COMPUTED_Source", "SHORT_COMPUTED", 255),
                                   ShortTextColumn("R.Rdb$DESCRIPTION", "SHORT_DESCRIPTION", 255)});
    lines.insert(lines.end(),
                 {"from rdb$Relation_Fields R, RDB$FIELDS F",
                  "where R.Rdb$Relation_Name = :NAME and F.rdb$field_name=R.Rdb$field_source",
                  "order by R.rdb$field_position, R.rdb$field_name"});
    return lines;
}

std::vector<std::string> TIBDBExtract::DimensionsQueryLines() {
    return {"Select dm.*", "from rdb$field_dimensions dm", "where dm.rdb$field_name = :field_name",
            "order by dm.rdb$dimension"};
}

void TIBDBExtract::ExtractTables() {
    LogLine("Extracting tables...");
    // The table cursor stays open through the loop, so columns and dimensions run on queries of
    // their own. Their text is set once; afterwards only the parameters change.
    std::unique_ptr<TDBCQuery> fields = dbcConnection_->CreateQuery();
    std::unique_ptr<TDBCQuery> dimensions = dbcConnection_->CreateQuery();
    SetQueryLines(*fields, FieldsQueryLines());
    fields->Prepare();
    SetQueryLines(*dimensions, DimensionsQueryLines());
    const int count = AnnounceStepCount("Tables", TablesCountQueryLines());
    OpenQuery(TablesQueryLines());
    TDBCQuery& q = *query_;
    for (int row = 1; !q.Eof(); q.Next(), ++row) {
        auto tbl = std::make_unique<TTblData>(Objs());
        tbl->SetObjName(FieldName(q, "RDB$RELATION_NAME"));
        const std::string description = FieldText(q, "RDB$DESCRIPTION");
        if (!description.empty())
            tbl->SetDescription(description);
        tbl->ExternalFile = FieldText(q, "RDB$EXTERNAL_FILE");
        // The type comes as a name or as a number: 5 deletes the rows at commit (OnCommit 1), 4
        // preserves them (OnCommit 2). The bare GLOBAL TEMPORARY leaves OnCommit as it was, and
        // other values change nothing.
        if (HasRelationType) {
            const std::string type = FieldName(q, "RDB$RELATION_TYPE");
            if (type == "GLOBAL TEMPORARY") {
                tbl->GlobalTemporary = true;
            } else if (type == "GLOBAL TEMPORARY DELETE" || type == "5") {
                tbl->GlobalTemporary = true;
                tbl->OnCommit = 1;
            } else if (type == "GLOBAL TEMPORARY PRESERVE" || type == "4") {
                tbl->GlobalTemporary = true;
                tbl->OnCommit = 2;
            }
        }
        // Columns are read before the acceptance test, so that test gets a table with its columns
        // filled in.
        ReadTableFields(*tbl, *fields, *dimensions);
        std::unique_ptr<TDbObj> obj = std::move(tbl);
        AnnounceObject(count, row, obj->ObjName);
        if (ShowFullLog)
            LogLine("---" + obj->ObjName);
        if (AcceptExtractedObject(obj.get()))
            Objs()->AddObject(obj, true);
        else
            obj.reset();
        if (StopAfterObject())
            break;
    }
    CloseQuery();
    fields->Close();
    dimensions->Close();
}

// Expects f to hold the text of FieldsQueryLines and to be closed; it is closed again at the end,
// ready for the next table's name.
void TIBDBExtract::ReadTableFields(TTblData& table, TDBCQuery& f, TDBCQuery& dimensions) {
    const std::string& tableName = table.ObjName;
    f.ParamByName("NAME")->SetAsString(tableName);
    f.Open();
    for (int ordinal = 0; !f.Eof(); f.Next(), ++ordinal) {
        auto fld = std::make_unique<TFldData>(Objs());
        fld->SetObjName(FieldName(f, "RDB$FIELD_NAME"));
        // The column's own domain (RDB$...) or the domain it is declared on;
        // a column needs no fallback name, it always has its own.
        const std::string source = FieldName(f, "F_FLD_NAME");
        fld->TableName = tableName;
        // A plain pointer, which stays good when the caller moves its unique_ptr, since the table
        // itself does not move.
        fld->Owner = &table;
        // The stored position may have gaps, the ordinal has none: positions 0, 2, 5 get ordinals
        // 0, 1, 2.
        fld->StoredPosition = FieldInt(f, "RDB$FIELD_POSITION");
        fld->Ordinal = ordinal;
        const int fieldType = FieldInt(f, "RDB$FIELD_TYPE");
        fld->FieldTypeCode = fieldType;
        // The type from the field code has to be set first: ResolveNumericType copies it to
        // StorageType before replacing it with NUMERIC or DECIMAL.
        fld->DataType = fld->TypeFromIBFieldType(fieldType);
        fld->SetDescription(ShortOrWholeText(f, "RDB$DESCRIPTION", "SHORT_DESCRIPTION"));
        // Each text is a trip to the server: a known domain's default is
        // taken from the domain, which read the same text, and a domain's
        // check is not the column's.
        const bool onDomain = !source.starts_with("RDB$");
        const auto* knownDomain =
            onDomain ? dynamic_cast<const TDmnData*>(Objs()->FindDomain(source)) : nullptr;
        // The column's own default wins, then that of a domain already read, then the default
        // source stored with the domain.
        if (!FieldIsNull(f, "RDB$DEFAULT_VALUE"))
            fld->DefaultValue =
                CleanDefaultSource(ShortOrWholeText(f, "RDB$DEFAULT_SOURCE", "SHORT_DEFAULT"));
        else if (knownDomain)
            fld->DefaultValue = knownDomain->DomainType->DefaultValue;
        else
            fld->DefaultValue = CleanDefaultSource(FieldText(f, "F_DEFAULT_SOURCE"));
        fld->Nullable = FieldInt(f, "RDB$NULL_FLAG") == 0;
        const int subType = FieldInt(f, "F_FLD_SUB_TYPE");
        // For example, field type 8 with sub type 1, precision 9 and scale -2 becomes NUMERIC with
        // Precision 9 and Scale 2.
        ResolveNumericType(fieldType, subType,
                           HasFieldPrecision ? FieldOptInt(f, "RDB$FIELD_PRECISION") : std::nullopt,
                           FieldOptInt(f, "F_FIELD_SCALE"), *fld, HasFieldPrecision);
        if (!onDomain)
            fld->CheckSource = TrimText(FieldText(f, "F_VALIDATION_SOURCE"));
        fld->Source = TrimText(ShortOrWholeText(f, "RDB$COMPUTED_SOURCE", "SHORT_COMPUTED"));
        fld->SubType = subType;
        fld->SegmentSize = FieldInt(f, "F_SEGMENT_LENGTH");
        fld->Length = FieldInt(f, "F_FLD_LENGTH");
        fld->CharLength = FieldInt(f, "F_CHR_LENGTH");
        // A character column with no character length takes the byte length instead. This needs
        // the real type, so it has to come before dtDomain is set below.
        if (IsIBCharType(fld->DataType) && fld->CharLength == 0)
            fld->CharLength = fld->Length;
        // Cuts the five letters of CHECK: "CHECK (VALUE > 0)" becomes " (VALUE > 0)".
        if (fld->CheckSource.size() > 5)
            fld->CheckSource = " " + TrimText(fld->CheckSource.substr(5));
        if (!source.starts_with("RDB$")) {
            fld->DomainName = source;
            const auto* domain = dynamic_cast<const TDmnData*>(Objs()->FindDomain(source));
            // An unknown domain is reported. With a known one, a default equal to the domain's is
            // dropped: if both are 0 the column's is cleared, while a column default of 1 stays.
            if (!domain)
                DoError("Domain: " + source + " not found for: " + tableName + "(" + fld->ObjName +
                        ").");
            else if (!fld->GetDefaultValue().empty() &&
                     fld->GetDefaultValue() == domain->DomainType->GetDefaultValue())
                fld->DefaultValue.clear();  // it comes from the domain
            // Replaces the resolved type only; precision, scale and lengths keep the values read
            // above.
            fld->DataType = dtDomain;
            fld->CheckSource.clear();
        }
        // A column keeps its character set also where the server stores no
        // collation for it.
        if (!FieldIsNull(f, "F_CHARACTER_SET_ID"))
            fld->SetCharsetCollation(
                FieldInt(f, "F_CHARACTER_SET_ID"), FieldName(f, "RDB$CHARACTER_SET_NAME"),
                FieldName(f, "RDB$COLLATION_NAME"), FieldInt(f, "RDB$COLLATION_ID"));
        if (!FieldIsNull(f, "RDB$DIMENSIONS")) {
            // Array bounds are stored under the domain's name, not the column's. An array [1:3,
            // 0:9] gives two rows, kept in dimension order as (1, 3) and (0, 9).
            dimensions.ParamByName("FIELD_NAME")->SetAsString(source);
            dimensions.Open();
            fld->Dimensions.clear();
            for (; !dimensions.Eof(); dimensions.Next())
                fld->Dimensions.push_back({FieldInt(dimensions, "RDB$LOWER_BOUND"),
                                           FieldInt(dimensions, "RDB$UPPER_BOUND")});
            dimensions.Close();
        }
        if (HasIdentityGenerator && HasIdentityType && FieldInt(f, "RDB$IDENTITY_TYPE") == 1 &&
            !FieldIsNull(f, "RDB$GENERATOR_NAME")) {
            fld->Identity = true;
            // IDENTITY_START is in the select list only when this flag and HasIdentityGenerator
            // are both set.
            if (HasGeneratorIncrement && !FieldIsNull(f, "IDENTITY_START"))
                fld->IdentitySeed = FieldInt(f, "IDENTITY_START");
        }
        std::unique_ptr<TFldData> field = std::move(fld);
        table.AddField(field);
    }
    f.Close();
}

}  // namespace dbc
