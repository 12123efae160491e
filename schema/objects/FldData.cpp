// The type texts of a typed column: its InterBase type, its definition and
// its CREATE text. The statements and dependencies are in FldDataDepend.cpp.
#include "schema/objects/FldData.h"

#include "schema/model/Objs.h"
#include "schema/model/SqlComments.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/GnrData.h"
#include "schema/objects/SourceClause.h"
#include "schema/objects/TblData.h"

namespace dbc {

namespace {

// The servers whose field texts differ from InterBase's; every other type
// writes the InterBase form.
bool WritesIBForm(TDatabaseType type) {
    return !WritesOwnServerTexts(type);
}

// Accepts an "@" followed by at least one ASCII letter, digit, "_", "#", "$" or "@": "@p1" passes,
// "@" and "@a b" do not. CreateSQL() writes such a name unquoted.
bool IsPlainParameterName(const std::string& name) {
    if (name.size() < 2 || name[0] != '@')
        return false;
    for (char c : name)
        if (!(c == '@' || c == '_' || c == '#' || c == '$' || (c >= '0' && c <= '9') ||
              (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

TFldData::TFldData(TObjs* objs) : TDbObj(objs) {
    ObjType = TDbObject::dboField;
}

TFldData::~TFldData() = default;

// Reads go to one shared empty object while the column has no rare texts, so callers need no null
// test and reading allocates nothing for the column. Writing goes through EditRare().
const TFldRareTexts& TFldData::Rare() const {
    static const TFldRareTexts none;
    return rare_ ? *rare_ : none;
}

TFldRareTexts& TFldData::EditRare() {
    if (!rare_)
        rare_ = std::make_unique<TFldRareTexts>();
    return *rare_;
}

// Works on rare_ directly: EditRare() would allocate the object just to empty a text in it.
void TFldData::ClearDefaultClause() {
    if (rare_)
        rare_->DefaultClause.clear();
}

void TFldData::ClearCheckClause() {
    if (rare_)
        rare_->CheckClause.clear();
}

// Dialect 1 allows strings in double quotes; they are rewritten in single quotes, "abc" as 'abc',
// so that both spellings compare equal. The size test keeps a lone quote character from counting
// as both the opening and the closing one.
std::string TFldData::GetDefaultValue() const {
    if (DefaultValue.size() >= 2 && DefaultValue.front() == '"' && DefaultValue.back() == '"')
        return SingleQuoted(DefaultValue.substr(1, DefaultValue.size() - 2));
    return DefaultValue;
}

std::uint8_t TFldData::TypeFromIBFieldType(int fieldType) const {
    return dbc::TypeFromIBFieldType(fieldType, Objs ? Objs->IBServerOptions.SQLDialect : 3);
}

std::string TFldData::DatabaseCharSet() const {
    return Objs ? Objs->IBServerOptions.DBCharSet() : std::string();
}

// Null when the column is not of a domain, belongs to no structure, or names a domain the
// structure does not have. DomainType() passes that null on, so callers have to test for it.
TDmnData* TFldData::Domain() const {
    if (DataType != dtDomain || !Objs)
        return nullptr;
    return dynamic_cast<TDmnData*>(Objs->FindDomain(DomainName));
}

TFldData* TFldData::DomainType() const {
    const TDmnData* domain = Domain();
    return domain ? domain->DomainType.get() : nullptr;
}

bool TFldData::HasCharset() const {
    switch (DataType) {
        case dtVarChar:
        case dtChar:
        case dtNChar:
        case dtCString:
            return true;
        case dtBlob:
            // Sub type 1 is text, the blob kind that has a character set.
            return SubType == 1;
        case dtDomain: {
            const TFldData* type = DomainType();
            return type && type->HasCharset();
        }
        default:
            return false;
    }
}

// The nearest source wins: the column's own character set, then its domain's, then for
// InterBase/Firebird the database's. Empty means that the type has none or that it is not known.
std::string TFldData::EffectiveCharSet() const {
    if (!HasCharset())
        return {};
    if (!CharSetName.empty())
        return CharSetName;
    if (const TFldData* type = DomainType(); type && !type->CharSetName.empty())
        return type->CharSetName;
    if (GetDatabaseType() == TDatabaseType::dbInterBase)
        return DatabaseCharSet();
    return {};
}

// Stores the character set and collation in a reduced form: a default collation and the database's
// own character set become empty, so that columns compare equal whether the default was spelled
// out or not.
void TFldData::SetCharsetCollation(int charSetId, const std::string& charSetName,
                                   const std::string& collationName, int collationId) {
    if (HasCharset()) {
        CharSetID = charSetId;
        CharSetName = charSetName;
        CollationName = collationName;
        CollationID = collationId;
        const TFldData* domainType = DomainType();
        // Has to run before CharSetName is cleared below, as EffectiveCharSet() must still see the
        // column's own set. The default collation has the name of its character set, so WIN1252
        // with collation WIN1252 loses the collation, and UTF8 with UNICODE_CI keeps it.
        const bool defaultCollation = domainType ? CollationName == domainType->CollationName
                                                 : CollationName == EffectiveCharSet();
        if (defaultCollation) {
            CollationName.clear();
            CollationID = 0;
        }
        // The collation outlives this step: in a UTF8 database, UTF8 with UNICODE_CI ends as an
        // empty CharSetName with CollationName UNICODE_CI.
        const std::string dbCharSet = DatabaseCharSet();
        if (charSetName == dbCharSet || (charSetName == "NONE" && dbCharSet.empty())) {
            CharSetName.clear();
            CharSetID = 0;
        }
    } else {
        CollationName.clear();
        CollationID = 0;
    }
    // A computed column takes its type from its expression and has no clause for either, whatever
    // was stored above.
    if (IsComputed()) {
        CharSetName.clear();
        CharSetID = 0;
        CollationName.clear();
        CollationID = 0;
    }
}

bool TFldData::DimensionsDiffer(const TFldData& other) const {
    return Dimensions != other.Dimensions;
}

// Owner and Objs are not copied, so domain lookups go on in this column's own structure.
void TFldData::Assign(const TFldData& s) {
    ObjName = s.ObjName;
    DataType = s.DataType;
    Length = s.Length;
    CharLength = s.CharLength;
    FieldTypeCode = s.FieldTypeCode;
    Precision = s.Precision;
    Scale = s.Scale;
    Nullable = s.Nullable;
    Ordinal = s.Ordinal;
    DefaultValue = s.GetDefaultValue();
    Matched = s.Matched;
    Unchanged = s.Unchanged;
    DomainName = s.DomainName;
    CharSetName = s.CharSetName;
    CharSetID = s.CharSetID;
    Source = s.Source;
    CheckSource = s.CheckSource;
    CollationName = s.CollationName;
    CollationID = s.CollationID;
    SetDescription(s.GetDescription());
    SubType = s.SubType;
    SegmentSize = s.SegmentSize;
    ParamDirection = s.ParamDirection;
    ByValue = s.ByValue;
    ByDescriptor = s.ByDescriptor;
    ReturnParamNo = s.ReturnParamNo;
    SortOrder = s.SortOrder;
    TypeOf = s.TypeOf;
    BinaryFlag = s.BinaryFlag;
    AutoIncrement = s.AutoIncrement;
    StoredPosition = s.StoredPosition;
    Identity = s.Identity;
    IdentitySeed = s.IdentitySeed;
    IdentityIncrement = s.IdentityIncrement;
    GeneratedKind = s.GeneratedKind;
    SpareFlag = s.SpareFlag;
    RowGuidCol = s.RowGuidCol;
    Persisted = s.Persisted;
    IsRef = s.IsRef;
    WithTimeZone = s.WithTimeZone;
    WithLocalTimeZone = s.WithLocalTimeZone;
    Logged = s.Logged;
    Compact = s.Compact;
    ForBitData = s.ForBitData;
    IsJavaType = s.IsJavaType;
    // The rename and the enumeration stay this column's own.
    if (s.rare_ || rare_) {
        // Reached also when just this column has rare texts: the shared empty object is then the
        // source, and the texts listed here are emptied. When neither side has them, no object is
        // allocated.
        TFldRareTexts& rare = EditRare();
        const TFldRareTexts& from = s.Rare();
        rare.DomainSchema = from.DomainSchema;
        rare.CheckName = from.CheckName;
        rare.SubTypeName = from.SubTypeName;
        rare.TypeOfTable = from.TypeOfTable;
        rare.TypeOfColumn = from.TypeOfColumn;
        rare.GeneratedExpression = from.GeneratedExpression;
        rare.SpareText = from.SpareText;
        rare.XmlSchemaCollection = from.XmlSchemaCollection;
        rare.MySQLKeyName = from.MySQLKeyName;
        rare.JavaClassName = from.JavaClassName;
        rare.DefaultClause = from.DefaultClause;
        rare.CheckClause = from.CheckClause;
    }
}

// Gives the bare type without default, nullability or character set. The early returns come in
// order of precedence: a reference to a return parameter, a domain or TYPE OF, a computed
// expression, and then the built-in types.
std::string TFldData::TypeText() const {
    if (ReturnParamNo != 0)
        return "PARAMETER " + std::to_string(ReturnParamNo);
    const TDatabaseType dbType = GetDatabaseType();
    if (DataType == dtDomain) {
        std::string text = TypeOf ? "TYPE OF " : "";
        if (!Rare().TypeOfTable.empty() && !Rare().TypeOfColumn.empty())
            return text + "COLUMN " + QuoteName(Rare().TypeOfTable) + "." +
                   QuoteName(Rare().TypeOfColumn);
        return text + QuoteName(DomainName);
    }
    if (IsComputed())
        return (dbType == TDatabaseType::dbMSSQL ? "AS " : "COMPUTED BY ") + Source;

    const bool ib = WritesIBForm(dbType);
    // Outside dialect 3 these types are all written as DATE. The test relies on the order of the
    // type constants: everything from dtTime to dtTimestampTz has to be a date or time type.
    if (ib && Objs && Objs->IBServerOptions.SQLDialect != 3 && DataType >= dtTime &&
        DataType <= dtTimestampTz)
        return "DATE";

    std::string text = DataTypeName(DataType);
    if (dbType == TDatabaseType::dbPostgreSQL) {
        text = LowerAscii(text);
        if (DataType == dtTimeTz || DataType == dtTimestampTz) {
            // The precision has to stand before the words "with time zone", so it is added here
            // and not at the end.
            if (Precision != 0)
                text += "(" + std::to_string(Precision) + ")";
            text += " with time zone";
        }
    }
    const std::string length = "(" + std::to_string(CharLength) + ")";
    if (ib) {
        // CHAR without a length means one character, so CHAR(1) is written as CHAR; VARCHAR has no
        // such default and gets its length from 1 on.
        if ((DataType == dtChar || DataType == dtNChar) && CharLength > 1)
            text += length;
        else if ((DataType == dtVarChar || DataType == dtNVarChar || DataType == dtCString) &&
                 CharLength > 0)
            text += length;
        if (!Dimensions.empty()) {
            text += " [";
            for (std::size_t i = 0; i < Dimensions.size(); ++i)
                text += (i ? ", " : "") + std::to_string(Dimensions[i].Lower) + ":" +
                        std::to_string(Dimensions[i].Upper);
            text += "]";
        }
    } else {
        switch (DataType) {
            case dtVarChar:
            case dtChar:
            case dtVarChar2:
            case dtBinary:
            case dtNChar:
            case dtNVarChar:
            case dtCString:
            case dtVarBinary:
                // A length of -1 stands for (MAX); 0 and 1 are written without a length.
                if (CharLength > 1)
                    text += length;
                else if (CharLength == -1)
                    text += "(MAX)";
                break;
            default:
                break;
        }
    }
    if (DataType == dtBlob) {
        if (SubType != 0)
            text += " SUB_TYPE " + std::to_string(SubType);
        // A routine's parameter has no use for a segment size, and the
        // server's own dump leaves it out.
        const bool parameter = Owner && (Owner->ObjType == TDbObject::dboFunction ||
                                         Owner->ObjType == TDbObject::dboProcedure);
        // 80 is the server's default segment size and is left out like an unset one.
        if (SegmentSize != 0 && SegmentSize != 80 && !parameter)
            text += " SEGMENT SIZE " + std::to_string(SegmentSize);
    }
    if ((DataType == dtNumber || DataType == dtNumeric || DataType == dtDecimal) &&
        Precision != 0) {
        text += "(" + std::to_string(Precision);
        if (Scale != 0)
            text += "," + std::to_string(Scale);
        text += ")";
    }
    return text;
}

std::string TFldData::Definition() const {
    switch (GetDatabaseType()) {
        case TDatabaseType::dbSybaseASA:
            return ASADefinition();
        case TDatabaseType::dbMySQL:
            return MySQLDefinition();
        case TDatabaseType::dbOracle:
            return OracleDefinition();
        case TDatabaseType::dbMSSQL:
            return MSSQLDefinition();
        case TDatabaseType::dbPostgreSQL:
            return PGDefinition();
        case TDatabaseType::dbDB2:
            return DB2Definition();
        case TDatabaseType::dbSybaseASE:
            return ASEDefinition();
        default:
            return IBDefinition();
    }
}

// The order of the clauses follows the server's grammar: character set, default, NOT NULL, check
// and, last, the collation. A clause moved to another place can make the statement fail to parse.
std::string TFldData::IBDefinition() const {
    std::string text = TypeText();
    if (ReturnParamNo != 0)
        return text;
    if (ByDescriptor)
        text += " BY DESCRIPTOR";
    if (ByValue)
        text += " BY VALUE";
    // A character set or collation other than the database's is always
    // written: left out, a new column would take the database default. A
    // type taken from a domain or column (TYPE OF) brings its own.
    if (!CharSetName.empty() && DataType != dtDomain && !IsComputed() &&
        (CharSetName != DatabaseCharSet() || !CollationName.empty()))
        text += " CHARACTER SET " + CharSetName;
    if (Identity && Objs &&
        Objs->IBServerOptions.SQLServerVersion >= TIBSQLServerVersionType::st_Firebird_30) {
        text += " GENERATED BY DEFAULT AS IDENTITY";
        if (IdentitySeed != 0)
            text += " (START WITH " + std::to_string(IdentitySeed) + ")";
    }
    const std::string defaultValue = GetDefaultValue();
    if (!defaultValue.empty()) {
        if (Owner && Owner->ObjType == TDbObject::dboProcedure) {
            text += " = " + defaultValue;
        } else {
            // A default that the domain already gives is not repeated: with a domain default of 0
            // a column default of 0 adds nothing, while 1 is written. With TYPE OF the default is
            // written in any case, since that takes over the domain's type and not its default.
            const TFldData* domainType = DomainType();
            const std::string domainDefault = domainType ? domainType->GetDefaultValue() : "";
            if (defaultValue != domainDefault || TypeOf)
                text += " " + ClosedLineComment(DefaultText());
        }
    }
    // An identity column is NOT NULL by itself, so the words are left out.
    if (!Identity && !Nullable)
        text += " NOT NULL";
    if (!CheckSource.empty())
        text += " " + ClosedLineComment(CheckText());
    if (!CollationName.empty())
        text += " COLLATE " + CollationName;
    return text;
}

std::string TFldData::DefaultText() const {
    return WrittenClause(Rare().DefaultClause, "DEFAULT", GetDefaultValue());
}

std::string TFldData::CheckText() const {
    return WrittenClause(Rare().CheckClause, "CHECK", TrimText(CheckSource));
}

// True for a parameter of a procedure written in a named language. Its direction goes in front of
// the name; the Sybase ASE suffix in CreateSQL() is then left out, so a direction is written once.
bool TFldData::HasDirectedParams() const {
    if (!Owner || Owner->ObjType != TDbObject::dboProcedure)
        return false;
    const auto* routine = dynamic_cast<const TRoutineLanguage*>(Owner);
    return routine && !routine->Language().empty();
}

std::string TFldData::CreateSQL() const {
    std::string text;
    if (HasDirectedParams()) {
        static const char* const kDirections[] = {"", "in ", "out ", "inout "};
        // The array has four entries, so a direction above 3 is left out instead of read past the
        // end.
        if (ParamDirection <= 3)
            text += kDirections[ParamDirection];
    }
    const TDatabaseType type = GetDatabaseType();
    if (!ObjName.empty()) {
        // MSSQL parameters carry their "@" and are written as declared; a
        // name that is not a plain parameter name goes through the quoting.
        const bool mssqlParameter =
            type == TDatabaseType::dbMSSQL && IsParameter() && IsPlainParameterName(ObjName);
        text += (mssqlParameter ? ObjName : QuoteName(ObjName)) + " ";
    }
    text += Definition();
    if (type == TDatabaseType::dbSybaseASE && !HasDirectedParams()) {
        static const char* const kSuffixes[] = {"", " in", " out", " inout"};
        if (ParamDirection <= 3)
            text += kSuffixes[ParamDirection];
    }
    return text;
}

}  // namespace dbc
