/*
 * Implements what schema objects of different kinds share: their names in plain, unprefixed,
 * quoted and keyed form, their drop and comment texts, and the upkeep of their links. Server type,
 * options and statement sink come from the container behind Objs, and the accessors give neutral
 * answers when it is null. Rarely used texts sit in a record made on demand, where the comparison
 * text doubles as the body text until it is replaced. PrepareCompareText must therefore run before
 * the comparison sets its own text, or BodyText falls back to CreateSQL. Links come in pairs, so
 * the destructor also cleans the other object's side.
 */
#include "schema/model/DbObj.h"

#include <algorithm>

#include "platform/text/AsciiCase.h"
#include "schema/model/CommentPayload.h"
#include "schema/model/DBStructure.h"
#include "schema/model/DependObj.h"
#include "schema/model/Msg.h"
#include "schema/model/Objs.h"
#include "schema/model/QuoteIdentifier.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

namespace {

// Removes all links to the target, not just the first, since a list may hold duplicates; erasing a
// link also destroys it.
void RemoveLinksTo(TDependList& list, const TDbObj* target) {
    std::erase_if(list, [target](const std::unique_ptr<TDependObj>& link) {
        return link->DependObj == target;
    });
}

}  // namespace

TDbObj::TDbObj(TObjs* objs) : Objs(objs) {}

void TDbObj::PrepareCompareText() {
    // The flag must be down before SetCompareText runs; otherwise the previous comparison text
    // would be saved as the body and BodyText would return that stale copy.
    bodyIsCompareText_ = false;
    preparedSql_.reset();
    SetCompareText(CreateSQL());
    bodyIsCompareText_ = !GetCompareText().empty();
}

const TObjRareTexts& TDbObj::Rare() const {
    // Getters return references, so objects without a record share this one empty record, which
    // outlives them.
    static const TObjRareTexts none;
    return rare_ ? *rare_ : none;
}

void TDbObj::SetRareText(std::string TObjRareTexts::*text, std::string value) {
    // Clearing a text that was never set allocates nothing; with a record present, the empty value
    // overwrites the old one.
    if (value.empty() && !rare_)
        return;
    if (!rare_)
        rare_ = std::make_unique<TObjRareTexts>();
    (*rare_).*text = std::move(value);
}

void TDbObj::SetDescription(std::string value) {
    SetRareText(&TObjRareTexts::Description, std::move(value));
}

void TDbObj::SetCompareText(std::string value) {
    if (bodyIsCompareText_) {  // the prepared body stays as it was made
        // Suppose PrepareCompareText stored "A" and the comparison now sets "B": "A" is copied
        // here and BodyText still returns it. A later "C" finds the flag down and leaves the copy
        // alone.
        preparedSql_ = std::make_unique<std::string>(GetCompareText());
        bodyIsCompareText_ = false;
    }
    SetRareText(&TObjRareTexts::CompareText, std::move(value));
}

void TDbObj::SetSchemaNameAsIs(std::string value) {
    SetRareText(&TObjRareTexts::SchemaName, std::move(value));
}

void TDbObj::SetFallbackName(std::string value) {
    SetRareText(&TObjRareTexts::FallbackName, std::move(value));
}

void TDbObj::SetOwnerName(std::string value) {
    SetRareText(&TObjRareTexts::OwnerName, std::move(value));
}

TDbObj::~TDbObj() {
    UnlinkEverywhere();
}

// A link pair has one side in each object: when this object goes, the other
// side of each of its pairs goes too, so that no link is left pointing here.
void TDbObj::UnlinkEverywhere() {
    // Moving both lists out first means a link from the object to itself needs no removal: both
    // sides are in these locals and die with them. The other objects reached here must still be
    // alive, which holds because one that went earlier took its links out of these lists.
    TDependList useOf = std::move(UseOf);
    TDependList useIn = std::move(UseIn);
    for (const auto& link : useOf)
        if (link->DependObj && link->DependObj != this)
            RemoveLinksTo(link->DependObj->UseIn, this);
    for (const auto& link : useIn)
        if (link->DependObj && link->DependObj != this)
            RemoveLinksTo(link->DependObj->UseOf, this);
    // The counterpart may be paired with another object by now, so its pointer is cleared just
    // when it leads back here.
    if (Counterpart && Counterpart->Counterpart == this)
        Counterpart->Counterpart = nullptr;
}

