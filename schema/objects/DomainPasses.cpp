// The compare passes over domains. An existing InterBase/Firebird domain is
// changed in place: its type by ALTER DOMAIN ... TYPE (with its character
// set, so that the type change keeps it), its default, check and
// nullability by their own clauses, which leave the dependents alone; the
// oldest servers through updates of RDB$FIELDS.
#include "schema/model/DependObj.h"
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/KindInterfaces.h"
#include "schema/objects/PassSection.h"
#include "schema/objects/TblData.h"
#include "schema/objects/ZeroFill.h"

namespace dbc {

namespace {

using V = TIBSQLServerVersionType;

// Compares one master domain (m_) with its target counterpart (t_) and writes the statements that
// bring the target to the master's form. It is built for one pair and Run() once. The constructor
// dereferences both DomainType pointers, so neither domain may come without its type. The target's
// type data is not read-only here: ThroughCollatedTempDomain() updates tt_ to steer the
// comparisons that follow in Run().
class TDomainAlteration {
  public:
    TDomainAlteration(TCompareContext& comparer, TDmnData& m, TDmnData& t)
        : comparer_(comparer),
          m_(m),
          t_(t),
          mt_(*m.DomainType),
          tt_(*t.DomainType),
          name_(comparer.QuoteName(m.ObjName)),
          version_(comparer.IBServerOptions().SQLServerVersion),
          options_(comparer.IBServerOptions().IBCompareOptions()) {}

    void Run();

  private:
    bool OldServer() const { return version_ < V::st_InterBase_6x; }
    bool Firebird3() const { return version_ >= V::st_Firebird_30; }
    bool CharsetsDiffer() const {
        return options_.FldCharsetCompare &&
               (mt_.CharSetName != tt_.CharSetName || mt_.CollationName != tt_.CollationName);
    }

    // The returned statement is what Note() attaches its text to. The sink books it under the
    // current m_.ObjName, which ThroughTempDomain() changes for a moment.
    TStatement* Add(const std::string& sql) {
        return comparer_.SQLExec()->AddStatement(sql, TStatType::stStatement, m_.ObjName,
                                                 TDbObject::dboDomain, TDbOperation::odbAlter);
    }
    void Note(const std::string& text, TStatement* st) {
        comparer_.ConversionNotes().push_back({text, st});
    }
    void Comment(const std::string& text) { comparer_.SQLExec()->AddComment(m_.CommentText(text)); }
    void Warn(const std::string& text) { AddWarning(comparer_, "Domain " + name_ + ": " + text); }
    std::string WhereName() const { return "where Rdb$Field_Name=" + SingleQuoted(m_.ObjName); }

    void AlterType();
    void ConvertLength();
    void ConvertOldType();
    void ConvertCharSet();
    void ConvertCollation(const std::string& collation);
    void ConvertBlob();
    void AlterCheck();
    void AlterDefault();
    void AlterNullability();
    bool FillColumns();
    void ThroughTempDomain(const std::string& update, const std::string& note);
    void ThroughCollatedTempDomain(const TFldData& kept);

