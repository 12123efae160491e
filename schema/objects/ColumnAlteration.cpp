// The column alteration pass and the InterBase/Firebird steps that decide
// how one changed column is changed. Type conversions are in
// ColumnConversion.cpp.
#include "schema/objects/ColumnAlteration.h"

#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/ColumnAlterationOtherServers.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/PassSection.h"
#include "schema/objects/TblData.h"
#include "schema/objects/ZeroFill.h"

namespace dbc {

// m is the master's column and t the target's, while table is the master's table. The quoted names
// are built once for use as identifiers in DDL; text placed between apostrophes comes from
// NameLiteral and TableLiteral instead. Steps that write a heading set written_, which makes
// AlterColumns close its output with a line break.
TColumnAlteration::TColumnAlteration(TCompareContext& comparer, TTblData& table, TFldData& m,
                                     TFldData& t, bool& written)
    : comparer_(comparer),
      table_(table),
      m_(m),
      t_(t),
      written_(written),
      version_(comparer.IBServerOptions().SQLServerVersion),
      table_q_(comparer.QuoteName(table.ObjName)),
      name_q_(comparer.QuoteName(m.ObjName)) {}

bool TColumnAlteration::AllowDataTypeConversion() const {
    return comparer_.IBServerOptions().IBCompareOptions().AllowDataTypeConversion;
}

// Firebird 3 and later refuse every update of their system tables.
bool TColumnAlteration::SystemTableConversionAllowed() const {
    return AllowDataTypeConversion() && Before(V::st_Firebird_30);
}

// The statement is returned so that a caller can hand it to Note, which ties the conversion note
// to the SQL it describes.
TStatement* TColumnAlteration::Add(const std::string& sql) {
    return comparer_.SQLExec()->AddStatement(sql, TStatType::stStatement, m_.ObjName,
                                             TDbObject::dboField, TDbOperation::odbAlter,
                                             table_.ObjName);
}

void TColumnAlteration::Comment(const std::string& text) {
    comparer_.SQLExec()->AddComment(m_.CommentText(text));
}

void TColumnAlteration::Note(const std::string& text, TStatement* statement) {
    comparer_.ConversionNotes().push_back({text, statement});
}

// The definitions read from the target's to the master's, the direction of the change.
void TColumnAlteration::Warn(const std::string& reason) {
    AddWarning(comparer_, "Column " + table_q_ + "." + name_q_ + " (" + t_.Definition() + " -> " +
                              m_.Definition() + "): " + reason);
}

// The type comes from the argument and only the name from the master's column, so the same text
// can serve for a type other than the column's own.
std::string TColumnAlteration::AlterTypeText(const TFldData& type) const {
    return "ALTER TABLE " + table_q_ + " ALTER COLUMN " + name_q_ + " TYPE " + type.TypeText();
}

std::string TColumnAlteration::NameLiteral() const {
    return SingleQuoted(m_.ObjName);
}

std::string TColumnAlteration::TableLiteral() const {
    return SingleQuoted(table_.ObjName);
}

// Names placed between apostrophes have their own apostrophes doubled, so
// every form of the selector is the same literal.
std::string TColumnAlteration::FieldSelector() const {
    // A column's type is kept in RDB$FIELDS under the name that its RDB$RELATION_FIELDS row gives
    // as RDB$FIELD_SOURCE, hence the nested SELECT. It fits updates of RDB$FIELDS only; what is
    // kept per column is filtered on RDB$RELATION_FIELDS directly.
    return CRLF +
           std::string(
               "  WHERE RDB$FIELD_NAME=(SELECT RDB$FIELD_SOURCE FROM "
               "RDB$RELATION_FIELDS") +
           CRLF + "  WHERE RDB$FIELD_NAME=" + NameLiteral() +
           " AND RDB$RELATION_NAME=" + TableLiteral() + ")";
}

// Runs in two parts. At most one step of the first chain runs: type, domain, length or character
// set. Collation, BLOB, nullability, default and the switch to a domain are then tested one by
// one, so a single column can go through several of them.
void TColumnAlteration::AlterIBField() {
    const auto& options = comparer_.IBServerOptions().IBCompareOptions();
    // A computed column on either side is dropped and added again: the
    // server cannot turn one into the other, nor change its expression.
    if (m_.IsComputed() || t_.IsComputed()) {
        // Equal sources leave the column as it is. Either way a computed column skips the steps
        // below, which apply to stored columns.
        if (m_.Source != t_.Source)
            RecreateColumn();
        return;
    }
    // Firebird 3 has no statement that makes a column an identity or takes
    // that from it: the rows would have to move to a new column.
    if (m_.Identity != t_.Identity)
        Warn(m_.Identity ? "a column cannot become an identity column on this server"
                         : "the identity cannot be taken from a column on this server");
    const bool mDomain = m_.DataType == dtDomain;
    const bool tDomain = t_.DataType == dtDomain;
    // A master column on a domain is kept out of the type step: a change between two domains goes
    // to ChangeDomain, and a move from a plain type to a domain waits for SwitchToDomain at the
    // end.
    if (m_.TypeText() != t_.TypeText() && !mDomain) {
        const int kind = ConversionKind(m_, t_);
        auto floating = [](int c) { return c == dtFloat || c == dtDoublePrecision || c == 9; };
        // From InterBase 6 on, a change between a floating type and TIMESTAMP is sent to the
        // system tables before kind is looked at, so neither kind nor the conversion option
        // decides it.
        const bool floatStamp = (floating(m_.DataType) && t_.DataType == dtTimestamp) ||
                                (floating(t_.DataType) && m_.DataType == dtTimestamp);
        // Servers before InterBase 6 have no ALTER COLUMN TYPE, so even a conversion with kind >=
        // 0 goes through the system tables there. A negative kind needs the option, else it ends
        // in a warning.
        if (Before(V::st_InterBase_6x)) {
            if (AllowDataTypeConversion() || kind >= 0)
                ConvertInSystemTables();
            else
                Warn("Cannot perform safe conversion of the datatype from " + t_.TypeText() +
                     " to " + m_.TypeText());
        } else if (floatStamp) {
            ConvertInSystemTables();
        } else if (kind >= 0) {
            AlterColumnType();
        } else if (AllowDataTypeConversion()) {
            ConvertInSystemTables();
        } else {
            Warn("Cannot perform safe conversion of " + table_q_ + "." + name_q_ +
                 " datatype from " + t_.TypeText() + " to " + m_.TypeText());
        }
    } else if (mDomain && tDomain && m_.DomainName != t_.DomainName) {
        ChangeDomain();
    } else if (m_.CharLength != t_.CharLength && IsIBCharType(m_.DataType) &&
               m_.DataType == t_.DataType) {
        ChangeLength();
    } else if (options.FldCharsetCompare && m_.CharSetName != t_.CharSetName &&
               (IsIBCharType(m_.DataType) || m_.DataType == dtBlob)) {
        ChangeCharSet();
    }
    if (options.FldCharsetCompare && m_.CollationName != t_.CollationName && m_.HasCharset())
        ChangeCollation();
    if (m_.DataType == dtBlob && t_.DataType == dtBlob)
        ChangeBlob();
    // An identity column is NOT NULL by itself and writes no NOT NULL. On
    // one NOT NULL domain the column's own flag changes nothing: the server
    // sets it for a key declared in CREATE TABLE but not for one added later.
    const TFldData* mDomainType = mDomain ? m_.DomainType() : nullptr;
    // For example, with both columns on the same NOT NULL domain, a target flag set by CREATE
    // TABLE and a master flag left clear would differ in every comparison although both columns
    // refuse NULL.
    const bool sameNotNullDomain = mDomain && tDomain && m_.DomainName == t_.DomainName &&
                                   mDomainType && !mDomainType->Nullable;
    if (m_.Nullable != t_.Nullable && !m_.Identity && !t_.Identity && !sameNotNullDomain)
        ChangeNullability();
    if (m_.GetDefaultValue() != t_.GetDefaultValue())
        ChangeDefault();
    // By now the column still has its plain type as far as the domain is concerned; the steps
    // above have dealt with its other properties.
    if (mDomain && !tDomain)
        SwitchToDomain();
}

void TColumnAlteration::RecreateColumn() {
    Comment("Alter Field (Computed)...");
    written_ = true;
    // The old column has to go before the new one is added under the same name. If the master's
    // column is stored rather than computed, the add may also have to fill existing rows to reach
    // NOT NULL.
    t_.DropFromTarget();
    m_.SetExists(false);
    CreateFieldInExistingTable(comparer_, table_, m_);
    // The column came back last: the position pass puts it in place.
    table_.SetAltered(true);
    table_.MarkDependentViews();
}

// The server version and the option choose the way. With conversion allowed, Firebird 2.5 gets an
// update that points RDB$FIELD_SOURCE at the new domain; without it, Firebird 2.5 gets ALTER
// COLUMN TYPE, as Firebird 3 does in both cases. A server before InterBase 6 without the option
// gets only a warning.
void TColumnAlteration::ChangeDomain() {
    if (SystemTableConversionAllowed() &&
        (Before(V::st_InterBase_6x) || AllowDataTypeConversion())) {
        Note("DataType conversion: replace DOMAIN /" + table_.ObjName + " (" + m_.ObjName + ")/",
             Add("UPDATE RDB$RELATION_FIELDS SET RDB$FIELD_SOURCE=" + SingleQuoted(m_.DomainName) +
                 " WHERE RDB$FIELD_NAME=" + NameLiteral() +
                 " AND RDB$RELATION_NAME=" + TableLiteral() + CRLF));
    } else if (!Before(V::st_InterBase_6x)) {
        // From Firebird 3 on the system tables are read-only: the DDL does it.
        AlterColumnType();
    } else {
        Warn("the domain cannot be replaced without data type conversion");
    }
    table_.MarkDependentViews();
}

void TColumnAlteration::ChangeLength() {
    Comment("Alter Field (Length): from " + std::to_string(t_.CharLength) + " to " +
            std::to_string(m_.CharLength) + "...");
    written_ = true;
    if (!Before(V::st_InterBase_6x)) {
        AlterColumnType();
    } else if (SystemTableConversionAllowed()) {
        // The system table holds bytes, the type text characters.
        const int bytes = m_.CharLength * BytesPerChar(m_.EffectiveCharSet());
        TStatement* st =
            Add("UPDATE RDB$FIELDS SET RDB$FIELD_LENGTH=" + std::to_string(bytes) + ", " +
                "RDB$CHARACTER_LENGTH=" + std::to_string(m_.CharLength) + CRLF +
                "  WHERE RDB$FIELD_NAME=(SELECT RDB$FIELD_SOURCE FROM RDB$RELATION_FIELDS" + CRLF +
                "  WHERE RDB$RELATION_NAME=" + TableLiteral() +
                " AND  RDB$FIELD_NAME=" + NameLiteral() + ")" + CRLF);
        Note("DataType conversion: field LENGTH change /" + table_.ObjName + "(" + m_.ObjName +
                 ")/ from " + std::to_string(t_.CharLength) + " to " +
                 std::to_string(m_.CharLength),
             st);
    } else {
        Warn("the length needs a data type conversion through the system tables");
    }
    table_.MarkDependentViews();
}

void TColumnAlteration::ChangeCharSet() {
    // The system tables are the only way used here, so Firebird 3 and later end in this warning
    // whatever the option says. Returning first also keeps the dependents from being dropped for a
    // change that is not made.
    if (!SystemTableConversionAllowed()) {
        Warn("the character set cannot be changed on this server");
        return;
    }
    t_.DropDependents();
    // No character set means the database's, never NONE.
    std::string charSet = m_.CharSetName;
    // The name is looked for in the column, then in the database's default. NONE is written only
    // when both are empty.
    if (charSet.empty())
        charSet = comparer_.IBServerOptions().DBCharSet();
    if (charSet.empty())
        charSet = "NONE";
    // The inner SELECT turns the name into the id that RDB$FIELDS stores; FieldSelector then
    // supplies the WHERE of the outer UPDATE.
    TStatement* st = Add("UPDATE RDB$FIELDS SET RDB$Character_Set_ID =" + std::string(CRLF) +
                         "(Select C.Rdb$Character_Set_ID from Rdb$Character_Sets C" + CRLF +
                         "where C.Rdb$Character_Set_Name=" + SingleQuoted(charSet) + ")" +
                         FieldSelector() + CRLF);
    Note("DataType conversion: Charset difference /" + table_.ObjName + "(" + m_.ObjName + ")/",
         st);
    table_.MarkDependentViews();
}

void TColumnAlteration::ChangeCollation() {
    if (!SystemTableConversionAllowed()) {
        Warn("the collation cannot be changed on this server");
        return;
    }
    // The collation id is set in the column's own RDB$RELATION_FIELDS row, so the filter names
    // column and table directly and FieldSelector is not used.
    const std::string where = CRLF + std::string("  WHERE RDB$FIELD_NAME=") + NameLiteral() +
                              " AND RDB$RELATION_NAME=" + TableLiteral() + CRLF;
    TStatement* st;
    if (m_.CollationName.empty()) {
        st = Add("UPDATE RDB$RELATION_FIELDS SET RDB$Collation_ID = Null" + where);
        Note("DataType conversion: Collation difference (clear) /" + table_.ObjName + "(" +
                 m_.ObjName + ")/",
             st);
    } else {
        // Collation ids are numbered within a character set, so the lookup matches the set as well
        // as the name. It uses the master's effective set, the one ChangeCharSet brings the column
        // to.
        st = Add("UPDATE RDB$RELATION_FIELDS SET RDB$Collation_ID =" + std::string(CRLF) +
                 "(Select C.Rdb$Collation_ID from Rdb$Collations C" + CRLF +
                 "where C.Rdb$Collation_Name=" + SingleQuoted(m_.CollationName) + CRLF +
                 " and C.Rdb$Character_Set_ID = (select Rdb$Character_Set_ID from "
                 "Rdb$character_Sets where Rdb$character_set_name = " +
                 SingleQuoted(m_.EffectiveCharSet()) + "))" + where);
        Note("DataType conversion: Collation difference (replace) /" + table_.ObjName + "(" +
                 m_.ObjName + ")/",
             st);
    }
    table_.MarkDependentViews();
}

void TColumnAlteration::ChangeBlob() {
    // From Firebird 3 on the type step has warned already: the BLOB's type
    // text carries its sub type and segment size.
    if (!SystemTableConversionAllowed())
        return;
    if (m_.SubType != t_.SubType)
        Note("DataType conversion: Blob SUB_TYPE /" + table_.ObjName + "(" + m_.ObjName + ")/",
             Add("UPDATE RDB$FIELDS SET RDB$FIELD_SUB_TYPE = " + std::to_string(m_.SubType) +
                 FieldSelector() + CRLF));
    // A master segment size of 0 leaves the target's size alone. Sub type and segment size are
    // separate updates, so either can change without the other.
    if (m_.SegmentSize != t_.SegmentSize && m_.SegmentSize != 0)
        Note("DataType conversion: Blob SEGMENT_SIZE /" + table_.ObjName + "(" + m_.ObjName + ")/",
             Add("UPDATE RDB$FIELDS SET RDB$SEGMENT_LENGTH = " + std::to_string(m_.SegmentSize) +
                 FieldSelector() + CRLF));
}

void TColumnAlteration::ChangeNullability() {
    Comment("Alter Field (Null / Not Null)...");
    const bool fb3 = !Before(V::st_Firebird_30);
    if (!fb3 && !SystemTableConversionAllowed()) {
        Warn("nullability needs Firebird 3 or a data type conversion; not changed");
        return;
    }
    // NOT NULL fails (or, in the system tables, lies) while NULLs exist: they
    // are filled with the master's default first, else with the type's zero.
    std::string fill = m_.Nullable ? std::string() : m_.GetDefaultValue();
    // The master's default is used without a warning, since it is the value the structure asks
    // for. Falling back on the type's zero is reported, and when there is no such value either,
    // the column stays nullable.
    if (!m_.Nullable && fill.empty()) {
        fill = FillValue(m_);
        if (fill.empty()) {
            Warn(
                "NOT NULL is not set: existing NULLs would refuse it, the master gives no "
                "default and the type's zero value is refused");
            return;
        }
        Warn("rows without a value filled with " + fill);
    }
    written_ = true;
    // The fill has to be scripted ahead of the NOT NULL below, which relies on there being no NULL
    // left.
    if (!fill.empty())
        FillNulls(comparer_, table_.ObjName, m_.ObjName, fill);
    if (fb3) {
        Add("ALTER TABLE " + table_q_ + " ALTER " + name_q_ +
            (m_.Nullable ? " DROP NOT NULL" : " SET NOT NULL") + CRLF);
        return;
    }
    std::string sql = "UPDATE RDB$RELATION_FIELDS SET RDB$NULL_FLAG = " +
                      std::string(m_.Nullable ? "NULL" : "1") +
                      " WHERE RDB$FIELD_NAME=" + NameLiteral() +
                      " AND RDB$RELATION_NAME=" + TableLiteral();
    // Unlike the DDL, an update of the flag does not check the rows. With this condition it
    // matches no row while a NULL remains, so the flag is never set over NULLs.
    if (!m_.Nullable)
        sql += CRLF + std::string("  AND NOT EXISTS (SELECT 1 FROM ") + table_q_ + " WHERE " +
               name_q_ + " IS NULL)";
    Note("DataType conversion: Nullable difference /" + table_.ObjName + "(" + m_.ObjName + ")/",
         Add(sql + CRLF));
}

void TColumnAlteration::ChangeDefault() {
    // From Firebird 2.1 on the default is changed by DDL, which does not depend on the conversion
    // option.
    if (!Before(V::st_Firebird_21)) {
        // Firebird 3 changes a default in place, its dependents kept.
        if (Before(V::st_Firebird_30))
            t_.DropDependents();
        // An empty value means the master has no default, so the target's is dropped rather than
        // set to nothing.
        const std::string value = m_.GetDefaultValue();
        Add("ALTER TABLE " + table_q_ + " ALTER COLUMN " + name_q_ + " " +
            (value.empty() ? "DROP DEFAULT" : "SET " + m_.DefaultText()));
        return;
    }
    if (!SystemTableConversionAllowed()) {
        Warn("the default needs Firebird 2.1 or a data type conversion; not changed");
        return;
    }
    // The oldest servers copy the default from a temporary domain.
    TFldData temp(comparer_.MasterObjs());
    temp.Assign(m_);
    // CREATE DOMAIN needs a real data type, so for a column on a domain the copy takes over the
    // domain's type. The name and default are set afterwards because Assign would overwrite them.
    if (const TFldData* domainType = m_.DataType == dtDomain ? m_.DomainType() : nullptr)
        temp.Assign(*domainType);
    temp.ObjName = "IBCXXX";
    temp.DefaultValue = m_.GetDefaultValue();
    Add("CREATE DOMAIN " + temp.CreateSQL());
    // RDB$DEFAULT_SOURCE holds the text of the default and RDB$DEFAULT_VALUE its compiled form,
    // which only the server can produce. The temporary domain makes it do so, and must exist until
    // both have been copied.
    TStatement* st =
        Add("UPDATE RDB$RELATION_FIELDS SET RDB$DEFAULT_SOURCE=" + std::string(CRLF) +
            "(SELECT RDB$DEFAULT_SOURCE FROM RDB$FIELDS where RDB$FIELD_NAME='IBCXXX')," + CRLF +
            "RDB$DEFAULT_VALUE=" + CRLF +
            "(SELECT RDB$DEFAULT_VALUE FROM RDB$FIELDS where RDB$FIELD_NAME='IBCXXX')" + CRLF +
            "WHERE RDB$FIELD_NAME=" + NameLiteral() + " AND RDB$RELATION_NAME=" + TableLiteral());
    Add("DROP DOMAIN IBCXXX");
    // The default now sits in the column's own row, so the one in its RDB$FIELDS row is cleared.
    // This is skipped for a master column on a domain, where that row holds the domain's own
    // default.
    if (m_.DataType != dtDomain)
        Add("UPDATE RDB$FIELDS SET RDB$DEFAULT_VALUE = NULL," + std::string(CRLF) +
            "RDB$DEFAULT_SOURCE = '' WHERE RDB$FIELD_NAME =" + CRLF +
            "(SELECT RDB$FIELD_SOURCE FROM RDB$RELATION_FIELDS" + CRLF + "WHERE RDB$FIELD_NAME = " +
            NameLiteral() + " AND RDB$RELATION_NAME = " + TableLiteral() + ")");
    Note("DataType conversion: DEFAULT difference /" + table_.ObjName + "(" + m_.ObjName + ")/",
         st);
}

void TColumnAlteration::SwitchToDomain() {
    const TFldData* domainType = m_.DomainType();
    if (!domainType) {
        comparer_.DoError("Column " + table_q_ + "." + name_q_ + ": domain " +
                          comparer_.QuoteName(m_.DomainName) + " is not in the master structure");
        return;
    }
    // The conversion is judged against the type behind the domain, since the column itself only
    // names the domain.
    const int kind = ConversionKind(*domainType, t_);
    // The option matters only for a negative kind, which is converted in the system tables with it
    // and refused with a warning without it. With kind >= 0 both paths end alike: ALTER COLUMN
    // TYPE from InterBase 6 on, the system tables before.
    if (AllowDataTypeConversion()) {
        if (kind >= 0 && !Before(V::st_InterBase_6x))
            AlterColumnType();
        else
            ConvertInSystemTables();
        return;
    }
    if (kind < 0)
        Warn("DataType conversion not supported: " + std::string(CRLF) + AlterTypeText(m_));
    else if (!Before(V::st_InterBase_6x))
        AlterColumnType();
    else
        ConvertInSystemTables();
}

// Adds a column to a table that may already hold rows. A column that is NOT NULL without a
// default, and neither identity nor computed, has no value for those rows and takes the longer
// path of add, commit, fill and constrain. The others are created in one step.
void CreateFieldInExistingTable(TCompareContext& comparer, TTblData& table, TFldData& field) {
    const TFldData* domainType = field.DataType == dtDomain ? field.DomainType() : nullptr;
    // NOT NULL and the default can each come from the column or from its domain. A nullable column
    // on a NOT NULL domain therefore counts as NOT NULL here.
    const bool notNull = !field.Nullable || (domainType && !domainType->Nullable);
    const bool hasDefault =
        !field.GetDefaultValue().empty() || (domainType && !domainType->GetDefaultValue().empty());
    // Recorded before the column is written; the one path that gives up on adding it takes the
    // name out again.
    table.AddedFields.push_back(field.ObjName);
    if (!notNull || hasDefault || field.Identity || field.IsComputed()) {
        field.CreateInTarget();
        return;
    }
    const std::string what = "Column " + comparer.QuoteName(table.ObjName) + "." +
                             comparer.QuoteName(field.ObjName) + " (" + field.Definition() + "): ";
    const std::string fill = FillValue(field);
    if (fill.empty()) {
        AddWarning(comparer, what +
                                 "not added: the table may hold rows, the master gives no "
                                 "default and the type's zero value is refused");
        table.AddedFields.pop_back();
        return;
    }
    // Added nullable, filled, then made NOT NULL: the keys built on it
    // later find a value in every row.
    AddWarning(comparer, what + "rows without a value filled with " + fill);
    TStatementSink* exec = comparer.SQLExec();
    const std::string alter = "ALTER TABLE " + comparer.QuoteName(table.ObjName) + " ALTER " +
                              comparer.QuoteName(field.ObjName);
    auto add = [&](const std::string& sql) {
        exec->AddStatement(sql, TStatType::stStatement, field.ObjName, TDbObject::dboField,
                           TDbOperation::odbAlter, table.ObjName);
    };
    if (domainType && !domainType->Nullable) {
        // A NOT NULL domain cannot be added nullable: the column comes as
        // the domain's type and takes the domain once every row has a value.
        TFldData plain(comparer.MasterObjs());
        // The copy keeps the domain's type but loses its NOT NULL, default and check, so that the
        // column can be added while its rows are still empty. The domain brings its own rules back
        // with the TYPE change below.
        plain.Assign(*domainType);
        plain.ObjName = field.ObjName;
        plain.Nullable = true;
        plain.DefaultValue.clear();
        plain.ClearDefaultClause();
        plain.CheckSource.clear();
        plain.ClearCheckClause();
        add("ALTER TABLE " + comparer.QuoteName(table.ObjName) + " ADD " + plain.CreateSQL());
        // The new column has to be committed before the statements that fill it can use it.
        exec->AddCommit();
        FillNulls(comparer, table.ObjName, field.ObjName, fill);
        add(alter + " TYPE " + comparer.QuoteName(field.DomainName));
        // This branch does not go through CreateInTarget, so it marks the column as existing and
        // scripts its description itself.
        field.SetExists(true);
        if (comparer.CompareObjects().Contains(TCmpObjType::coDescription) &&
            !field.GetDescription().empty())
            exec->AddDescription(&field);
    } else {
        // The flag is cleared only while the column is created, so that its text has no NOT NULL.
        // Restoring false is right: with no NOT NULL domain involved, this branch is reached only
        // by a column that was itself NOT NULL.
        field.Nullable = true;
        field.CreateInTarget();
        field.Nullable = false;
        exec->AddCommit();
        FillNulls(comparer, table.ObjName, field.ObjName, fill);
    }
    // A column that is NOT NULL only through its domain has Nullable true and needs no statement
    // of its own; the domain already refuses NULL.
    if (!field.Nullable)
        add(alter + " SET NOT NULL");
}

namespace {

void AlterIBFieldNoted(TCompareContext& comparer, TTblData& table, TFldData& m, TFldData& t,
                       bool& written) {
    // This note has no statement of its own, hence the null pointer. It only records the
    // difference, and the normal steps follow.
    if (m.DataType == dtUnknown && t.DataType == dtUnknown && m.DomainName != t.DomainName)
        comparer.ConversionNotes().push_back({"-- Table: " + table.ObjName +
                                                  " Field: " + m.ObjName +
                                                  " [Domain-defined Field's difference]",
                                              nullptr});
    TColumnAlteration(comparer, table, m, t, written).AlterIBField();
}

}  // namespace

// Walks the master's tables and changes those columns that exist on both sides. Columns missing
// from the target are not added here. Differences in the definition and in the description are
// handled separately, so a column can get either or both.
void AlterColumns(TCompareContext& comparer) {
    const bool describes = comparer.CompareObjects().Contains(TCmpObjType::coDescription);
    const bool interBase = comparer.DatabaseType() == TDatabaseType::dbInterBase;
    bool written = false;
    for (TDbObj* obj : comparer.MasterObjs()->Tables().Items()) {
        auto* m = dynamic_cast<TTblData*>(obj);
        // A table without a counterpart in the target is skipped, as there is nothing in it to
        // alter.
        auto* t = m ? dynamic_cast<TTblData*>(m->Counterpart) : nullptr;
        // A temporary table made again whole has no column left to change.
        if (!t || (t->GlobalTemporary &&
                   (m->GlobalTemporary != t->GlobalTemporary || m->OnCommit != t->OnCommit)))
            continue;
        // MySQL columns are reordered before their definitions are compared, and only when both
        // tables have the same number of columns.
        if (comparer.DatabaseType() == TDatabaseType::dbMySQL && m->FieldCount() == t->FieldCount())
            ReorderMySQLColumns(comparer, *m, *t);
        for (const auto& field : m->Fields()) {
            TFldData* other = t->FindField(field->ObjName);
            if (!other || !other->Exists())
                continue;
            // The CREATE text decides whether a column is touched at all; which property differs
            // is worked out later, by the step for the server in question.
            if (field->CreateSQL() != other->CreateSQL()) {
                if (interBase)
                    AlterIBFieldNoted(comparer, *m, *field, *other, written);
                else
                    AlterOtherServerField(comparer, *m, *field, *other);
            }
            if (describes && field->GetDescription() != other->GetDescription())
                comparer.SQLExec()->AddDescription(field.get());
        }
    }
    // Only the InterBase and Firebird steps are given this flag, so for other servers it stays
    // false and no closing line break is added.
    if (written)
        comparer.SQLExec()->AddComment(CRLF);
}

}  // namespace dbc
