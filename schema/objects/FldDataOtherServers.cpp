// The field definitions of the servers other than InterBase: each writes the
// type and its attributes as that server declares a column or parameter.
#include "platform/text/AsciiCase.h"
#include "schema/model/DependObj.h"
#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/FldData.h"
#include "schema/objects/GnrData.h"
#include "schema/objects/TblData.h"

namespace dbc {

namespace {

// Writes a column or parameter in the syntax of each server: first the type, then default,
// collation, nullability and the like in the order that server's method fixes. The type-only
// methods feed the full definitions, so a change to one shows in both. Null pointers, empty
// strings and mostly zero numbers mean that a clause is left out. The last methods supply the
// table prefix, the inline MSSQL defaults and the DROP forms used by the ALTER TABLE statements.
// Most methods just read the field; IdentitySequence may create the generator, and
// MSSQLDefaultConstraints changes the constraints it writes.
constexpr std::uint8_t kEnum = 66;
constexpr std::uint8_t kSet = 67;
constexpr std::uint8_t kTableType = 81;
constexpr std::uint8_t kXml = 82;
constexpr std::uint8_t kIntervalYearToMonth = 83;
constexpr std::uint8_t kIntervalDayToSecond = 84;

std::string InParentheses(int value) {
    return "(" + std::to_string(value) + ")";
}

// "(p,s)", "(p)" with a scale of 0, nothing without a precision.
std::string PrecisionScale(int precision, int scale) {
    // Without a precision the scale is dropped too: 10 and 2 give "(10,2)", 10 and 0 give "(10)",
    // 0 and 2 give nothing.
    if (precision == 0)
        return {};
    return "(" + std::to_string(precision) + (scale ? "," + std::to_string(scale) : "") + ")";
}

// A default written in single quotes, unquoted (inner quotes undoubled).
bool UnquoteSingle(const std::string& text, std::string& inner) {
    // The size test rejects a lone quote, which would otherwise count as both the opening and the
    // closing one. On false, inner keeps what the caller passed.
    if (text.size() < 2 || text.front() != '\'' || text.back() != '\'')
        return false;
    inner.clear();
    // Runs from after the opening quote to before the closing one. Of a doubled quote the first is
    // copied and the second skipped, so 'it''s' becomes it's.
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        inner += text[i];
        if (text[i] == '\'' && text[i + 1] == '\'')
            ++i;
    }
    return true;
}

}  // namespace

bool TFldData::IsParameter() const {
    // The owner's kind decides, so a field without an owner is treated as a column.
    return Owner &&
           (Owner->ObjType == TDbObject::dboProcedure || Owner->ObjType == TDbObject::dboFunction);
}

std::string TFldData::DomainTypeName() const {
    return Rare().DomainSchema.empty()
               ? QuoteName(DomainName)
               : QuoteName(Rare().DomainSchema) + "." + QuoteName(DomainName);
}

std::string TFldData::DefaultSuffix() const {
    const std::string value = GetDefaultValue();
    if (value.empty())
        return {};
    return (IsParameter() ? " = " : " DEFAULT ") + value;
}

std::string TFldData::TableTypeText() const {
    // A missing table type and one without columns both give the bare word.
    if (!TableType || TableType->FieldCount() == 0)
        return "TABLE";
    std::string text = "TABLE (";
    for (std::size_t i = 0; i < TableType->FieldCount(); ++i)
        text += (i ? ", " : "") + TableType->Field(i)->CreateSQL();
    return text + ")";
}

