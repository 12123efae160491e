// A master made one of MySQL, MSSQL, ASA or PostgreSQL: each takes the
// names, types and defaults that server writes.
#include <memory>

#include "platform/text/AsciiCase.h"
#include "schema/compare/MasterConversion.h"
#include "schema/compare/StructureMatching.h"
#include "schema/model/Objs.h"
#include "schema/model/OtherServerIdentifiers.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/TblData.h"

namespace dbc {

namespace {

using conversion::SetDefault;
using text::UpperAscii;

// The type codes one server writes for the kinds the others have: text and
// binary blobs and the InterBase-only types.
struct TTypeWords {
    // The callers fill this struct by position, so reordering these members would silently change
    // the mapping of each server.
    std::uint8_t TextBlob;
    std::uint8_t BinaryBlob;
    std::uint8_t Double;
    std::uint8_t Timestamp;
    std::uint8_t Boolean;
};

void MapCommonTypes(TFldData& f, const TTypeWords& words) {
    switch (f.DataType) {
        case dtBlob:
            // SubType tells text (1) from binary and so is read before it is cleared. For MySQL, a
            // blob of subtype 1 becomes dtText and any other dtLongBlob.
            f.DataType = f.SubType == 1 ? words.TextBlob : words.BinaryBlob;
            f.SubType = 0;
            f.SegmentSize = 0;
            break;
        case dtCString:
            f.DataType = dtVarChar;
            break;
        case dtQuad:
            f.DataType = dtBigInt;
            break;
        case dtDoublePrecision:
            f.DataType = words.Double;
            break;
        case dtTimestamp:
            f.DataType = words.Timestamp;
            break;
        case dtBoolean:
            f.DataType = words.Boolean;
            break;
        default:
            break;
    }
}

bool IsUnicode(const std::string& charSet) {
    const std::string upper = UpperAscii(charSet);
    return upper == "UNICODE_FSS" || upper == "UTF8";
}

// A server without domains: the field carries its domain's type itself.
void InlineDomainTypes(TObjs& master) {
    for (TTblData* table : conversion::Tables(master))
        for (const auto& field : table->Fields()) {
            if (field->DataType != dtDomain)
                continue;
            // A field whose domain cannot be resolved is left as it is, still of type dtDomain.
            const TFldData* type = field->DomainType();
            if (!type)
                continue;
            TFldData& f = *field;
            // Type and sizes always come from the domain. Character set, collation and default are
            // taken over only where the field has none of its own.
            f.DataType = type->DataType;
            f.Length = type->Length;
            f.CharLength = type->CharLength;
            f.Precision = type->Precision;
            f.Scale = type->Scale;
            f.SubType = type->SubType;
            f.SegmentSize = type->SegmentSize;
            if (f.CharSetName.empty())
                f.CharSetName = type->CharSetName;
            if (f.CollationName.empty())
                f.CollationName = type->CollationName;
            if (f.DefaultValue.empty())
                SetDefault(f, type->DefaultValue);
            // NOT NULL on either side wins: a nullable field over a NOT NULL domain ends up NOT
            // NULL.
            f.Nullable = f.Nullable && type->Nullable;
            f.DomainName.clear();
        }
}

// 'NOW' and the like, with or without quotes, in upper case; empty for a
// default that is no date or time word.
std::string DateWord(const std::string& value) {
    // Parentheses go first, then quotes, so ('now') gives NOW.
    std::string word = UpperAscii(conversion::WithoutEnclosingParentheses(value));
    // The length test keeps a lone quote from counting as both the opening and the closing one,
    // which would make size() - 2 wrap round.
    if (word.size() >= 2 && word.front() == '\'' && word.back() == '\'')
        word = word.substr(1, word.size() - 2);
    for (const char* known : {"NOW", "TODAY", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP"})
        if (word == known)
            return word;
    return {};
}

// Unquoted names are folded to lower case by the server: a name that needs
// no quotes is written that way.
bool IsPlainUpperName(const std::string& name) {
    // A digit or $ may not come first, and a lower-case letter or a space anywhere rules the name
    // out: ORDERS_1 passes, Orders does not.
    if (name.empty() || !(name[0] == '_' || (name[0] >= 'A' && name[0] <= 'Z')))
        return false;
    for (char c : name)
        if (!(c == '_' || c == '$' || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

}  // namespace

void ConvertToMySQL(TObjs& master, TIBSQLServerVersionType) {
    // Done first, so that the types, character sets and defaults taken from domains pass through
    // the mapping below like the fields' own.
    InlineDomainTypes(master);
    conversion::RenameObjects(
        master,
        [](const std::string& name) {
            std::string result = name;
            for (char& c : result)
                if (c == ' ')
                    c = '_';
            // Tested after the spaces are replaced, on the name as it would be written. A name
            // whose keyword code is not 1 gets a trailing underscore.
            if (MySQLKeywordCode(result) != 1)
                result += "_";
            return result;
        },
        true);
    conversion::ForEachColumnType(master, [](TFldData& f) {
        MapCommonTypes(f, {dtText, dtLongBlob, dtDouble, dtDateTime, dtBoolean});
        if (IsUnicode(f.CharSetName))
            f.CharSetName = "UTF8";
        f.CollationName.clear();
        // Only NOW is reworded, with or without quotes; any other default stays as stored.
        if (const std::string word = DateWord(f.DefaultValue); word == "NOW")
            SetDefault(f, "CURRENT_TIMESTAMP");
    });
    conversion::SetTypeAndRekey(master, TDatabaseType::dbMySQL);
}

void ConvertToMSSQL(TObjs& master, TIBSQLServerVersionType) {
    conversion::ForEachColumnType(master, [](TFldData& f) {
        // Both flags are taken before MapCommonTypes, which replaces the blob type and clears
        // SubType, and before the character set is cleared.
        const bool national = IsUnicode(f.CharSetName);
        const bool textBlob = f.DataType == dtBlob && f.SubType == 1;
        MapCommonTypes(f, {dtText, dtImage, dtFloat, dtDateTime, dtBit});
        // The character set moves into the type: a VARCHAR in UTF8 becomes NVARCHAR, and a Unicode
        // text blob becomes NTEXT instead of TEXT.
        if (national && f.DataType == dtChar)
            f.DataType = dtNChar;
        else if (national && f.DataType == dtVarChar)
            f.DataType = dtNVarChar;
        else if (national && textBlob)
            f.DataType = dtNText;
        f.CharSetName.clear();
        f.CollationName.clear();
    });
    // MSSQL keeps a column's default as a constraint of its own.
    for (TTblData* table : conversion::Tables(master))
        for (const auto& field : table->Fields()) {
            const std::string value = conversion::WithoutEnclosingParentheses(field->DefaultValue);
            if (value.empty())
                continue;
            auto constraint = std::make_unique<TCtrData>(&master);
            constraint->SetConstraintType(5);
            constraint->ObjName = "DF_" + table->ObjName + "_" + field->ObjName;
            constraint->TableName = table->ObjName;
            constraint->Fields = {field->ObjName};
            // Any date or time word becomes (getdate()); other values are put in one pair of
            // parentheses, so 0 and (0) both give (0).
            constraint->Source = DateWord(value).empty() ? "(" + value + ")" : "(getdate())";
            // The value now lives in the constraint, so the column gives it up and it is not held
            // twice.
            SetDefault(*field, {});
            // AddObject is handed a named pointer of the base type, so the constraint's pointer is
            // converted first.
            std::unique_ptr<TDbObj> added = std::move(constraint);
            master.AddObject(added, true);
        }
    // Runs after the constraints are added, so that they are rekeyed with the rest.
    conversion::SetTypeAndRekey(master, TDatabaseType::dbMSSQL);
}

void ConvertToASA(TObjs& master, TIBSQLServerVersionType) {
    for (TObjList* list :
         {&master.Domains(), &master.Tables(), &master.Indices(), &master.Constraints()})
        for (TDbObj* obj : list->Items())
            obj->SetOwnerName("DBA");
    conversion::ForEachColumnType(master, [](TFldData& f) {
        MapCommonTypes(f, {dtLongVarChar, dtLongBinary, dtDouble, dtTimestamp, dtBit});
        f.CharSetName.clear();
        f.CharSetID = 0;
        f.CollationName.clear();
        // Defaults are dropped here, not translated.
        SetDefault(f, {});
    });
    conversion::SetTypeAndRekey(master, TDatabaseType::dbSybaseASA);
}

void ConvertToPostgreSQL(TObjs& master, TIBSQLServerVersionType) {
    conversion::RenameObjects(
        master,
        [](const std::string& name) {
            // ORDERS becomes orders, the form the server gives an unquoted name. Orders is kept as
            // it is, because it can only be written in quotes.
            return IsPlainUpperName(name) ? text::LowerAscii(name) : name;
        },
        true);
    for (TDbObj::TKindList kind : MatchOrder())
        for (TDbObj* obj : master.List(kind).Items())
            obj->SetSchemaNameAsIs("public");
    conversion::ForEachColumnType(master, [](TFldData& f) {
        MapCommonTypes(f, {dtText, dtBytea, dtDoublePrecision, dtTimestamp, dtBoolean});
        // PostgreSQL has no one-byte integer, and MapCommonTypes leaves dtTinyInt alone.
        if (f.DataType == dtTinyInt)
            f.DataType = dtSmallInt;
        f.CharSetName.clear();
        f.CollationName.clear();
        const std::string word = DateWord(f.DefaultValue);
        // PostgreSQL can fix the literal 'now' at the moment the default is defined, whereas the
        // keyword is evaluated for each inserted row.
        if (word == "NOW")
            SetDefault(f, "current_timestamp");
        else if (word == "TODAY")
            SetDefault(f, "current_date");
    });
    conversion::SetTypeAndRekey(master, TDatabaseType::dbPostgreSQL);
}

}  // namespace dbc
