// Changing a column's type: ALTER COLUMN ... TYPE where the server converts
// every value safely, updates of the system tables on the servers before
// Firebird 3 when data type conversion is allowed, a warning otherwise.
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/ColumnAlteration.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/PassSection.h"
#include "schema/objects/TblData.h"

namespace dbc {

namespace {

bool IsNumeric(int code) {
    return code == dtNumeric || code == dtDecimal;
}

bool IsInteger(int code) {
    return code == dtSmallInt || code == dtInteger || code == dtBigInt;
}

// A domain-based field stands for its domain's type; nullptr when the domain
// is missing.
const TFldData* TypeOf(const TFldData& field) {
    return field.DataType == dtDomain ? field.DomainType() : &field;
}

// NUMERIC and DECIMAL are judged by the type that stores them: one kept as an INTEGER is treated
// like an INTEGER. When the storage type is unknown (0) the declared type stands.
int Effective(const TFldData& f) {
    return IsNumeric(f.DataType) && f.StorageType != 0 ? f.StorageType : f.DataType;
}

bool IsDateTime(int code) {
    return code == dtDate || code == dtTime || code == dtTimestamp;
}

// The fewest characters of a text column that the server lets take the
// values of a column of this type (0: any length).
int TextLengthOf(const TFldData& f) {
    // A number with a scale needs one more character for its decimal point.
    const int point = f.Scale != 0 ? 1 : 0;
    switch (Effective(f)) {
        // The widths cover the sign and the longest value: -32768 takes 6 characters, -2147483648
        // takes 11 and -9223372036854775808 takes 20. With a scale, a SMALLINT therefore needs 7.
        case dtSmallInt:
            return 6 + point;
        case dtInteger:
            return 11 + point;
        case dtBigInt:
            return 20 + point;
        case dtFloat:
            return 15;
        case dtDoublePrecision:
            return 24;
        // A date such as 2001-12-31 takes 10 characters, and a time with four decimals,
        // 23:59:59.9999, takes 13.
        case dtDate:
            return 10;
        case dtTime:
            return 13;
        case dtTimestamp:
            return 25;
        default:
            return 0;
    }
}

}  // namespace

// Names are compared exactly, in upper case, and a character set not listed counts as one byte. A
// multi-byte set missing here would get too small a RDB$FIELD_LENGTH in ConvertPlainType().
int BytesPerChar(const std::string& charSet) {
    if (charSet == "UTF8" || charSet == "GB18030")
        return 4;
    if (charSet == "UNICODE_FSS")
        return 3;
    if (charSet == "SJIS_0208" || charSet == "EUCJ_0208" || charSet == "KSC_5601" ||
        charSet == "BIG_5" || charSet == "GB_2312" || charSet == "GBK" || charSet == "CP943C")
        return 2;
    return 1;
}

// A first verdict comes from the pair of types; the checks after it can only lower it to -1, never
// raise it. AlterColumnType() tests only for a negative result, so 0 and 1 have the same effect
// there.
int ConversionKind(const TFldData& master, const TFldData& target) {
    const TFldData* m = TypeOf(master);
    const TFldData* t = TypeOf(target);
    // With a missing domain there is nothing to compare, and the answer is the middle one.
    // AlterColumnType() reports the missing domain itself before it gets this far.
    if (!m || !t)
        return 1;
    int kind;
    // The storage type has to match as well: a NUMERIC that moves from INTEGER to BIGINT storage
    // goes through the table below, although its declared type is the same.
    if (m->DataType == t->DataType && m->StorageType == t->StorageType) {
        kind = 0;
        // Going from VARCHAR(10) to VARCHAR(20) gives 1, the reverse gives -1, and equal lengths
        // give 0.
        if (m->DataType == dtChar || m->DataType == dtVarChar)
            kind = t->CharLength < m->CharLength ? 1 : t->CharLength > m->CharLength ? -1 : 0;
    } else {
        const int mc = Effective(*m);
        auto mIs = [mc](std::initializer_list<int> codes) {
            for (int c : codes)
                if (c == mc)
                    return true;
            return false;
        };
        // The switch is on the target's type and the lists name the master's. INTEGER to BIGINT is
        // not in the list and gives 1; INTEGER to SMALLINT is in it and gives -1.
        switch (Effective(*t)) {
            case dtInteger:
                kind = mIs({dtFloat, dtDoublePrecision, dtSmallInt}) ? -1 : 1;
                break;
            case dtBigInt:
                kind = mIs({dtInteger, dtFloat, dtDoublePrecision, dtSmallInt}) ? -1 : 1;
                break;
            case dtFloat:
                kind = mIs({dtDoublePrecision}) ? 1 : -1;
                break;
            // A DOUBLE PRECISION or BLOB column may become no other type.
            case dtDoublePrecision:
            case dtBlob:
                kind = -1;
                break;
            // CHAR and VARCHAR change into each other whatever their lengths; AlterColumnType()
            // looks for a shortened text before it asks here.
            case dtVarChar:
            case dtChar:
                kind = mIs({dtVarChar, dtChar}) ? 1 : -1;
                break;
            case dtSmallInt:
                kind = mIs({dtInteger, dtBigInt, dtFloat, dtDoublePrecision}) ? 1 : -1;
                break;
            // The remaining types, dates and times among them, pass for now; the checks below
            // refuse the pairs that the server does not convert.
            default:
                kind = 1;
                break;
        }
    }
    // The server refuses a text column too short for the old values, and
    // converts a BOOLEAN to or from nothing else.
    if (IsIBCharType(m->DataType) && !IsIBCharType(t->DataType) && m->CharLength < TextLengthOf(*t))
        kind = -1;
    // The two tests are compared with each other, so this holds when exactly one side is BOOLEAN.
    if ((m->DataType == dtBoolean) != (t->DataType == dtBoolean))
        kind = -1;
    // A date or time becomes text, or a DATE a TIMESTAMP; the server refuses
    // the other changes, and a TIMESTAMP made a DATE or TIME loses a part.
    if (m->DataType != t->DataType && (IsDateTime(m->DataType) || IsDateTime(t->DataType)) &&
        !(IsDateTime(t->DataType) && IsIBCharType(m->DataType)) &&
        !(t->DataType == dtDate && m->DataType == dtTimestamp))
        kind = -1;
    // A change of array bounds counts as unsafe even when the element types agree.
    if (m->DimensionsDiffer(*t))
        kind = -1;
    return kind;
}

// Lowering the scale rounds the stored decimals away; fewer integer digits
// than the target holds the server refuses.
bool TColumnAlteration::NumericScaleLoses(const TFldData& m, const TFldData& t) const {
    if (!IsNumeric(t.DataType) || t.Scale == 0)
        return false;
    // An integer type has no room for decimals, so the target's nonzero scale is lost.
    if (IsInteger(m.DataType))
        return true;
    if (!IsNumeric(m.DataType))
        return false;
    // A precision of 0 means that none was given, and 9 is used for it.
    const int mPrecision = m.Precision ? m.Precision : 9;
    const int tPrecision = t.Precision ? t.Precision : 9;
    // From NUMERIC(9,2) to NUMERIC(9,4) the scale grows, but the integer digits fall from 7 to 5,
    // so values could be refused. NUMERIC(11,4) keeps all 7 and passes.
    return m.Scale < t.Scale || mPrecision - m.Scale < tPrecision - t.Scale;
}

// The server refuses a new type for a column of a key; keys the dependency
// links did not reach are dropped here, and the constraint passes create
// them again.
void TColumnAlteration::DropKeysOfColumn() {
    TObjs* target = comparer_.TargetObjs();
    if (!target)
        return;
    for (TDbObj* obj : target->Constraints().Items()) {
        auto* key = dynamic_cast<TCtrData*>(obj);
        // Constraint types above 2 are no keys for this purpose. Keys already dropped with the
        // column's dependents no longer exist and are skipped, so no key is dropped twice.
        if (!key || key->ConstraintType > 2 || !key->Exists() || key->TableName != t_.TableName)
            continue;
        // The column may stand anywhere in a composite key. The loop ends at the first match, so
        // the key gets a single drop.
        for (const std::string& field : key->Fields)
            if (field == t_.ObjName) {
                key->DropFromTarget();
                break;
            }
    }
}

// The branches are ordered: special cases first, then the refusals, and a plain ALTER COLUMN only
// when nothing else applied. Moving a branch changes which columns are warned about and which are
// converted.
void TColumnAlteration::AlterColumnType() {
    if (m_.TypeText() == t_.TypeText())
        return;
    const TFldData* mt = TypeOf(m_);
    const TFldData* tt = TypeOf(t_);
    if (!mt || !tt) {
        // If the master's domain is missing it is the one named, even when the target's is missing
        // too. Without both types no branch below could be chosen.
        comparer_.DoError("Column " + table_q_ + "." + name_q_ + ": domain " +
                          comparer_.QuoteName(mt ? t_.DomainName : m_.DomainName) +
                          " is not in its structure");
        return;
    }
    // The statement is built before it is known whether it may run, because several of the
    // warnings quote it.
    const std::string text = AlterTypeText(m_);
    // A length of 0 marks a column that is computed or no text, so the truncation branch applies
    // only when both sides are stored text.
    const int lm = IsIBCharType(mt->DataType) && !m_.IsComputed() ? mt->CharLength : 0;
    const int lt = IsIBCharType(tt->DataType) && !t_.IsComputed() ? tt->CharLength : 0;
    // Stays null unless the direct ALTER is written. The note at the end then shows nothing after
    // the arrow and refers to no statement.
    TStatement* st = nullptr;
    if (mt->DataType == dtBlob || tt->DataType == dtBlob) {
        Warn("BLOB-datatype conversion not supported:" + std::string(CRLF) + text);
    } else if (lm > 0 && lt > 0 && lm < lt) {
        // The server refuses to shorten a text column, say from VARCHAR(50) to VARCHAR(20), so the
        // only way is through the system tables.
        if (AllowDataTypeConversion())
            ConvertInSystemTables();
        else
            Warn("String-length truncation not supported:" + std::string(CRLF) + text);
    } else if (AllowDataTypeConversion() && mt->DataType == dtSmallInt &&
               tt->DataType == dtInteger) {
        // This pair has to be caught before ConversionKind() is asked, which answers -1 for
        // INTEGER to SMALLINT and would end in a warning.
        t_.DropDependents();
        ConvertInSystemTables();
    } else if (!mt->Dimensions.empty() || !tt->Dimensions.empty()) {
        // The server changes no array column's type.
        Warn("Array conversion not supported:" + std::string(CRLF) + text);
    } else if (ConversionKind(m_, t_) < 0) {
        Warn("Cannot perform safe conversion of " + table_q_ + "." + name_q_ + " datatype from " +
             t_.TypeText() + " to " + m_.TypeText());
    } else if (NumericScaleLoses(*mt, *tt)) {
        Warn("Cannot perform safe conversion: decimals or integer digits would be lost" +
             std::string(CRLF) + text);
    } else {
        // The dependents and then the remaining keys must be gone before the ALTER, because the
        // server refuses to change a column they still use.
        t_.DropDependents();
        DropKeysOfColumn();
        st = Add(text);
    }
    Note("DataType conversion: " + t_.TypeText() + " -> " + (st ? m_.TypeText() : "") + " /" +
             table_.ObjName + "(" + m_.ObjName + ")/",
         st);
}

void TColumnAlteration::ConvertInSystemTables() {
    // The check is made before any update is written, so a refused conversion leaves no partial
    // statements. The message depends on the version: before Firebird 3 the option is off, from
    // Firebird 3 on the server itself forbids the updates.
    if (!SystemTableConversionAllowed()) {
        Warn(Before(V::st_Firebird_30)
                 ? "the conversion needs updates of the system tables, and data type conversion "
                   "is off; not changed"
                 : "the conversion needs updates of the system tables, which Firebird 3 refuses; "
                   "not changed");
        return;
    }
    // A master with a domain goes to ConvertToDomain() whatever the target has, since in both
    // cases only the column's field source changes.
    const bool mDomain = m_.DataType == dtDomain;
    const bool tDomain = t_.DataType == dtDomain;
    if (!mDomain && tDomain)
        ConvertToPlain();
    else if (!mDomain)
        ConvertPlainType();
    else
        ConvertToDomain();
}

// The column takes the field source of a temporary column of the wanted type.
void TColumnAlteration::ConvertToPlain() {
    // A domain's row in RDB$FIELDS is shared by the columns based on it, so writing the plain type
    // there would change them all. The column needs a row of its own, and adding a temporary
    // column makes the server create one.
    TFldData temp(comparer_.MasterObjs());
    temp.Assign(m_);
    // The UPDATE and the DROP find the temporary column by this name, so all three statements must
    // use the same one.
    temp.ObjName = "IBCTEMP";
    Add("Alter Table " + table_q_ + " ADD " + temp.CreateSQL());
    TStatement* st =
        Add("Update Rdb$Relation_Fields Set Rdb$Field_Source=" + std::string(CRLF) +
            "(Select R.Rdb$Field_Source from Rdb$Relation_Fields R" + CRLF +
            "where R.Rdb$Relation_Name = " + TableLiteral() + " and R.Rdb$Field_Name='IBCTEMP')" +
            CRLF + "WHERE RDB$FIELD_NAME=" + NameLiteral() +
            " AND RDB$RELATION_NAME=" + TableLiteral());
    // The drop has to follow the UPDATE, which still reads the temporary column's field source.
    Add("Alter Table " + table_q_ + " DROP IBCTEMP");
    Note("Domain > SimpleType conversion", st);
    table_.MarkDependentViews();
}

void TColumnAlteration::ConvertToDomain() {
    // Only the link from the column to its type is rewritten; the domain must already be in
    // RDB$FIELDS under this name when the statement runs.
    TStatement* st = Add(
        "Update rdb$Relation_Fields set Rdb$Field_Source = " + SingleQuoted(m_.DomainName) + CRLF +
        "WHERE RDB$FIELD_NAME=" + NameLiteral() + " AND RDB$RELATION_NAME=" + TableLiteral());
    Note("SimpleType > Domain conversion", st);
    table_.MarkDependentViews();
}

void TColumnAlteration::ConvertPlainType() {
    // A computed column takes its type from its expression, so there is no type to write for it.
    if (m_.TypeText() == t_.TypeText() || m_.IsComputed())
        return;
    const std::string commentText = "Alter Field: " + table_q_ + "." + name_q_ + ": (" +
                                    t_.Definition() + " -> " + m_.Definition() + ")";
    Comment(commentText);
    const std::string selector = FieldSelector();
    // Same row as FieldSelector() picks, in another layout: the inner SELECT turns table and
    // column into the field source, whose row in RDB$FIELDS holds the type.
    const std::string selectorSpaced = CRLF +
                                       std::string(
                                           "  WHERE RDB$FIELD_NAME = (SELECT RDB$FIELD_SOURCE FROM "
                                           "RDB$RELATION_FIELDS") +
                                       CRLF + "  WHERE RDB$FIELD_NAME = " + NameLiteral() +
                                       " AND RDB$RELATION_NAME = " + TableLiteral() + ")" + CRLF;
    // A column leaving NUMERIC/DECIMAL must not keep its old precision and
    // scale in RDB$FIELDS.
    const std::string clearScale =
        IsNumeric(t_.DataType) && !IsNumeric(m_.DataType)
            ? std::string(", RDB$FIELD_PRECISION=NULL, RDB$FIELD_SCALE=0")
            : std::string();
    // Serves the types that a byte length and a RDB$FIELD_TYPE code describe completely; text,
    // BLOB, date and NUMERIC columns need their own statements.
    auto simple = [&](int length, int type) {
        return "UPDATE RDB$FIELDS SET" + std::string(CRLF) +
               " RDB$FIELD_LENGTH=" + std::to_string(length) +
               ", RDB$FIELD_TYPE=" + std::to_string(type) + clearScale + selector;
    };
    // Holds the latest statement, to which the closing note is tied; it stays null when no case
    // writes anything.
    TStatement* last = nullptr;
    switch (m_.DataType) {
        case dtDoublePrecision:
            last = Add(simple(8, 27));
            break;
        case dtFloat:
            last = Add(simple(4, 10));
            break;
        case dtBigInt:
            last = Add(simple(8, 16));
            break;
        case dtInteger:
            last = Add(simple(4, 8));
            break;
        case dtSmallInt:
            last = Add(simple(2, 7));
            break;
        case dtVarChar:
        case dtChar:
            // A length of 0 writes no statement, since it would leave the column without room for
            // any character.
            if (m_.CharLength != 0) {
                // RDB$FIELD_LENGTH holds bytes.
                const int bytes = m_.CharLength * BytesPerChar(m_.EffectiveCharSet());
                // Both lengths are written: VARCHAR(20) in UTF8 gets a field length of 80 bytes
                // and a character length of 20.
                last = Add("UPDATE RDB$FIELDS SET" + std::string(CRLF) +
                           " RDB$FIELD_LENGTH=" + std::to_string(bytes) + "," +
                           " RDB$CHARACTER_LENGTH=" + std::to_string(m_.CharLength) + "," + CRLF +
                           " RDB$FIELD_TYPE=" + (m_.DataType == dtVarChar ? "37" : "14") +
                           clearScale + selector);
            }
            break;
        case dtBlob:
            last = Add("UPDATE RDB$FIELDS" + std::string(CRLF) + " SET RDB$FIELD_LENGTH=8," + CRLF +
                       " RDB$FIELD_TYPE=261, RDB$FIELD_SUB_TYPE=" + std::to_string(m_.SubType) +
                       clearScale + selector);
            break;
        case dtDate:
        case dtTime:
        case dtTimestamp: {
            int code = m_.DataType;
            // In dialect 1 a DATE also holds a time of day, so it is stored as a TIMESTAMP: type
            // 35 with length 8 instead of 12 with 4.
            if (code == dtDate && comparer_.IBServerOptions().SQLDialect == 1)
                code = dtTimestamp;
            const int type = code == dtDate ? 12 : code == dtTime ? 13 : 35;
            const int length = code == dtTimestamp ? 8 : 4;
            last = Add("UPDATE RDB$FIELDS" + std::string(CRLF) +
                       " SET RDB$FIELD_LENGTH=" + std::to_string(length) + "," + CRLF +
                       "  RDB$FIELD_TYPE = " + std::to_string(type) + selectorSpaced);
            break;
        }
        case dtNumeric:
        case dtDecimal: {
            // The starting values stand for DOUBLE PRECISION, which remains the storage for more
            // than 9 digits when the target has no 64-bit integers. NUMERIC(12,2) thus gets type
            // 16 where they are supported and 27 elsewhere; the length is 8 both ways.
            int type = 27, length = 8;
            if (m_.Precision <= 4) {
                type = 7;
                length = 2;
            } else if (m_.Precision <= 9) {
                type = 8;
                length = 4;
            } else if (comparer_.TargetObjs() &&
                       comparer_.TargetObjs()->IBServerOptions.SupportsInt64()) {
                type = 16;
            }
            // The system table keeps the scale negated, so NUMERIC(9,2) is written with scale -2,
            // and the sub type tells NUMERIC (1) from DECIMAL (2).
            last =
                Add("UPDATE RDB$FIELDS SET RDB$FIELD_LENGTH=" + std::to_string(length) +
                    ", RDB$FIELD_TYPE=" + std::to_string(type) + "," + CRLF +
                    "RDB$CHARACTER_LENGTH=0, RDB$FIELD_PRECISION=" + std::to_string(m_.Precision) +
                    ", RDB$FIELD_SCALE=" + std::to_string(-m_.Scale) +
                    ", RDB$FIELD_SUB_TYPE=" + (m_.DataType == dtNumeric ? "1" : "2") + selector);
            break;
        }
        default:
            break;
    }
    if (IsNumeric(m_.DataType) && IsNumeric(t_.DataType)) {
        if (m_.Scale != t_.Scale)
            last = Add("UPDATE RDB$FIELDS SET RDB$FIELD_SCALE = " + std::to_string(-m_.Scale) +
                       selectorSpaced);
        if (m_.Precision != t_.Precision)
            last =
                Add("UPDATE RDB$FIELDS SET RDB$FIELD_PRECISION = " + std::to_string(m_.Precision) +
                    selectorSpaced);
    }
    bool arrayComment = false;
    if (m_.DimensionsDiffer(t_)) {
        // The bounds of an array can be rewritten row by row only while the number of dimensions
        // stays the same; otherwise rows would have to be added or removed, and a warning is
        // given.
        if (m_.Dimensions.size() == t_.Dimensions.size()) {
            for (std::size_t i = 0; i < m_.Dimensions.size(); ++i) {
                if (m_.Dimensions[i] == t_.Dimensions[i])
                    continue;
                // RDB$DIMENSION counts from 0 like the index, so i picks the right row. Dimensions
                // with equal bounds are skipped.
                last = Add("update rdb$field_dimensions set rdb$lower_bound = " +
                           std::to_string(m_.Dimensions[i].Lower) +
                           ", rdb$upper_bound = " + std::to_string(m_.Dimensions[i].Upper) + CRLF +
                           "where rdb$field_name = (select rdb$field_source from "
                           "rdb$relation_fields" +
                           CRLF + "where rdb$relation_name = " + TableLiteral() +
                           " and rdb$field_name = " + NameLiteral() + ")" + CRLF +
                           "and rdb$dimension = " + std::to_string(i));
            }
        } else {
            Warn("Array conversion - not supported: " + table_q_ + "(" + name_q_ + ")");
            arrayComment = true;
        }
    }
    // A refused array change marks the views as well; when nothing was written or refused they
    // stay as they are.
    if (last || arrayComment)
        table_.MarkDependentViews();
    Note(commentText, last);
}

}  // namespace dbc