std::string TFldData::MySQLDefinition() const {
    // Starts from the bare type name, not TypeText, because the switch below adds the length,
    // precision or value list itself.
    std::string text = DataType == dtDomain ? QuoteName(DomainName) : DataTypeName(DataType);
    switch (DataType) {
        case dtVarChar:
        case dtChar:
        case dtBinary:
        case 53:  // NATIONAL CHAR
        case dtVarBinary:
            // Lengths of 0 and -1 write no parentheses; 40 writes "(40)".
            if (CharLength > 0)
                text += InParentheses(CharLength);
            break;
        case dtFloat:
        case 9:  // DOUBLE
        case dtNumeric:
        case dtDecimal:
            text += PrecisionScale(Precision, Scale);
            break;
        case kEnum:
        case kSet: {
            text += "(";
            for (std::size_t i = 0; i < Rare().EnumValues.size(); ++i)
                text +=
                    (i ? ", " : "") + QuotedLiteral(Rare().EnumValues[i], TDatabaseType::dbMySQL);
            text += ")";
            break;
        }
        default:
            break;
    }
    if (!CharSetName.empty())
        text += " CHARACTER SET " + CharSetName;
    if (!CollationName.empty())
        text += " COLLATE " + CollationName;
    if (Unsigned)
        text += " UNSIGNED";
    if (ZeroFill)
        text += " ZEROFILL";
    if (BinaryFlag)
        text += " BINARY";
    if (!Nullable)
        text += " NOT NULL";
    if (const std::string value = GetDefaultValue(); !value.empty()) {
        // A quoted default is unquoted and quoted again by MySQL's rules, while an unquoted one,
        // such as 0 or CURRENT_TIMESTAMP, passes through unchanged.
        std::string inner;
        text +=
            " DEFAULT " +
            (UnquoteSingle(value, inner) ? QuotedLiteral(inner, TDatabaseType::dbMySQL) : value);
    }
    if (AutoIncrement)
        text += " AUTO_INCREMENT";
    return text;
}

std::string TFldData::PGTypeText() const {
    std::string text = DataType == dtDomain ? DomainTypeName() : TypeText();
    // One bracket pair per dimension, holding the upper bound alone: bounds 1 to 3 and 1 to 4 give
    // "[3][4]".
    for (const TDimension& dimension : Dimensions)
        text += "[" + std::to_string(dimension.Upper) + "]";
    return text;
}

std::string TFldData::PGDefinition() const {
    std::string text = PGTypeText();
    if (!CharSetName.empty())
        text += " character set " + CharSetName;
    if (!CollationName.empty())
        text += " collate " + QuoteName(CollationName);
    if (!Nullable)
        text += " not null";
    if (const std::string value = GetDefaultValue(); !value.empty())
        text += " default " + value;
    // CheckSource follows the keyword directly and must bring its own parentheses: "(x > 0)" gives
    // " CHECK(x > 0)". The constraint name is written only together with a check.
    if (!CheckSource.empty())
        text += (Rare().CheckName.empty() ? std::string()
                                          : " CONSTRAINT " + QuoteName(Rare().CheckName)) +
                " CHECK" + CheckSource;
    return text;
}

std::string TFldData::MSSQLTypeText() const {
    if (DataType == dtDomain)
        return DomainTypeName();
    // A computed column has its expression where the type would stand, so this test must come
    // before those on DataType below.
    if (IsComputed())
        return "AS " + Source + (Persisted ? " PERSISTED" : "");
    if (DataType == kXml)
        return "XML" + (Rare().XmlSchemaCollection.empty() ? "" : " " + Rare().XmlSchemaCollection);
    if (DataType == kTableType)
        return TableTypeText();
    return TypeText();
}

std::string TFldData::MSSQLDefinition() const {
    std::string text = MSSQLTypeText() + DefaultSuffix();
    // Directions 2 (out) and 3 (inout) share one keyword, as T-SQL does not tell them apart.
    if (IsParameter() && (ParamDirection == 2 || ParamDirection == 3))
        text += " OUTPUT";
    const bool ofDomain = Owner && Owner->ObjType == TDbObject::dboDomain;
    if (!CollationName.empty() && !ofDomain)
        text += " COLLATE " + CollationName;
    if (Identity) {
        text += " IDENTITY";
        // With both numbers 0 the bare keyword is left and the server applies its own (1, 1); seed
        // 100 and increment 5 give " (100, 5)".
        if (IdentitySeed != 0 || IdentityIncrement != 0)
            text += " (" + std::to_string(IdentitySeed) + ", " + std::to_string(IdentityIncrement) +
                    ")";
    }
    if (RowGuidCol)
        text += " ROWGUIDCOL";
    // NULL is spelled out as well, since the nullability of a column declared without it depends
    // on database and session settings.
    if (!IsComputed() && !IsParameter())
        text += Nullable ? " NULL" : " NOT NULL";
    return text;
}