    TCompareContext& comparer_;
    TDmnData& m_;
    TDmnData& t_;
    TFldData& mt_;
    TFldData& tt_;
    std::string name_;
    V version_;
    const TIBCompareOptions& options_;
};

// The type comes first because its statements may already carry the character set, and because the
// way through a temporary domain rebuilds the domain whole and levels tt_ with mt_, so that the
// check, default and nullability tests below find nothing left to do.
void TDomainAlteration::Run() {
    const bool sameCharType = IsIBCharType(mt_.DataType) && mt_.DataType == tt_.DataType;
    // Length changes within one character type are split by direction. From VARCHAR(10) to
    // VARCHAR(20) ALTER DOMAIN is used. From 20 to 10 with data type conversion allowed the change
    // goes to ConvertLength(), which updates RDB$FIELDS before Firebird 3 and warns from Firebird
    // 3 on; without that option ALTER DOMAIN is issued and the server decides. Servers before
    // InterBase 6 take ConvertLength() either way.
    if (sameCharType && mt_.CharLength != tt_.CharLength) {
        t_.DropDependents();
        if (OldServer())
            ConvertLength();
        else if (mt_.CharLength >= tt_.CharLength || !options_.AllowDataTypeConversion)
            AlterType();
        else
            ConvertLength();
    } else if (mt_.TypeText() != tt_.TypeText() || CharsetsDiffer()) {
        // Only a change of the type itself is scripted as one: a changed
        // default, check or nullability has its own clause below.
        t_.DropDependents();
        if (OldServer())
            ConvertOldType();
        else
            AlterType();
    }
    if (options_.FldCharsetCompare && !Firebird3()) {
        if (mt_.CharSetName != tt_.CharSetName)
            ConvertCharSet();
        if (mt_.CollationName != tt_.CollationName)
            ConvertCollation(mt_.CollationName);
    }
    // AlterType() returns at once for a pair of blobs, so their sub type and segment size are
    // handled here.
    if (mt_.DataType == dtBlob && tt_.DataType == dtBlob)
        ConvertBlob();
    if (mt_.CheckSource != tt_.CheckSource)
        AlterCheck();
    if (mt_.GetDefaultValue() != tt_.GetDefaultValue())
        AlterDefault();
    if (mt_.Nullable != tt_.Nullable)
        AlterNullability();
}

void TDomainAlteration::AlterType() {
    if (mt_.DataType == dtBlob && tt_.DataType == dtBlob)
        return;
    // Without the character set comparison the domain keeps what it has.
    const TFldData& kept = options_.FldCharsetCompare ? mt_ : tt_;
    // ALTER DOMAIN ... TYPE resets the collation to the character set's
    // default and takes no COLLATE; Firebird 3 cannot set it back, so a
    // collated domain changes its type through a temporary domain there.
    if (Firebird3() && !kept.CollationName.empty()) {
        ThroughCollatedTempDomain(kept);
        return;
    }
    std::string text = "ALTER DOMAIN " + name_ + " TYPE " + mt_.TypeText();
    // TYPE alone would give the domain the database's character set.
    if (mt_.HasCharset()) {
        // Empty when the kept side has no character set, for example when the comparison is off
        // and the target was an INTEGER; the clause is then left out and the server applies its
        // default.
        const std::string charSet = kept.EffectiveCharSet();
        if (!charSet.empty())
            text += " CHARACTER SET " + charSet;
    }
    TStatement* st = Add(text);
    Note("Domain " + name_ + ": DataType conversion " + tt_.Definition() + " -> " + mt_.TypeText(),
         st);
    // Before Firebird 3 the collation the type change reset is written back.
    if (!Firebird3() && !kept.CollationName.empty())
        ConvertCollation(kept.CollationName);
}

// Firebird 3's ALTER DOMAIN ... TYPE drops the collation and takes no
// COLLATE: the columns move to a temporary domain of the new type and
// collation, the domain is made again whole, and the columns move back.
// ALTER COLUMN ... TYPE keeps their data, dependents and grants.
void TDomainAlteration::ThroughCollatedTempDomain(const TFldData& kept) {
    std::vector<std::pair<std::string, std::string>> columns;
    for (TDbObj* obj : comparer_.TargetObjs()->Tables().Items())
        if (auto* table = dynamic_cast<TTblData*>(obj); table && table->Exists())
            for (const auto& field : table->Fields())
                if (field->Exists() && field->DataType == dtDomain &&
                    field->DomainName == t_.ObjName)
                    columns.emplace_back(table->ObjName, field->ObjName);
    // Anything else that names the domain would hold its drop back.
    for (const auto& link : t_.UseIn)
        if (link->Active && link->DependObj && link->DependObj->Exists() &&
            link->DependObj->ObjType != TDbObject::dboTable &&
            link->DependObj->ObjType != TDbObject::dboField) {
            Warn("type " + tt_.TypeText() + " -> " + mt_.TypeText() +
                 " not changed: ALTER DOMAIN would reset its collation " + kept.CollationName +
                 " and " + comparer_.QuoteName(link->DependObj->ObjName) +
                 " keeps the domain from being made again");
            // This method has written nothing but the warning and has not touched tt_, so Run()
            // goes on with the check, default and nullability by their own clauses.
            return;
        }
    // The prefix takes 9 characters and the name at most 22, which makes 31, the longest
    // identifier Firebird 3 accepts. Names that agree in their first 22 characters give the same
    // temporary name; that works because the DROP of one is written before the next domain has its
    // turn.
    const std::string temp = comparer_.QuoteName("IBC$TEMP_" + m_.ObjName.substr(0, 22));
    Comment("Alter Domain: " + name_ + " - type through a temporary domain (collation kept)");
    // The temporary domain has just the type, character set and collation. Default, check and NOT
    // NULL are left out, as the columns stay on it only until the real domain is back.
    Add("CREATE DOMAIN " + temp + " AS " + mt_.TypeText() + " CHARACTER SET " +
        kept.EffectiveCharSet() + " COLLATE " + kept.CollationName);
    auto move = [&](const std::string& domain) {
        for (const auto& [table, column] : columns)
            Add("ALTER TABLE " + comparer_.QuoteName(table) + " ALTER COLUMN " +
                comparer_.QuoteName(column) + " TYPE " + domain);
    };
    // The order is fixed by the server's dependency checks: a domain cannot be dropped while a
    // column uses it, so the columns leave name_ before its drop, and leave the temporary domain
    // before that one is dropped.
    move(temp);
    Add("DROP DOMAIN " + name_);
    Add(m_.CreateSQL());
    move(name_);
    Add("DROP DOMAIN " + temp);
    // The domain was made whole: nothing else of it is left to change.
    tt_.CheckSource = mt_.CheckSource;
    // GetDefaultValue() turns "abc" into 'abc' and leaves 'abc' alone, so the value stored here
    // compares equal when Run() reads it again through the same method.
    tt_.DefaultValue = mt_.GetDefaultValue();
    tt_.Nullable = mt_.Nullable;
}

void TDomainAlteration::ConvertLength() {
    if (Firebird3() || !options_.AllowDataTypeConversion) {
        Warn("character length " + std::to_string(tt_.CharLength) + " -> " +
             std::to_string(mt_.CharLength) + " cannot be converted safely");
        return;
    }
    // RDB$FIELD_LENGTH counts bytes and RDB$CHARACTER_LENGTH characters, so the two have to change
    // together: 10 characters of UTF8 are 40 in the first and 10 in the second.
    TStatement* st = Add("UPDATE RDB$FIELDS SET RDB$FIELD_LENGTH=" + std::to_string(mt_.Length) +
                         ", RDB$CHARACTER_LENGTH=" + std::to_string(mt_.CharLength) + CRLF +
                         "  WHERE RDB$FIELD_NAME=" + SingleQuoted(m_.ObjName));
    Note("Domain " + name_ + ": character length alter", st);
}

// Covers two families through RDB$FIELDS: date/time types among themselves and NUMERIC/DECIMAL
// among themselves. Any other pair ends in a warning with no statement.
void TDomainAlteration::ConvertOldType() {
    auto isDateTime = [](int c) { return c == dtDate || c == dtTime || c == dtTimestamp; };
    auto isNumeric = [](int c) { return c == dtNumeric || c == dtDecimal; };
    const std::string where =
        CRLF + std::string("  WHERE RDB$FIELD_NAME = ") + SingleQuoted(m_.ObjName);
    // Dialect 3 is required because DATE, TIME and TIMESTAMP are separate types only there; in
    // dialect 1 DATE holds date and time together.
    if (isDateTime(mt_.DataType) && isDateTime(tt_.DataType) &&
        comparer_.IBServerOptions().SQLDialect == 3) {
        const int code = mt_.DataType == dtDate ? 12 : mt_.DataType == dtTime ? 13 : 35;
        Note("Domain " + name_ + ": Date/Time/TimeStamp conversion",
             Add("UPDATE RDB$FIELDS SET RDB$FIELD_TYPE=" + std::to_string(code) + where));
    } else if (isNumeric(mt_.DataType) && isNumeric(tt_.DataType)) {
        if (mt_.Scale != tt_.Scale) {
            Comment("Alter Domain: " + name_ + " - scale conversion");
            // The system table stores the scale as a negative power of ten, so a master scale of 4
            // is written as -4.
            Note("Domain " + name_ + ": Scale conversion",
                 Add("UPDATE RDB$FIELDS SET RDB$FIELD_SCALE = " + std::to_string(-mt_.Scale) +
                     where));
        }
        if (mt_.Precision != tt_.Precision) {
            Comment("Alter Domain: " + name_ + " - precision conversion");
            Note("Domain " + name_ + ": Precision conversion",
                 Add("UPDATE RDB$FIELDS SET RDB$FIELD_PRECISION = " +
                     std::to_string(mt_.Precision) + where));
        }
    } else {
        Warn("type " + tt_.TypeText() + " -> " + mt_.TypeText() + " cannot be changed");
    }
}

void TDomainAlteration::ConvertCharSet() {
    if (Firebird3())
        return;
    // "No character set" means the database's; writing NULL would make it NONE.
    std::string charSet =
        mt_.CharSetName.empty() ? comparer_.IBServerOptions().DBCharSet() : mt_.CharSetName;
    if (charSet.empty())
        charSet = "NONE";
    TStatement* st = nullptr;
    // The update is skipped in one case: the master names no character set and the target names
    // the one the database has, say UTF8 in both places. The two already mean the same, and the
    // note is recorded with a null statement.
    if (charSet != tt_.CharSetName || !mt_.CharSetName.empty())
        st = Add("Update Rdb$Fields set Rdb$Character_Set_ID =" + std::string(CRLF) +
                 "(Select C.Rdb$Character_Set_ID from Rdb$Character_Sets C" + CRLF +
                 "where C.Rdb$Character_Set_Name=" + SingleQuoted(charSet) + ")" + CRLF +
                 WhereName());
    Note("Domain " + name_ + ": CharSet difference", st);
}

// Points the domain at a collation by its name, or clears the reference when the name is empty.
// Run() passes the master's collation; AlterType() passes that of the kept side, which may be the
// target's own.
void TDomainAlteration::ConvertCollation(const std::string& collation) {
    if (Firebird3())
        return;
    TStatement* st;
    if (!collation.empty())
        st = Add("Update Rdb$Fields set Rdb$Collation_ID =" + std::string(CRLF) +
                 "(Select C.Rdb$Collation_ID from Rdb$Collations C" + CRLF +
                 "where C.Rdb$Collation_Name=" + SingleQuoted(collation) + ")" + CRLF +
                 "where Rdb$Field_Name=" + SingleQuoted(m_.ObjName));
    else
        st = Add("Update Rdb$Fields set Rdb$Collation_ID = NULL" + std::string(CRLF) +
                 "where Rdb$Field_Name = " + SingleQuoted(m_.ObjName));
    Note("Domain " + name_ + ": Collation difference", st);
}

void TDomainAlteration::ConvertBlob() {
    if (mt_.SubType == tt_.SubType && mt_.SegmentSize == tt_.SegmentSize)
        return;
    if (Firebird3()) {
        // No DDL changes a blob domain's sub type or segment size, and the
        // system tables are read-only.
        Warn("blob SUB_TYPE/SEGMENT SIZE " + tt_.TypeText() + " -> " + mt_.TypeText() +
             " cannot be changed");
        return;
    }
    if (mt_.SubType != tt_.SubType)
        Note("Domain " + name_ + ": Blob SUB_TYPE difference",
             Add("Update Rdb$Fields set RDB$FIELD_SUB_TYPE = " + std::to_string(mt_.SubType) +
                 CRLF + WhereName()));
    if (mt_.SegmentSize != tt_.SegmentSize)
        Note("Domain " + name_ + ": Blob SEGMENT SIZE difference",
             Add("Update Rdb$Fields set RDB$SEGMENT_LENGTH = " + std::to_string(mt_.SegmentSize) +
                 CRLF + WhereName()));
}

// The oldest servers copy a default or check from a temporary domain.
void TDomainAlteration::ThroughTempDomain(const std::string& update, const std::string& note) {
    // CreateSQL() writes whatever name m_ carries, so m_ is renamed for this one statement to give
    // a master copy called IBC$TEMP. The name has to be back before the update, because Add()
    // books its statement under m_.ObjName. The update texts passed in select from the literal
    // IBC$TEMP, so the name here and there must stay the same.
    const std::string name = m_.ObjName;
    m_.ObjName = "IBC$TEMP";
    Add(m_.CreateSQL());
    m_.ObjName = name;
    TStatement* st = Add(update + CRLF + "where RDB$FIELD_NAME=" + SingleQuoted(name));
    Add("DROP DOMAIN IBC$TEMP");
    Note(note, st);
}

void TDomainAlteration::AlterCheck() {
    Comment("Alter Domain: " + name_ + " - Check(...)");
    if (OldServer()) {
        // Source and compiled form are copied together. The BLR is produced by the server, which
        // is why a real domain is created to take it from. A master without a check leaves both
        // NULL, which removes the target's.
        ThroughTempDomain(
            "Update RDB$Fields set Rdb$Validation_Source =" + std::string(CRLF) +
                "(Select Rdb$Validation_Source from Rdb$Fields where "
                "Rdb$Field_Name='IBC$TEMP')," +
                CRLF + "Rdb$Validation_BLR =" + CRLF +
                "(Select Rdb$Validation_BLR from Rdb$Fields where Rdb$Field_Name='IBC$TEMP')",
            "Domain " + name_ + ": check expression alter");
        return;
    }
    // A domain holds one check at most, so the old one goes before the new one is added. With a
    // check on one side only, just the DROP or just the ADD is written.
    if (!tt_.CheckSource.empty())
        Add("ALTER DOMAIN " + name_ + " DROP CONSTRAINT");
    if (!mt_.CheckSource.empty())
        Add("ALTER DOMAIN " + name_ + " ADD " + mt_.CheckText());
}

void TDomainAlteration::AlterDefault() {
    if (OldServer()) {
        // A master without a default needs no case of its own: the temporary domain then has NULL
        // in both columns, and copying them clears the target's default.
        ThroughTempDomain(
            "Update RDB$Fields set Rdb$Default_Source =" + std::string(CRLF) +
                "(Select Rdb$Default_Source from Rdb$Fields where Rdb$Field_Name='IBC$TEMP')," +
                CRLF + "Rdb$Default_Value =" + CRLF +
                "(Select Rdb$Default_Value from Rdb$Fields where Rdb$Field_Name='IBC$TEMP')",
            "Domain " + name_ + ": Default-value alter");
        return;
    }
    const std::string value = mt_.GetDefaultValue();
    // DefaultText() brings the word DEFAULT itself, so a master default of 0 gives ALTER DOMAIN
    // name SET DEFAULT 0. The server replaces the old default, so no DROP DEFAULT has to come
    // first.
    Add("ALTER DOMAIN " + name_ + (value.empty() ? " DROP DEFAULT" : " SET " + mt_.DefaultText()));
}

void TDomainAlteration::AlterNullability() {
    if (Firebird3()) {
        // The fill statements have to come before SET NOT NULL. Dropping NOT NULL needs no fill,
        // and a refused fill leaves the nullability as it is.
        if (!mt_.Nullable && !FillColumns())
            return;
        Add("ALTER DOMAIN " + name_ + (mt_.Nullable ? " DROP NOT NULL" : " SET NOT NULL"));
        return;
    }
    if (!options_.AllowDataTypeConversion) {
        Warn(std::string("nullability ") + (mt_.Nullable ? "NULL" : "NOT NULL") +
             " needs Firebird 3 or a data type conversion; not changed");
        return;
    }
    TStatement* st =
        Add("Update Rdb$Fields set Rdb$Null_Flag = " + std::string(mt_.Nullable ? "NULL" : "1") +
            CRLF + WhereName());
    Note("Convert: Domain " + name_ + ": Nullable difference", st);
}

// NOT NULL fails while a column of the domain holds NULLs: they are filled
// with the master's default, else with the type's zero; false when the
// domain refuses that value.
bool TDomainAlteration::FillColumns() {
    std::string fill = mt_.GetDefaultValue();
    if (fill.empty()) {
        fill = FillValue(mt_);
        // FillValue() gave no usable zero for this type, so the domain keeps its nullability; no
        // fill statement has been written at this point.
        if (fill.empty()) {
            Warn(
                "NOT NULL is not set: its columns may hold NULLs, the master gives no default "
                "and the type's zero value is refused");
            return false;
        }
    }
    bool any = false;
    for (TDbObj* obj : comparer_.TargetObjs()->Tables().Items()) {
        auto* table = dynamic_cast<TTblData*>(obj);
        if (!table || !table->Exists())
            continue;
        // Columns that are NOT NULL themselves hold no NULLs and computed ones cannot be updated,
        // so both are passed over.
        for (const auto& field : table->Fields())
            if (field->Exists() && field->DataType == dtDomain && field->DomainName == t_.ObjName &&
                field->Nullable && !field->IsComputed()) {
                if (!any && mt_.GetDefaultValue().empty())
                    Warn("rows of its columns without a value filled with " + fill);
                any = true;
                FillNulls(comparer_, table->ObjName, field->ObjName, fill);
            }
    }
    return true;
}

std::string DomainHeader(TCompareContext& comparer, const char* mssql, const char* oracle,
                         const char* other) {
    switch (comparer.DatabaseType()) {
        case TDatabaseType::dbMSSQL:
            return mssql;
        case TDatabaseType::dbOracle:
            return oracle;
        default:
            return other;
    }
}

void CreateDomains(TCompareContext& comparer) {
    TPassSection section(
        comparer, DomainHeader(comparer, "/* Create User datatypes... */", "/* Create types... */",
                               "/* Create Domains... */"));
    for (TDbObj* domain : comparer.MasterObjs()->Domains().Items()) {
        if (domain->Counterpart || domain->Exists())
            continue;
        section.Begin();
        domain->CreateInTarget();
        // A new domain starts without a description, so an empty one needs no statement.
        // AlterDomains() compares the two texts instead, because there an empty master description
        // against a filled target is a difference as well.
        if (Describes(comparer) && !domain->GetDescription().empty())
            comparer.SQLExec()->AddDescription(domain);
    }
}

// Walks the master's domains that have a counterpart. InterBase/Firebird and PostgreSQL alter the
// domain itself; for the other servers just the description is brought over.
void AlterDomains(TCompareContext& comparer) {
    for (TDbObj* obj : comparer.MasterObjs()->Domains().Items()) {
        if (!obj->Counterpart)
            continue;
        auto* m = dynamic_cast<TDmnData*>(obj);
        auto* t = dynamic_cast<TDmnData*>(obj->Counterpart);
        if (m && t && comparer.DatabaseType() == TDatabaseType::dbInterBase)
            TDomainAlteration(comparer, *m, *t).Run();
        if (m && t && comparer.DatabaseType() == TDatabaseType::dbPostgreSQL)
            AlterPostgreSQLDomain(comparer, *m, *t);
        if (Describes(comparer) && obj->GetDescription() != obj->Counterpart->GetDescription())
            comparer.SQLExec()->AddDescription(obj);
    }
}

// Works in steps: collect the surplus domains, mark the views that use them and that the master
// also has, drop the domains, and then make the marked views again from the master.
void DropDomains(TCompareContext& comparer) {
    TObjs* master = comparer.MasterObjs();
    std::vector<TDbObj*> surplus;
    for (TDbObj* domain : comparer.TargetObjs()->Domains().Items())
        if (!domain->Counterpart && domain->Exists())
            surplus.push_back(domain);
    // A view the master lacks is not marked, since there is no definition to make it again from.
    for (TDbObj* domain : surplus)
        for (const auto& link : domain->UseIn)
            if (link->DependObj && link->DependObj->ObjType == TDbObject::dboView &&
                master->FindView(link->DependObj->ObjName))
                if (auto* view = dynamic_cast<TRecreateMark*>(link->DependObj))
                    view->SetRecreate(true);
    TPassSection section(comparer, DomainHeader(comparer, "/* Drop user datatypes... */",
                                                "/* Drop types... */", "/* Drop domains... */"));
    for (TDbObj* domain : surplus) {
        section.Begin();
        domain->DropFromTarget();
    }
    // Goes by the mark alone, so views marked elsewhere before this pass are made again here too.
    for (TDbObj* view : comparer.TargetObjs()->Views().Items()) {
        auto* mark = dynamic_cast<TRecreateMark*>(view);
        if (!mark || !mark->GetRecreate())
            continue;
        view->DropFromTarget();
        if (TDbObj* other = view->Counterpart) {
            other->CreateInTarget();
            // The target view now has the master's definition, so it takes over the compare text
            // as well. Both marks are cleared so that the view is not made again a second time.
            view->SetCompareText(other->GetCompareText());
            if (auto* otherMark = dynamic_cast<TRecreateMark*>(other))
                otherMark->SetRecreate(false);
        }
        mark->SetRecreate(false);
    }
}

}  // namespace

void RegisterDomainPasses(TPassRegistry& registry) {
    registry.Add("CreateDomains", [](TCompareContext& c, int) { CreateDomains(c); });
    registry.Add("AlterDomains", [](TCompareContext& c, int) { AlterDomains(c); });
    registry.Add("DropDomains", [](TCompareContext& c, int) { DropDomains(c); });
}

}  // namespace dbc
