// The column alterations of the servers other than InterBase/Firebird.
#include "schema/objects/ColumnAlterationOtherServers.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "schema/model/DependObj.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CompareContext.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/PassSection.h"
#include "schema/objects/TblData.h"

namespace dbc {

namespace {

// One changed column of one of the other servers: the master field M
// carries the wanted definition, T is its namesake in the target.
class TOtherServerAlteration {
  public:
    // The table and column names are quoted once here, so the forms below only append to them. The
    // object holds references to the comparer, the table and both fields, so those must outlive
    // it.
    TOtherServerAlteration(TCompareContext& comparer, TTblData& table, TFldData& m, TFldData& t)
        : comparer_(comparer),
          table_(table),
          m_(m),
          t_(t),
          alter_("ALTER TABLE " + table.QuotedFullName()),
          name_(comparer.QuoteName(m.ObjName)) {}

    void Oracle();
    void MSSQL();
    void MySQL();
    void PG();
    void ASA();
    void ASE();
    void DB2();

  private:
    // Statements are filed under the column with its table as parent. The returned pointer matters
    // only to MySQL(), which attaches its conversion note to the statement; the other forms ignore
    // it.
    TStatement* Add(const std::string& sql) {
        return comparer_.SQLExec()->AddStatement(sql, TStatType::stStatement, m_.ObjName,
                                                 TDbObject::dboField, TDbOperation::odbAlter,
                                                 table_.ObjName);
    }
    // The default texts are compared as they stand, so two spellings of one value count as a
    // difference. An empty text means that the column has no default.
    bool DefaultDiffers() const { return m_.GetDefaultValue() != t_.GetDefaultValue(); }
    // The column goes and comes back: a computed column's expression is no
    // type the server converts.
    void RecreateColumn();
    // Seed and increment count as well as the flag: IDENTITY(1,1) against IDENTITY(1,10) is a
    // difference even though both columns are identities.
    bool IdentityDiffers() const {
        return m_.Identity != t_.Identity || m_.IdentitySeed != t_.IdentitySeed ||
               m_.IdentityIncrement != t_.IdentityIncrement;
    }
    // What differs and the server's forms above do not change: a warning
    // names it, so that no column stays different unnoticed.
    void Leave(std::initializer_list<std::pair<bool, const char*>> parts);