void TDbObj::SetObjName(const std::string& value) {
    // The type test comes first: without a container it yields dbAbstract, so the options are not
    // read through a null Objs. With case-insensitive identifiers, "Orders" is stored as "ORDERS".
    const bool upper = GetDatabaseType() == TDatabaseType::dbMSSQL &&
                       !Objs->MSSQLServerOptions.MSSQLCompareOptions.CaseSensitiveIdentifiers;
    ObjName = upper ? text::UpperAscii(value) : value;
}

void TDbObj::SetSchemaName(const std::string& value) {
    const bool upper = GetDatabaseType() == TDatabaseType::dbMSSQL &&
                       !Objs->MSSQLServerOptions.MSSQLCompareOptions.CaseSensitiveIdentifiers;
    SetSchemaNameAsIs(upper ? text::UpperAscii(value) : value);
}

TDatabaseType TDbObj::GetDatabaseType() const {
    return Objs ? Objs->DatabaseType() : TDatabaseType::dbAbstract;
}

TCmpObjSetType TDbObj::GetCompareSet() const {
    return Objs ? Objs->CompareObjects : AllCmpObjTypes();
}

TStatementSink* TDbObj::GetExecutor() const {
    return Objs ? Objs->SQLExec : nullptr;
}

TIBServerOptions* TDbObj::GetIBOptions() const {
    return Objs ? &Objs->IBServerOptions : nullptr;
}

void TDbObj::SetExists(bool value) {
    ExistsFlag = value;
    // The counterpart's flag is written directly, because calling its SetExists would come
    // straight back here when the two point at each other.
    if (Counterpart)
        Counterpart->ExistsFlag = value;
}

std::string TDbObj::NamePrefix() const {
    return Objs ? Objs->NamePrefix() : std::string();
}

std::string TDbObj::NameWithoutPrefix() const {
    const std::string prefix = NamePrefix();
    // With prefix "app_", "app_orders" gives "orders"; a name equal to the prefix becomes empty,
    // and DisplayName then treats the object as unnamed.
    if (!prefix.empty() && ObjName.starts_with(prefix))
        return ObjName.substr(prefix.size());
    return ObjName;
}

std::string TDbObj::NameInCounterpart() const {
    const TObjs* other = Objs ? Objs->CounterpartObjs : nullptr;
    return (other ? other->NamePrefix() : std::string()) + NameWithoutPrefix();
}

std::string TDbObj::DisplayName() const {
    const std::string name = NameWithoutPrefix();
    if (name.empty())
        return GetFallbackName().empty() ? CreateSQL() : GetFallbackName();
    switch (GetDatabaseType()) {
        case TDatabaseType::dbSybaseASA:
            return GetOwnerName().empty() ? name : GetOwnerName() + "." + name;
        case TDatabaseType::dbMSSQL:
        case TDatabaseType::dbPostgreSQL:
        case TDatabaseType::dbDB2:
            return QuotedFullName();
        default:
            return name;
    }
}

std::string TDbObj::KeyName() const {
    switch (GetDatabaseType()) {
        case TDatabaseType::dbMSSQL:
        case TDatabaseType::dbPostgreSQL: {
            std::string key = ObjName;
            // SQL Server index names are unique just within their table, so the table goes into
            // the key: "dbo.orders.ix_date" for index ix_date.
            if (ObjType == TDbObject::dboIndex && !OwnerTableName().empty())
                key = OwnerTableName() + "." + key;
            return GetSchemaName().empty() ? key : GetSchemaName() + "." + key;
        }
        case TDatabaseType::dbSybaseASA:
        case TDatabaseType::dbOracle:
        case TDatabaseType::dbDB2:
            return QualifyName(GetSchemaName(), ObjName);
        default:
            return NameWithoutPrefix();
    }
}

std::string TDbObj::CompareSQL() const {
    std::string text = CreateSQL();
    if (GetDatabaseType() != TDatabaseType::dbPostgreSQL || ObjType != TDbObject::dboView)
        return text;
    // Line breaks become spaces and runs of spaces shrink to one, so a view that differs just in
    // these compares equal. "a,", a line break and "  b" first give "a,   b", then "a, b".
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += ' ';
        } else {
            out += text[i];
        }
    }
    std::string::size_type at;
    while ((at = out.find("  ")) != std::string::npos)
        out.erase(at, 1);
    return out;
}

std::string TDbObj::CreateStatement() {
    // Besides returning the text, a call tells the sink which schema is current, so it has an
    // effect even if the text is not used.
    if (TStatementSink* exec = GetExecutor())
        exec->SetCurrentSchema(GetSchemaName());
    return CreateSQL();
}