std::string TFldData::ASATypeText() const {
    // Uses the domain name without a schema, unlike DomainTypeName.
    return DataType == dtDomain ? QuoteName(DomainName) : TypeText();
}

std::string TFldData::ASADefinition() const {
    std::string text = ASATypeText() + DefaultSuffix();
    if (IsParameter() && (ParamDirection == 2 || ParamDirection == 3))
        text += " OUTPUT";
    if (!CollationName.empty())
        text += " COLLATE " + CollationName;
    if (Identity)
        text += " IDENTITY (" + std::to_string(IdentitySeed) + ", " +
                std::to_string(IdentityIncrement) + ")";
    if (RowGuidCol)
        text += " ROWGUIDCOL";
    if (!IsParameter())
        text += Nullable ? " NULL" : " NOT NULL";
    return text;
}

std::string TFldData::ASEDefinition() const {
    std::string text;
    // The order of the tests is the precedence: a Java type wins over a domain, and a domain over
    // a computed expression.
    if (IsJavaType)
        text = "java.lang." + Rare().JavaClassName + PrecisionScale(Precision, Scale);
    else if (DataType == dtDomain)
        text = QuoteName(DomainName);
    else if (IsComputed())
        text = "AS " + Source;
    else if (DataType == kTableType)
        text = TableTypeText();
    else
        text = TypeText();
    text += DefaultSuffix();
    if (!CollationName.empty())
        text += " COLLATE " + CollationName;
    if (Identity)
        text += " IDENTITY";
    if (!IsComputed())
        text += Nullable ? " NULL" : " NOT NULL";
    return text;
}

std::string TFldData::OracleTypeText() const {
    std::string text = IsRef ? "REF " : "";
    switch (DataType) {
        case dtDomain:
            text += QuoteName(DomainName);
            break;
        // A precision of 0 leaves the parentheses out, so the server's default applies; 4 gives
        // "INTERVAL YEAR(4) TO MONTH".
        case kIntervalYearToMonth:
            text += "INTERVAL YEAR" + (Precision ? InParentheses(Precision) : "") + " TO MONTH";
            break;
        case kIntervalDayToSecond:
            // Precision holds the digits of the days and Scale those of the fractional seconds: 3
            // and 6 give "INTERVAL DAY(3) TO SECOND(6)".
            text += "INTERVAL DAY" + (Precision ? InParentheses(Precision) : "") + " TO SECOND" +
                    (Scale ? InParentheses(Scale) : "");
            break;
        case dtTimestamp:
        case dtTimestampTz:
            text += "TIMESTAMP" + (Precision ? InParentheses(Precision) : "");
            // Tested first, so the local form wins when both flags are set, and also for
            // dtTimestampTz.
            if (WithLocalTimeZone)
                text += " WITH LOCAL TIME ZONE";
            else if (WithTimeZone || DataType == dtTimestampTz)
                text += " WITH TIME ZONE";
            break;
        default:
            text += TypeText();
    }
    return text;
}

std::string TFldData::OracleDefinition() const {
    std::string text = OracleTypeText();
    // Oracle requires DEFAULT ahead of the NOT NULL constraint, so these two steps cannot be
    // swapped.
    if (const std::string value = GetDefaultValue(); !value.empty())
        text += " DEFAULT " + value;
    if (!Nullable)
        text += " NOT NULL";
    return text;
}

