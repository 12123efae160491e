// A master of another server type made an InterBase/Firebird one: short
// names, no schemas, InterBase types and defaults.
#include "platform/text/AsciiCase.h"
#include "schema/compare/MasterConversion.h"
#include "schema/compare/StructureMatching.h"
#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/TblData.h"

namespace dbc {

namespace {

using V = TIBSQLServerVersionType;
using conversion::SetDefault;

constexpr std::size_t kIBNameLength = 31;

// The server counts bytes; a character is never cut in two.
std::string CutName(const std::string& name) {
    if (name.size() <= kIBNameLength)
        return name;
    std::size_t end = kIBNameLength;
    // A byte whose top two bits are 10 continues a UTF-8 character, so the cut moves back to a
    // character's first byte. If a two-byte character fills bytes 30 and 31, end goes from 31 to
    // 30 and the whole character is dropped.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

// Firebird 2.0 to 2.5 name it UTF8; the others know only UNICODE_FSS.
std::string UnicodeCharset(V version) {
    return AtLeast(version, V::st_Firebird_20) && !AtLeast(version, V::st_Firebird_30)
               ? "UTF8"
               : "UNICODE_FSS";
}

bool IsInteger(const std::string& text) {
    int value = 0;
    return TextToInt(text, value);
}

// Works on the text without its enclosing parentheses and ignores case, so (getdate()) is
// recognised. An empty result means the column loses its default, as with newid(). Text that is
// neither function is kept, without the parentheses.
std::string IBDefault(const std::string& value, V version) {
    const std::string plain = conversion::WithoutEnclosingParentheses(value);
    const std::string upper = text::UpperAscii(plain);
    if (upper == "GETDATE()")
        return AtLeast(version, V::st_InterBase_6x) ? "CURRENT_DATE" : "'TODAY'";
    if (upper == "NEWID()")
        return {};
    return plain;
}

// SubType 1 marks a text blob, 0 a binary one. CharLength is reset so that the -1 of a
// VARCHAR(MAX) does not stay behind.
void ToTextBlob(TFldData& f) {
    f.DataType = dtBlob;
    f.SubType = 1;
    f.CharLength = 0;
}

void ToIBType(TFldData& f, bool fromMSSQL, const std::string& unicode) {
    // Worked out before the switch, which overwrites DataType: afterwards an NVARCHAR can no
    // longer be told from a VARCHAR.
    const bool national = f.DataType == dtNChar || f.DataType == dtNVarChar ||
                          f.DataType == dtNText || f.DataType == dtXml ||
                          (fromMSSQL && f.DataType == dtSysName);
    switch (f.DataType) {
        case dtTinyInt:
        case dtBoolean:
            f.DataType = dtSmallInt;
            break;
        case dtBit:
            f.DataType = dtSmallInt;
            // A SMALLINT column can keep only a numeric default. The caller has already run
            // IBDefault, so a default of (1) arrives here as 1 and stays, while a non-integer text
            // is removed.
            if (!IsInteger(f.DefaultValue))
                SetDefault(f, {});
            break;
        case dtReal:
            f.DataType = dtFloat;
            break;
        case dtDouble:
            f.DataType = dtDoublePrecision;
            break;
        case dtDateTime:
            f.DataType = dtTimestamp;
            break;
        case dtMoney:
        case dtSmallMoney:
            // Precision depends on the old type, so it is set before DataType becomes dtNumeric:
            // money gives NUMERIC(18,4), smallmoney NUMERIC(9,4).
            f.Precision = f.DataType == dtMoney ? 18 : 9;
            f.Scale = 4;
            f.DataType = dtNumeric;
            break;
        case dtVarBinary:
        case dtImage:
            f.DataType = dtBlob;
            f.SubType = 0;
            break;
        case dtText:
        case dtNText:
        case dtXml:
            ToTextBlob(f);
            break;
        case dtUniqueIdentifier:
            f.DataType = dtVarChar;
            f.CharLength = 38;
            break;
        case dtNChar:
            f.DataType = dtChar;
            break;
        case dtVarChar:
        case dtNVarChar:
            // VARCHAR(MAX) has no length limit: only a text blob holds it.
            if (fromMSSQL && f.CharLength == -1)
                ToTextBlob(f);
            else
                f.DataType = dtVarChar;
            break;
        case dtSysName:
            if (fromMSSQL) {
                f.DataType = dtVarChar;
                f.CharLength = 256;
            }
            break;
        default:
            break;
    }
    // Covers blobs as well: an NTEXT column has become a text blob by now and still gets the
    // Unicode character set.
    if (national)
        f.CharSetName = unicode;
}

}  // namespace

// Rewrites the master in place. Default constraints are folded into their columns first, so that
// the later pass over the column types translates those defaults along with the columns' own.
void ConvertToInterBase(TObjs& master, TIBSQLServerVersionType targetVersion) {
    // Read now, because SetTypeAndRekey replaces the database type at the end.
    const bool fromMSSQL = master.DatabaseType() == TDatabaseType::dbMSSQL;
    // A default constraint's value becomes its column's default.
    for (TCtrData* c : conversion::Constraints(master)) {
        // Type 5 is a default constraint; one that does not name exactly one field is passed over.
        if (c->ConstraintType != 5 || c->Fields.size() != 1)
            continue;
        // MSSQL keys carry the schema; the constraint names its table alone.
        for (TTblData* table : conversion::Tables(master))
            if (text::EqualsNoCase(table->ObjName, c->TableName))
                if (TFldData* field = table->FindField(c->Fields[0]))
                    SetDefault(*field, c->Source);
        c->SetExists(true);
    }
    conversion::RenameObjects(master, CutName, false);
    for (TDbObj::TKindList kind : MatchOrder())
        for (TDbObj* obj : master.List(kind).Items())
            obj->SetSchemaNameAsIs({});
    // A foreign key also names the schema of the table it refers to, which has to go along with
    // the objects' own schemas.
    for (TCtrData* c : conversion::Constraints(master))
        c->RefSchemaName.clear();
    const std::string unicode = UnicodeCharset(targetVersion);
    conversion::ForEachColumnType(master, [&](TFldData& f) {
        if (!f.Rare().DomainSchema.empty())
            f.EditRare().DomainSchema.clear();
        // The default is translated before the type, because ToIBType tests a BIT column's default
        // for being a plain integer.
        if (!f.DefaultValue.empty())
            SetDefault(f, IBDefault(f.DefaultValue, targetVersion));
        ToIBType(f, fromMSSQL, unicode);
        f.CollationName.clear();
        f.CollationID = 0;
    });
    // Comes last, since the keys have to reflect the names and schemas changed above.
    conversion::SetTypeAndRekey(master, TDatabaseType::dbInterBase);
}

}  // namespace dbc