    TCompareContext& comparer_;
    TTblData& table_;
    TFldData& m_;
    TFldData& t_;
    std::string alter_;  // "ALTER TABLE " and the table
    std::string name_;   // the column, quoted
};

// The target's column is dropped first, since the new one bears the same name and the table cannot
// hold both. The exists flag of the master field is cleared between the two steps, so that it
// counts as absent when it is created. The values the old column held are not carried over.
void TOtherServerAlteration::RecreateColumn() {
    t_.DropFromTarget();
    m_.SetExists(false);
    m_.CreateInTarget();
    // It came back last.
    table_.SetAltered(true);
    // Views that read the table are marked too, because the column they refer to was dropped and
    // made anew.
    table_.MarkDependentViews();
}

// Each pair is a test result and the word to print for it. With a differing character set and
// CHECK but an equal collation, PG() gets "character set, CHECK". When no test is true the list
// stays empty and no warning is given, so the forms can call this unconditionally.
void TOtherServerAlteration::Leave(std::initializer_list<std::pair<bool, const char*>> parts) {
    std::string left;
    for (const auto& [differs, what] : parts)
        if (differs)
            left += (left.empty() ? "" : ", ") + std::string(what);
    if (!left.empty())
        AddWarning(comparer_, "Column " + table_.QuotedFullName() + "." + name_ + " (" +
                                  t_.Definition() + " -> " + m_.Definition() + "): " + left +
                                  " not changed: this server type has no alteration for it");
}

void TOtherServerAlteration::Oracle() {
    // Only a changed type marks the dependent views; a new default leaves the column's type as
    // those views know it.
    if (m_.OracleTypeText() != t_.OracleTypeText()) {
        Add(alter_ + " MODIFY(" + name_ + " " + m_.OracleTypeText() + ")");
        table_.MarkDependentViews();
    }
    // DEFAULT NULL is how a default is taken away.
    if (DefaultDiffers()) {
        // An empty value would leave "DEFAULT " without an expression, so NULL is written in its
        // place; a default of 5 gives MODIFY(c DEFAULT 5).
        const std::string value = m_.GetDefaultValue();
        Add(alter_ + " MODIFY(" + name_ + " DEFAULT " + (value.empty() ? "NULL" : value) + ")");
    }
    Leave({{m_.Nullable != t_.Nullable, "NOT NULL"}});
}

// The steps run in a fixed order: defaults, then type, collation and nullability in one statement,
// then ROWGUIDCOL, and last the warning for what remains.
void TOtherServerAlteration::MSSQL() {
    // A column made NOT NULL has its DEFAULT constraints before the change.
    if (!m_.Nullable && t_.Nullable)
        for (const auto& link : m_.UseIn)
            if (auto* constraint = dynamic_cast<TCtrData*>(link->DependObj);
                constraint && constraint->ConstraintType == 5)
                constraint->CreateInTarget();
    // The server allows one DEFAULT per column, so the old constraint has to go before ADD DEFAULT
    // can succeed.
    if (DefaultDiffers()) {
        t_.DropDependents();
        // A default taken away is gone with the dependents.
        if (const std::string value = m_.GetDefaultValue(); !value.empty())
            Add(alter_ + " ADD DEFAULT " + value + " FOR " + name_);
    }
    // ALTER COLUMN states type, collation and nullability together, so a difference in one of them
    // rewrites all three from the master. Objects that depend on the column would block the change
    // and are dropped first.
    if (m_.MSSQLTypeText() != t_.MSSQLTypeText() || m_.CollationName != t_.CollationName ||
        m_.Nullable != t_.Nullable) {
        t_.DropDependents();
        // It is enough that one side is computed: turning an expression into a stored column needs
        // the same drop and create as the reverse.
        if (m_.IsComputed() || t_.IsComputed()) {
            RecreateColumn();
        } else {
            // NULL or NOT NULL is written out even when only the type changed, because the server
            // does not keep the old setting when the clause is left out.
            std::string text = alter_ + " ALTER COLUMN " + name_ + " " + m_.MSSQLTypeText();
            if (!m_.CollationName.empty())
                text += " COLLATE " + m_.CollationName;
            text += m_.Nullable ? " NULL" : " NOT NULL";
            // The target's type is the source and the master's the result. The order matters,
            // since the conversion table is not symmetric.
            if (MSSQLConversionAllowed(t_, m_)) {
                Add(text);
            } else {
                // A refused change is not executed: the statement goes into the script as a
                // comment under the reason, and the reason is also shown as a warning with the
                // table and column.
                const std::string reason =
                    "Datatype conversion is not allowed: " + t_.MSSQLTypeText() + " -> " +
                    m_.MSSQLTypeText();
                comparer_.SQLExec()->AddComment(m_.CommentText(reason + CRLF + text));
                comparer_.DoWarning(reason + " (" + table_.ObjName + "." + m_.ObjName + ")");
            }
        }
    }
    // ROWGUIDCOL is a property with its own ADD and DROP form, which cannot be joined to the type
    // change above.
    if (m_.RowGuidCol != t_.RowGuidCol)
        Add(alter_ + " ALTER COLUMN " + name_ +
            (m_.RowGuidCol ? " ADD ROWGUIDCOL" : " DROP ROWGUIDCOL"));
    // ALTER COLUMN cannot give or take the IDENTITY property, so a difference is only reported.
    Leave({{IdentityDiffers(), "IDENTITY"}});
}

// MODIFY COLUMN replaces the whole definition, and an attribute left out would be lost. That is
// why the full definition is both compared and written, and why this form needs no list of
// leftovers.
void TOtherServerAlteration::MySQL() {
    if (m_.MySQLDefinition() == t_.MySQLDefinition())
        return;
    // The note keeps the statement it belongs to, so the message and the alteration stay paired.
    comparer_.ConversionNotes().push_back(
        {"Modify column: " + table_.ObjName + "(" + m_.ObjName + ")/",
         Add(alter_ + " MODIFY COLUMN " + name_ + " " + m_.MySQLDefinition())});
}

void TOtherServerAlteration::PG() {
    const std::string column = alter_ + " ALTER COLUMN " + name_;
    // PostgreSQL refuses a new type while a view uses the column, so the dependents go before the
    // statement.
    if (m_.PGTypeText() != t_.PGTypeText()) {
        t_.DropDependents();
        Add(column + " TYPE " + m_.PGTypeText());
    }
    // Default and NOT NULL are separate ALTER COLUMN actions here, so each is written only when it
    // differs. An empty master default becomes DROP DEFAULT.
    if (DefaultDiffers()) {
        const std::string value = m_.GetDefaultValue();
        Add(column + (value.empty() ? " DROP DEFAULT" : " SET DEFAULT " + value));
    }
    if (m_.Nullable != t_.Nullable)
        Add(column + (m_.Nullable ? " DROP NOT NULL" : " SET NOT NULL"));
    Leave({{m_.CharSetName != t_.CharSetName, "character set"},
           {m_.CollationName != t_.CollationName, "collation"},
           {m_.CheckSource != t_.CheckSource || m_.Rare().CheckName != t_.Rare().CheckName,
            "CHECK"}});
}

void TOtherServerAlteration::ASA() {
    if (m_.ASATypeText() != t_.ASATypeText())
        Add(alter_ + " MODIFY " + name_ + " " + m_.ASATypeText());
    if (m_.Nullable != t_.Nullable)
        Add(alter_ + " MODIFY " + name_ + (m_.Nullable ? " NULL" : " NOT NULL"));
    // There are three cases: a default replaced by another uses MODIFY, one added where there was
    // none uses ALTER ... SET DEFAULT, and one that the master lacks is dropped.
    if (DefaultDiffers()) {
        const std::string mValue = m_.GetDefaultValue();
        if (!mValue.empty() && !t_.GetDefaultValue().empty())
            Add(alter_ + " MODIFY " + name_ + " DEFAULT " + mValue);
        else if (!mValue.empty())
            Add(alter_ + " ALTER " + name_ + " SET DEFAULT " + mValue);
        else
            Add(alter_ + " ALTER " + name_ + " DROP DEFAULT");
    }
    Leave({{m_.CollationName != t_.CollationName, "collation"},
           {IdentityDiffers(), "IDENTITY"},
           {m_.RowGuidCol != t_.RowGuidCol, "ROWGUIDCOL"}});
}

// Only the default is altered on this server; a difference in type, collation, IDENTITY or
// nullability ends up in the warning.
void TOtherServerAlteration::ASE() {
    if (DefaultDiffers()) {
        const std::string value = m_.GetDefaultValue();
        Add(alter_ + " REPLACE " + name_ + " DEFAULT " + (value.empty() ? "NULL" : value));
    }
    // The type text alone does not decide: the Java class, precision and scale are compared
    // separately, so a difference in one of them is reported as well.
    const bool typeDiffers = m_.TypeText() != t_.TypeText() || m_.IsJavaType != t_.IsJavaType ||
                             m_.Rare().JavaClassName != t_.Rare().JavaClassName ||
                             m_.Precision != t_.Precision || m_.Scale != t_.Scale;
    Leave({{typeDiffers, "type"},
           {m_.CollationName != t_.CollationName, "collation"},
           {m_.Identity != t_.Identity, "IDENTITY"},
           {m_.Nullable != t_.Nullable, "NULL"}});
}

// The test is the constant true, so every column that gets here yields one warning and no
// statement.
void TOtherServerAlteration::DB2() {
    Leave({{true, "the definition"}});
}

// MSSQL's implicit conversions, by families of type codes.
enum TMSSQLFamily : std::uint16_t {
    // The families are single bits, so a set of result families fits in one mask. Zero shares no
    // bit with any mask, which makes an unlisted type fail the test in MSSQLConversionAllowed().
    kNone = 0,
    kNumber = 1 << 0,    // integers, bit, decimals, money, float, real
    kText = 1 << 1,      // char, varchar, nchar, nvarchar
    kLongText = 1 << 2,  // text, ntext
    kDateTime = 1 << 3,  // datetime, smalldatetime
    kDate = 1 << 4,
    kTime = 1 << 5,
    kBinary = 1 << 6,  // binary, varbinary
    kImage = 1 << 7,
    kGuid = 1 << 8,
    kVariant = 1 << 9,
};

// A type code added to the model has to be listed here as well, or conversions between it and
// other types are refused.
TMSSQLFamily FamilyOf(std::uint8_t code) {
    switch (code) {
        case dtInteger:
        case dtBigInt:
        case dtFloat:
        case 7:  // TINYINT
        case 8:  // REAL
        case dtNumeric:
        case dtDecimal:
        case dtSmallInt:
        case 68:  // BIT
        case 70:  // MONEY
        case 71:  // SMALLMONEY
            return kNumber;
        case dtVarChar:
        case dtChar:
        case dtNChar:
        case dtNVarChar:
            return kText;
        case 44:  // TEXT
        case 48:  // NTEXT
            return kLongText;
        case 59:  // DATETIME
        case 22:  // SMALLDATETIME
            return kDateTime;
        // DATE and TIME are kept apart from DATETIME because neither converts to the other, while
        // both convert to and from DATETIME.
        case dtDate:
            return kDate;
        case dtTime:
            return kTime;
        case dtBinary:
        case dtVarBinary:
            return kBinary;
        case 74:  // IMAGE
            return kImage;
        case 76:  // UNIQUEIDENTIFIER
            return kGuid;
        case 78:  // SQL_VARIANT
            return kVariant;
        default:
            return kNone;
    }
}

// Each family and the families it converts to without CAST.
struct TMSSQLConversion {
    // From is one family and To a union of several, which is why To is a plain unsigned.
    TMSSQLFamily From;
    unsigned To;
};

// Direction counts: a GUID becomes binary, but binary has no GUID in its row. SQL_VARIANT appears
// only as a result and has no row of its own, so such a column converts to no other type.
constexpr TMSSQLConversion kMSSQLConversions[] = {
    {kNumber, kNumber | kText | kDateTime | kVariant},
    {kText, kText | kLongText | kNumber | kDateTime | kDate | kTime | kGuid | kVariant},
    {kLongText, kText | kLongText},
    {kDateTime, kDateTime | kDate | kTime | kText | kVariant},
    {kDate, kDateTime | kDate | kText | kVariant},
    {kTime, kDateTime | kTime | kText | kVariant},
    {kBinary, kBinary | kImage | kVariant},
    {kImage, kBinary | kImage},
    {kGuid, kGuid | kText | kBinary | kVariant},
};

// A user type stands for its base type when the structure holds it.
const TFldData* BaseTypeOf(const TFldData& field) {
    return field.DataType == dtDomain ? field.DomainType() : &field;
}

}  // namespace

// Only type codes and families are compared; lengths, precision and scale play no part in the
// answer.
bool MSSQLConversionAllowed(const TFldData& from, const TFldData& to) {
    // Two columns of the same user type pass here even when its definition is not in the
    // structure; two different user types are resolved to their base types below.
    if (from.DataType == to.DataType &&
        (from.DataType != dtDomain || from.DomainName == to.DomainName))
        return true;
    const TFldData* source = BaseTypeOf(from);
    const TFldData* result = BaseTypeOf(to);
    // A user type that cannot be resolved is refused, since its family is unknown.
    if (!source || !result)
        return false;
    if (source->DataType == result->DataType)
        return true;
    // INTEGER to CHAR is allowed, because the number row contains kText. DATE to INTEGER is not:
    // the DATE row has no kNumber bit, so the mask gives 0.
    const TMSSQLFamily family = FamilyOf(source->DataType);
    for (const TMSSQLConversion& conversion : kMSSQLConversions)
        if (conversion.From == family)
            return (conversion.To & FamilyOf(result->DataType)) != 0;
    return false;
}

namespace {

// Each server's form of the alteration.
const std::pair<TDatabaseType, void (TOtherServerAlteration::*)()> kAlterationForms[] = {
    {TDatabaseType::dbSybaseASA, &TOtherServerAlteration::ASA},
    {TDatabaseType::dbMySQL, &TOtherServerAlteration::MySQL},
    {TDatabaseType::dbOracle, &TOtherServerAlteration::Oracle},
    {TDatabaseType::dbMSSQL, &TOtherServerAlteration::MSSQL},
    {TDatabaseType::dbPostgreSQL, &TOtherServerAlteration::PG},
    {TDatabaseType::dbSybaseASE, &TOtherServerAlteration::ASE},
    {TDatabaseType::dbDB2, &TOtherServerAlteration::DB2},
};

}  // namespace

bool AlterOtherServerField(TCompareContext& comparer, TTblData& table, TFldData& m, TFldData& t) {
    // The first row with the comparer's server type decides. Without a match nothing is written,
    // and the false result tells the caller that the column was not handled.
    for (const auto& [type, form] : kAlterationForms)
        if (type == comparer.DatabaseType()) {
            TOtherServerAlteration alteration(comparer, table, m, t);
            (alteration.*form)();
            return true;
        }
    return false;
}

// The target's list is not updated as moves are written, so positions are compared with the old
// order. For master a, b, c and target c, a, b the moves are a FIRST, b AFTER a and c AFTER b.
// Going from left to right puts each predecessor in place before it is named.
void ReorderMySQLColumns(TCompareContext& comparer, TTblData& m, TTblData& t) {
    const std::string alter = "ALTER TABLE " + m.QuotedFullName() + " MODIFY COLUMN ";
    for (std::size_t i = 0; i < m.FieldCount() && i < t.FieldCount(); ++i) {
        const TFldData& field = *m.Field(i);
        // A column that could not be added has no place to take.
        if (field.ObjName == t.Field(i)->ObjName || !field.Exists())
            continue;
        // The first column has no predecessor; the test on i also keeps i - 1 from wrapping around
        // below zero.
        const std::string place =
            i == 0 ? " FIRST" : " AFTER " + comparer.QuoteName(m.Field(i - 1)->ObjName);
        // MODIFY COLUMN restates the definition even for a mere move, so the master's full
        // definition goes with the new place.
        comparer.SQLExec()->AddStatement(
            alter + comparer.QuoteName(field.ObjName) + " " + field.MySQLDefinition() + place,
            TStatType::stStatement, field.ObjName, TDbObject::dboField, TDbOperation::odbAlter,
            m.ObjName);
    }
}

}  // namespace dbc