TGnrData& TFldData::IdentitySequence() {
    // Created on the first call and owned by the field from then on; DB2Definition then takes its
    // options from this object.
    if (!IdentityGenerator)
        IdentityGenerator = std::make_unique<TGnrData>(Objs);
    return *IdentityGenerator;
}

std::string TFldData::DB2Definition() const {
    std::string text = DataType == dtDomain ? DomainTypeName() : TypeText();
    if (ForBitData)
        text += " FOR BIT DATA";
    // Logged and Compact have three states: -1 writes nothing, 0 the NOT form, and a positive
    // value the plain word.
    if (Logged >= 0)
        text += Logged ? " LOGGED" : " NOT LOGGED";
    if (Compact >= 0)
        text += Compact ? " COMPACT" : " NOT COMPACT";
    if (!Nullable)
        text += " NOT NULL";
    if (GeneratedKind == 'A' || GeneratedKind == 'D') {
        text += std::string(" GENERATED ") + (GeneratedKind == 'A' ? "ALWAYS " : "BY DEFAULT ");
        // Without a generator of its own, the field borrows the options of a temporary default
        // one, so writing the text never creates IdentityGenerator.
        if (Identity)
            text += "AS IDENTITY" + (IdentityGenerator ? IdentityGenerator->IdentityOptions()
                                                       : TGnrData(Objs).IdentityOptions());
        else
            text += "AS(" + Rare().GeneratedExpression + ")";
    }
    if (const std::string value = GetDefaultValue(); !value.empty())
        text += " WITH DEFAULT " + value;
    return text;
}

std::string TFldData::OwnerPrefix() const {
    if (!Owner)
        return {};
    switch (GetDatabaseType()) {
        case TDatabaseType::dbOracle:
        case TDatabaseType::dbMSSQL:
        case TDatabaseType::dbPostgreSQL:
            // An owner without a schema gets no prefix, not even the dot.
            return Owner->GetSchemaName().empty() ? "" : QuoteName(Owner->GetSchemaName()) + ".";
        case TDatabaseType::dbSybaseASA:
            return Owner->GetOwnerName().empty() ? "" : QuoteName(Owner->GetOwnerName()) + ".";
        default:
            return {};
    }
}

std::string TFldData::MSSQLDefaultConstraints() {
    // For a nullable column the constraints are neither written nor marked.
    if (GetDatabaseType() != TDatabaseType::dbMSSQL || Nullable)
        return {};
    std::string text;
    for (const auto& link : UseIn) {
        // The cast also filters out links without an object. What remains must be of type 5 and
        // cover exactly this column, compared without regard to case.
        auto* constraint = dynamic_cast<TCtrData*>(link->DependObj);
        if (!constraint || constraint->ConstraintType != 5 || constraint->Fields.size() != 1 ||
            !::text::EqualsNoCase(constraint->Fields[0], ObjName))
            continue;
        text += " " + constraint->ClauseText(true);
        // Marked because the clause travels with the ADD statement. Build that statement only when
        // it is going to be used.
        constraint->SetExists(true);
    }
    return text;
}

std::string TFldData::OtherServerDropStatement() const {
    const std::string field = QuoteName(ObjName);
    switch (GetDatabaseType()) {
        case TDatabaseType::dbMSSQL:
            return "ALTER TABLE " + QuoteName(TableName) + " DROP COLUMN " + field;
        case TDatabaseType::dbSybaseASA:
            // Such a column has no table owner to name, so the empty text sends DropStatement to
            // its general form.
            if (!Owner || Owner->ObjType != TDbObject::dboTable)
                return {};
            return "ALTER TABLE " + QuoteName(Owner->GetOwnerName()) + "." + QuoteName(TableName) +
                   " DROP " + field;
        case TDatabaseType::dbOracle:
            return "ALTER TABLE " + QuoteName(TableName) + " DROP (" + field + ")";
        default:
            return {};
    }
}

}  // namespace dbc