std::string TDbObj::DropStatement() const {
    std::string text =
        "/* Drop: " + CommentPayload(ObjName + " (" + ClassName() + ")") + " */" + CRLF;
    const std::string quoted = QuoteName(ObjName);
    switch (ObjType) {
        case TDbObject::dboFunction:
            return text + "DROP EXTERNAL FUNCTION " + quoted;
        case TDbObject::dboException:
            return text + "DROP EXCEPTION " + quoted;
        case TDbObject::dboIndex:
            return text + "DROP INDEX " + quoted;
        case TDbObject::dboDomain:
            return text + "DROP DOMAIN " + quoted;
        case TDbObject::dboField:
            return text + "ALTER TABLE " + QuoteName(OwnerTableName()) + " DROP " + quoted;
        case TDbObject::dboRule:
            return text + "DROP RULE " + quoted;
        case TDbObject::dboDefault:
            return text + "DROP DEFAULT " + quoted;
        default:
            // A kind not listed, a table or view for instance, gets just the comment line; a class
            // whose drop needs a statement has to override this.
            return text;
    }
}

std::string TDbObj::BodyText() const {
    if (bodyIsCompareText_)
        return GetCompareText();
    return preparedSql_ && !preparedSql_->empty() ? *preparedSql_ : CreateSQL();
}

std::string TDbObj::CommentText(const std::string& text) const {
    if (GetDatabaseType() == TDatabaseType::dbSybaseASA)
        return "% " + text;
    return "/* " + CommentPayload(text) + " */";
}

std::string TDbObj::QuoteName(const std::string& name) const {
    if (!Objs)
        return name;
    if (Objs->DatabaseType() == TDatabaseType::dbCustomOLEDB) {
        // Here the container's QuoteStyle chooses the quotes: 2 gives 'name', 3 gives "name", 4
        // gives [name], and another value leaves the name bare.
        switch (Objs->QuoteStyle) {
            case 2:
                return "'" + name + "'";
            case 3:
                return "\"" + name + "\"";
            case 4:
                return "[" + name + "]";
            default:
                return name;
        }
    }
    std::string error;
    std::string quoted =
        QuoteIdentifier(name, Objs->DatabaseType(), Objs->IBServerOptions.SQLServerVersion,
                        Objs->IBServerOptions.SQLDialect, &error);
    // A name that cannot be written must not slip into a script unnoticed.
    if (!error.empty()) {
        if (Objs->DBStructure && Objs->DBStructure->Extractor)
            Objs->DoError(error);
        else
            ShowErrorText(error);
    }
    return quoted;
}

std::string TDbObj::QuotedFullName() const {
    const std::string name = QuoteName(ObjName);
    switch (GetDatabaseType()) {
        case TDatabaseType::dbSybaseASA:
            // Tables, procedures and views are qualified by owner, with DBA standing in for an
            // unset one; other kinds keep the bare name.
            if (ObjType == TDbObject::dboTable || ObjType == TDbObject::dboProcedure ||
                ObjType == TDbObject::dboView)
                return (GetOwnerName().empty() ? std::string("DBA") : QuoteName(GetOwnerName())) +
                       "." + name;
            return name;
        case TDatabaseType::dbOracle:
        case TDatabaseType::dbMSSQL:
        case TDatabaseType::dbPostgreSQL:
        case TDatabaseType::dbDB2:
            // A field is named within its table, so a schema directly before the column name would
            // be wrong.
            if (!GetSchemaName().empty() && ObjType != TDbObject::dboField)
                return QuoteName(GetSchemaName()) + "." + name;
            return name;
        default:
            return name;
    }
}

TDbObj* TDbObj::FindPart(const std::string& name) const {
    for (TDbObj* part : Parts())
        if (part->ObjName == name)
            return part;
    return nullptr;
}

bool TDbObj::HasMissingDependency() const {
    return std::any_of(UseOf.begin(), UseOf.end(), [this](const std::unique_ptr<TDependObj>& l) {
        // Inactive links and links of the object to itself are passed over, so neither counts as a
        // missing dependency.
        return l->Active && l->DependObj && l->DependObj != this && !l->DependObj->Exists();
    });
}

void TDbObj::AddDescriptionOf(TDbObj* obj) const {
    if (TStatementSink* exec = GetExecutor())
        exec->AddDescription(obj);
}

}  // namespace dbc
