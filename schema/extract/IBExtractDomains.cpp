/*
 * Reads the user's domains into the container. One query delivers each domain with the names of
 * its character set and collation; ExtractDomains fills the type from the row, lets
 * ResolveNumericType settle precision and scale, and reduces the stored check clause to its
 * condition through DomainCheck.
 */
#include <cctype>

#include "schema/extract/IBDBExtract.h"
#include "schema/model/SqlComments.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/DataTypes.h"
#include "schema/objects/DmnData.h"

namespace dbc {

std::string TIBDBExtract::DomainsQueryText() const {
    // The names come from subselects, so a domain without a character set keeps its row and gets
    // nulls. A collation is looked up by both ids, since its own id is unique only within one
    // character set. The RDB$ prefix test leaves out the domains the server creates itself for
    // columns declared with a plain type.
    return "select F.*, (Select C.Rdb$Character_Set_Name from Rdb$Character_Sets C where "
           "C.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID) RDB$CHARACTER_SET_NAME, (Select "
           "C1.Rdb$Collation_Name from Rdb$Collations C1 where "
           "C1.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID and "
           "C1.Rdb$Collation_ID=F.Rdb$Collation_ID) RDB$COLLATION_NAME from RDB$fields F where "
           "(F.rdb$system_flag<>1 or F.rdb$system_flag is null) and (F.rdb$field_name not like "
           "'RDB$%') order by F.rdb$field_name ";
}

namespace {

// Only the text is upper-cased, so word must be given in capitals. This is a bare prefix test:
// "checked" starts with "CHECK" too.
bool StartsWithNoCase(const std::string& text, const char* word) {
    std::size_t i = 0;
    for (; word[i]; ++i)
        if (i >= text.size() || std::toupper(static_cast<unsigned char>(text[i])) != word[i])
            return false;
    return true;
}

// The condition of a domain's check: without a leading CONSTRAINT and then
// a leading CHECK.
std::string DomainCheck(const std::string& validation) {
    // The server files the comments around the clause with it.
    std::string s = WithoutOuterComments(validation);
    // The trim puts the next word at the start, where the CHECK test looks for it: "CONSTRAINT
    // CHECK (VALUE > 0)" becomes "CHECK (VALUE > 0)".
    if (StartsWithNoCase(s, "CONSTRAINT"))
        s = TrimText(s.substr(10));
    if (StartsWithNoCase(s, "CHECK"))
        s = s.substr(5);
    // The parser's form: the parenthesised text after one space.
    s = WithoutOuterComments(s);
    // An empty condition stays empty, so a domain without a check does not end up with a lone
    // blank.
    return s.empty() ? s : " " + s;
}

}  // namespace

void TIBDBExtract::ExtractDomains() {
    LogLine("Extracting domains...");
    OpenQuery({DomainsQueryText()});
    TDBCQuery& q = *query_;
    for (; !q.Eof(); q.Next()) {
        auto dmn = std::make_unique<TDmnData>(Objs());
        dmn->ExistsFlag = true;
        TFldData& t = *dmn->DomainType;
        dmn->SetObjName(FieldName(q, "RDB$FIELD_NAME"));
        t.SetFallbackName(dmn->ObjName);
        // Type code and data type are set first because ResolveNumericType relies on both.
        const int fieldType = FieldInt(q, "RDB$FIELD_TYPE");
        t.FieldTypeCode = fieldType;
        t.DataType = t.TypeFromIBFieldType(fieldType);
        t.DefaultValue = CleanDefaultSource(FieldText(q, "RDB$DEFAULT_SOURCE"));
        t.Length = FieldInt(q, "RDB$FIELD_LENGTH");
        t.CharLength = FieldInt(q, "RDB$CHARACTER_LENGTH");
        t.Source = TrimText(FieldText(q, "RDB$COMPUTED_SOURCE"));
        t.Nullable = FieldInt(q, "RDB$NULL_FLAG") == 0;
        const int subType = FieldInt(q, "RDB$FIELD_SUB_TYPE");
        // On a server without the precision column the field must not be asked for, as FieldOf
        // would throw and end the run. Precision and scale are read as optional, which keeps a
        // null distinct from 0.
        ResolveNumericType(fieldType, subType,
                           HasFieldPrecision ? FieldOptInt(q, "RDB$FIELD_PRECISION") : std::nullopt,
                           FieldOptInt(q, "RDB$FIELD_SCALE"), t, HasFieldPrecision);
        t.SubType = subType;
        if (subType == 1 || subType == 2)
            t.EditRare().SubTypeName = subType == 1 ? "TEXT" : "BLR";
        t.SegmentSize = FieldInt(q, "RDB$SEGMENT_LENGTH");
        t.SetCharsetCollation(FieldInt(q, "RDB$CHARACTER_SET_ID"),
                              FieldName(q, "RDB$CHARACTER_SET_NAME"),
                              FieldName(q, "RDB$COLLATION_NAME"), FieldInt(q, "RDB$COLLATION_ID"));
        dmn->SetDescription(FieldText(q, "RDB$DESCRIPTION"));
        t.CheckSource = DomainCheck(FieldText(q, "RDB$VALIDATION_SOURCE"));
        std::unique_ptr<TDbObj> obj = std::move(dmn);
        // The result is not needed: a rejected domain is simply absent, and the loop goes on to
        // the next row.
        AddReadObject(obj, TDbObject::dboDomain, "---" + obj->ObjName);
        if (StopAfterObject())
            break;
    }
    CloseQuery();
}

}  // namespace dbc
