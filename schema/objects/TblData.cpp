/*
 * Keeps a table's owned list of fields and turns the table into CREATE and DROP statements for the
 * target database. Adding, taking and moving fields all keep a listed field's Ordinal equal to its
 * position. TableBody joins the field texts into the table text; MySQL uses a text of its own that
 * also holds the keys. CreateInTarget runs the dependencies first, then adds the statement and
 * marks the table as existing, while DropDependents clears away triggers, indices, constraints and
 * computed fields that rest on the table.
 */
#include "schema/objects/TblData.h"

#include <algorithm>

#include "schema/model/DependObj.h"
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/KindInterfaces.h"

namespace dbc {

namespace {

// Folds only a to z, so any other byte, such as part of an accented UTF-8 letter, has to match
// exactly.
bool SameNameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace

TTblData::TTblData(TObjs* objs) : TDbObj(objs) {
    ObjType = TDbObject::dboTable;
}

TTblData::~TTblData() = default;

TFldData* TTblData::FindField(const std::string& name) const {
    const bool noCase = GetDatabaseType() == TDatabaseType::dbMSSQL;
    for (const auto& field : fields_)
        if (noCase ? SameNameNoCase(field->ObjName, name) : field->ObjName == name)
            return field.get();
    return nullptr;
}

TFldData* TTblData::AddField(const std::string& name) {
    auto field = std::make_unique<TFldData>(Objs);
    field->ObjName = name;
    // The overload empties `field` only on success; a refused duplicate is still held here and is
    // freed on return.
    return AddField(field) ? fields_.back().get() : nullptr;
}

bool TTblData::AddField(std::unique_ptr<TFldData>& field) {
    if (!field || FindField(field->ObjName))
        return false;
    field->Owner = this;
    field->TableName = ObjName;
    field->Ordinal = static_cast<int>(fields_.size());
    fields_.push_back(std::move(field));
    return true;
}

// Finds the field by address, not by name, and returns null when it isn't listed. The remaining
// fields are renumbered to close the gap, but the one handed back keeps its old Owner and Ordinal.
std::unique_ptr<TFldData> TTblData::TakeField(const TFldData* field) {
    std::unique_ptr<TFldData> taken;
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        if (it->get() == field) {
            taken = std::move(*it);
            fields_.erase(it);
            break;
        }
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->Ordinal = static_cast<int>(i);
    return taken;
}

void TTblData::MoveField(const TFldData* field, std::size_t place) {
    std::unique_ptr<TFldData> taken = TakeField(field);
    if (!taken)
        return;
    // The place counts the list without the moved field: with A, B, C, D, moving A to 2 inserts it
    // into B, C, D and gives B, C, A, D. A place of 9 is cut to 3, the end.
    place = std::min(place, fields_.size());
    fields_.insert(fields_.begin() + static_cast<std::ptrdiff_t>(place), std::move(taken));
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->Ordinal = static_cast<int>(i);
}

std::vector<TDbObj*> TTblData::Parts() const {
    std::vector<TDbObj*> parts;
    parts.reserve(fields_.size());
    for (const auto& field : fields_)
        parts.push_back(field.get());
    return parts;
}

bool TTblData::HasIdentityField() const {
    for (const auto& field : fields_)
        if (field->Identity)
            return true;
    return false;
}

void TTblData::MarkDependentViews() {
    for (const auto& link : UseIn)
        if (link->DependObj && link->DependObj->ObjType == TDbObject::dboView)
            if (auto* view = dynamic_cast<TRecreateMark*>(link->DependObj))
                view->SetRecreate(true);
}

// A table whose every field is computed is written whole: leaving them all
// out would give a table without columns.
bool TTblData::SkipsComputed() const {
    if (!SkipComputedFields)
        return false;
    for (const auto& field : fields_)
        if (!field->IsComputed())
            return true;
    return false;
}

std::string TTblData::TableBody() const {
    std::string text = GlobalTemporary ? "GLOBAL TEMPORARY " : "";
    text += "TABLE " + QuotedFullName();
    if (!ExternalFile.empty() && GetDatabaseType() == TDatabaseType::dbInterBase)
        text += CRLF + std::string("EXTERNAL FILE ") + SingleQuoted(ExternalFile) + CRLF;
    text += OracleHeadText();
    if (!fields_.empty()) {
        const bool skip = SkipsComputed();
        std::string list;
        for (const auto& field : fields_) {
            if (skip && field->IsComputed())
                continue;
            list += field->CreateSQL() + "," + CRLF;
        }
        list += MySQLKeyLines();
        // Every entry ends in a comma and a two-character line break, so three characters go. The
        // list can't be empty here, since SkipsComputed is true only when a stored field remains.
        list.resize(list.size() - 3);
        text += "(" + list + ")";
    }
    return text + TrailingClausesText();
}

std::string TTblData::CreateSQL() const {
    if (GetDatabaseType() == TDatabaseType::dbMySQL)
        return MySQLCreateTable();
    return "CREATE " + TableBody();
}

// Unlike CreateSQL, this has a side effect on MySQL: the keys and indices written inside the table
// text are marked as existing, so call it only for a statement that is really issued.
std::string TTblData::CreateStatement() {
    if (GetDatabaseType() == TDatabaseType::dbMySQL)
        return MySQLCreateTable(true);
    return CreateSQL();
}

std::string TTblData::DropStatement() const {
    return "DROP TABLE " + QuotedFullName();
}

void TTblData::CreateDependencies() {
    const bool skip = SkipsComputed();
    for (const auto& field : fields_) {
        if (field->IsComputed() && skip)
            continue;
        // Only fields the table text will contain are marked; skipped computed ones stay missing,
        // and a later CreateInTarget with SkipComputedFields off can add them.
        field->SetExists(true);
        if (field->IsComputed())
            field->CreateDependencies();
    }
}

void TTblData::CreateInTarget() {
    TRecursionGuard guard(Creating);
    if (!guard)
        return;
    if (Exists()) {
        if (SkipComputedFields)
            return;
        for (const auto& field : fields_)
            if (field->IsComputed() && !field->Exists() && !field->HasMissingDependency()) {
                field->CreateInTarget();
                Altered = true;
            }
        return;
    }
    CreateDependencies();
    if (Exists())
        return;
    if (TStatementSink* exec = GetExecutor()) {
        exec->AddStatement(CreateStatement(), TStatType::stStatement, ObjName, TDbObject::dboTable,
                           TDbOperation::odbCreate);
        exec->AddComment(CRLF);
    }
    SetExists(true);
    AfterCreate();
}

void TTblData::DropDependents() {
    if (TObjs* target = Objs ? Objs->TargetObjs() : nullptr) {
        for (TDbObj* trigger : target->Triggers().Items()) {
            const TDbObj* owner = trigger->OwnerObj();
            // A linked owner decides by address; the name counts only for triggers without one.
            const bool ours = owner ? owner == this : trigger->OwnerTableName() == ObjName;
            if (ours && trigger->Exists())
                trigger->DropFromTarget();
        }
        for (TDbObj* index : target->Indices().Items())
            if (index->OwnerTableName() == ObjName)
                index->DropFromTarget();
    }
    // Indexed, with the size read anew on each pass, so entries added by a nested drop can't
    // invalidate an iterator.
    for (std::size_t i = 0; i < UseIn.size(); ++i) {
        TDependObj& link = *UseIn[i];
        TDbObj* user = link.DependObj;
        if (user == this) {
            link.Active = false;
            continue;
        }
        if (!link.Active || !user)
            continue;
        if (IsConstraintKind(user->ObjType) || user->ObjType == TDbObject::dboPublication) {
            user->DropFromTarget();
            link.Active = false;
        } else if (user->IsComputedField()) {
            user->DropFromTarget();
        }
    }
    // The table's own computed fields vanish with it, so only what depends on them is dropped
    // here.
    for (const auto& field : fields_)
        if (field->IsComputed() && field->Exists())
            field->DropDependents();
    TDbObj::DropDependents();
}

}  // namespace dbc
