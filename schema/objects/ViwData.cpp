/*
 * Builds the CREATE and DROP text of a view for each database type and carries out the creation
 * and the drop together with everything tied to the view. CreateInTarget first creates what the
 * view uses, then writes the view, its descriptions and its triggers, and ends with AfterCreate,
 * which switches links to its users on. DropDependents handles the users before a drop, and
 * AfterDrop marks the lost grants. The Exists flags, the compare texts and the Active flags of the
 * links are the shared state that keeps a step from being done twice.
 */
#include "schema/objects/ViwData.h"

#include "schema/model/DependObj.h"
#include "schema/model/GrantFields.h"
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/TrgData.h"

namespace dbc {

namespace {

// Both CreateSQL and WithoutColumnList rely on this exact text: the first writes it between head
// and select, the second searches for it. A change to the separator in only one of them would stop
// column lists from being cut.
const std::string ViewBodyStart = std::string(CRLF) + " AS " + CRLF;

// The triggers of `objs` that belong to the view named `name`.
std::vector<TTrgData*> TriggersOfView(TObjs* objs, const TViwData* view) {
    std::vector<TTrgData*> out;
    if (!objs)
        return out;
    for (TDbObj* obj : objs->Triggers().Items()) {
        auto* trigger = dynamic_cast<TTrgData*>(obj);
        if (!trigger)
            continue;
        // A trigger without a table object gets its own table name set once more, which gives it a
        // chance to find the object before the test below.
        if (!trigger->TableObj)
            trigger->SetTableName(trigger->TableName);
        // The name decides only while no object is known. A trigger tied to another object is not
        // taken, even if the names are equal.
        if (trigger->TableObj == view ||
            (trigger->TableObj == nullptr && trigger->TableName == view->ObjName))
            out.push_back(trigger);
    }
    return out;
}

}  // namespace

TViwData::TViwData(TObjs* objs) : TDbObj(objs) {
    ObjType = TDbObject::dboView;
}

TViwData::~TViwData() {
    Source.clear();
}

// Columns owns the new column; the returned pointer stays valid while the vector grows, because
// the vector holds pointers. The ordinal is the size before the append, so the first column gets 0
// and the third gets 2.
TFldData* TViwData::AddColumn(const std::string& name) {
    if (FindColumn(name))
        return nullptr;
    auto column = std::make_unique<TFldData>(Objs);
    column->ObjName = name;
    column->Owner = this;
    column->TableName = ObjName;
    column->Ordinal = static_cast<int>(Columns.size());
    Columns.push_back(std::move(column));
    return Columns.back().get();
}

// Compares names exactly, including case.
TFldData* TViwData::FindColumn(const std::string& name) const {
    for (const auto& column : Columns)
        if (column->ObjName == name)
            return column.get();
    return nullptr;
}

std::vector<TDbObj*> TViwData::Parts() const {
    std::vector<TDbObj*> parts;
    for (const auto& column : Columns)
        parts.push_back(column.get());
    return parts;
}

void TViwData::SetRecreate(bool value) {
    Recreate = value;
    // Writes the field of the counterpart directly instead of calling its SetRecreate, so the two
    // sides do not call each other back.
    if (auto* other = dynamic_cast<TViwData*>(Counterpart); other && other->Recreate != value)
        other->Recreate = value;
}

std::string TViwData::ColumnList() const {
    // No list is written for implied columns, since they exist only to carry descriptions.
    if (Columns.empty() || ColumnsImplied)
        return {};
    std::string text = "(";
    // Each name goes on a line of its own, with a comma after all but the last: columns A and B
    // give an opening parenthesis, a line with A and a comma, and a line with B and the closing
    // parenthesis.
    for (std::size_t i = 0; i < Columns.size(); ++i)
        text += CRLF + QuoteName(Columns[i]->ObjName) + (i + 1 < Columns.size() ? "," : "");
    return text + ")";
}

std::string TViwData::CreateSQL() const {
    const std::string columns = ColumnList();
    switch (GetDatabaseType()) {
        case TDatabaseType::dbDB2:
        case TDatabaseType::dbPostgreSQL:
            return "CREATE VIEW " + QuotedFullName() + columns + ViewBodyStart + Source;
        case TDatabaseType::dbMSSQL: {
            // Without a select text there is no statement, so the result is empty rather than a
            // CREATE with nothing after AS.
            if (Source.empty())
                return {};
            std::string options;
            // The first option that is set brings the word WITH and later ones a comma. Encryption
            // plus schema binding gives "  WITH ENCRYPTION, SCHEMABINDING"; schema binding alone
            // gives "  WITH SCHEMABINDING".
            if (WithEncryption)
                options = "  WITH ENCRYPTION";
            if (SchemaBinding)
                options += (options.empty() ? "  WITH " : ", ") + std::string("SCHEMABINDING");
            if (ViewMetadata)
                options += (options.empty() ? "  WITH " : ", ") + std::string("VIEW_METADATA");
            if (!options.empty())
                options += CRLF;
            return "CREATE VIEW " + QuotedFullName() + columns + CRLF + options + " AS " + CRLF +
                   Source;
        }
        case TDatabaseType::dbMySQL: {
            std::string text = "CREATE";
            if (!Algorithm.empty())
                text += " ALGORITHM=" + Algorithm;
            if (!SqlSecurity.empty())
                text += " SQL SECURITY " + SqlSecurity;
            return text + " VIEW " + QuoteName(ObjName) + columns + ViewBodyStart + Source;
        }
        case TDatabaseType::dbOracle: {
            std::string text = "CREATE OR REPLACE VIEW " + QuotedFullName();
            if (!ObjectTypeName.empty())
                text += " OF " + ObjectTypeName;
            // The identifier columns are written as they stand, without quoting. Columns A and B
            // with an empty ObjectIdKind give "WITH OBJECT IDENTIFIER(A, B)".
            if (!ObjectIdColumns.empty()) {
                text += std::string(CRLF) + "   WITH OBJECT " +
                        (ObjectIdKind.empty() ? "IDENTIFIER" : ObjectIdKind) + "(";
                for (std::size_t i = 0; i < ObjectIdColumns.size(); ++i)
                    text += (i ? ", " : "") + ObjectIdColumns[i];
                text += ")";
            }
            return text + columns + CRLF + "   AS " + CRLF + Source;
        }
        default:
            return "CREATE VIEW " + QuoteName(ObjName) + columns + ViewBodyStart + Source;
    }
}

std::string TViwData::WithoutColumnList(const std::string& text) const {
    const std::string head = "CREATE VIEW " + QuoteName(ObjName);
    // Only a text with the plain quoted name directly followed by a parenthesis is cut; one that
    // starts differently comes back unchanged.
    if (!text.starts_with(head) || text.size() <= head.size() || text[head.size()] != '(')
        return text;
    // Everything between the name and the first separator is removed, and the separator itself
    // stays. The head, a list of A and B, the separator and the select become the head, the
    // separator and the select, just as if no list had been written.
    const std::size_t end = text.find(ViewBodyStart, head.size());
    if (end == std::string::npos)
        return text;
    return head + text.substr(end);
}

// Blanks at either end never count as a difference. Objects that are not both views are compared
// by their whole trimmed text. If one side has no column list of its own, the list is taken out of
// both texts before they are compared.
bool ViewTextsDiffer(const TDbObj* master, const TDbObj* target) {
    const auto* mine = dynamic_cast<const TViwData*>(master);
    const auto* theirs = dynamic_cast<const TViwData*>(target);
    if (!mine || !theirs)
        return TrimText(master->GetCompareText()) != TrimText(target->GetCompareText());
    if (mine->Columns.empty() || mine->ColumnsImplied || theirs->Columns.empty() ||
        theirs->ColumnsImplied)
        return TrimText(mine->WithoutColumnList(mine->GetCompareText())) !=
               TrimText(theirs->WithoutColumnList(theirs->GetCompareText()));
    return TrimText(mine->GetCompareText()) != TrimText(theirs->GetCompareText());
}

std::string TViwData::DropStatement() const {
    return "DROP VIEW " + QuotedFullName();
}

void TViwData::CreateInTarget() {
    // Views can use each other in a circle. The guard on Creating makes a nested call for the same
    // view return instead of recursing without end.
    TRecursionGuard guard(Creating);
    if (!guard || Exists())
        return;
    CreateDependencies();
    if (Exists())  // a dependency created it on the way
        return;
    TStatementSink* exec = GetExecutor();
    // DB2 resolves unqualified names in the select by the current schema. The last schema set is
    // kept in Objs, so several views of one schema in a row write the SET statement only once.
    if (GetDatabaseType() == TDatabaseType::dbDB2 && Objs && !GetSchemaName().empty() &&
        GetSchemaName() != Objs->CurrentSchema) {
        Objs->CurrentSchema = GetSchemaName();
        if (exec)
            exec->AddStatement("SET CURRENT SCHEMA = " + QuoteName(GetSchemaName()),
                               TStatType::stStatement, {}, TDbObject::dboSchema,
                               TDbOperation::odbSet);
    }
    if (exec) {
        exec->SetCurrentSchema(GetSchemaName());
        exec->AddComment(CommentText("Create view: " + ObjName + " (ViwData.CreateDependDef)"));
        exec->AddStatement(CreateStatement(), TStatType::stStatement, ObjName, TDbObject::dboView,
                           TDbOperation::odbCreate);
    }
    // Set before the triggers and AfterCreate, so that a call coming back to this view from there
    // finds it existing.
    SetExists(true);
    // Every creation writes the descriptions, also one made as another
    // object's dependency.
    if (GetCompareSet().Contains(TCmpObjType::coDescription)) {
        if (!GetDescription().empty())
            AddDescriptionOf(this);
        for (const auto& column : Columns)
            if (!column->GetDescription().empty())
                AddDescriptionOf(column.get());
    }
    // The triggers of the master go in with empty bodies, because their real bodies may use
    // objects that do not exist yet. BodyEmptied records that the body is still owed, and the
    // counterpart's text is set to what the target now holds.
    for (TTrgData* trigger : TriggersOfView(Objs ? Objs->MasterObjs() : nullptr, this)) {
        if (trigger->Exists())
            continue;
        const std::string empty = trigger->EmptyBodyCreateSQL();
        if (exec)
            exec->AddStatement(empty, TStatType::stTrigger, trigger->ObjName, TDbObject::dboTrigger,
                               TDbOperation::odbEmptyCreate);
        trigger->SetBodyEmptied(true);
        trigger->SetExists(true);
        if (trigger->Counterpart)
            trigger->Counterpart->SetCompareText(empty);
    }
    AfterCreate();
}

// Works in two steps: a missing view is created first, then the master and target views of that
// name are compared and replaced if they differ. A name found on only one side ends the work after
// the first step.
void CreateUsedView(TDbObj& user, TDbObj& view, const std::string& userKind) {
    TStatementSink* exec = user.GetExecutor();
    TObjs* master = user.Objs ? user.Objs->MasterObjs() : nullptr;
    TObjs* target = user.Objs ? user.Objs->TargetObjs() : nullptr;
    const std::string what = view.ObjName + " for " + userKind + ": " + user.ObjName;
    if (!view.Exists()) {
        if (exec)
            exec->AddComment(user.CommentText("Create view: " + what));
        view.CreateInTarget();
    }
    TDbObj* mine = master ? master->FindView(view.ObjName) : nullptr;
    TDbObj* theirs = target ? target->FindView(view.ObjName) : nullptr;
    if (!mine || !theirs || !ViewTextsDiffer(mine, theirs))
        return;
    if (exec) {
        exec->AddComment(user.CommentText("Alter view (drop/create): " + what));
        exec->AddComment(user.CommentText("Alter view (drop): " + what));
    }
    theirs->DropFromTarget();
    if (exec)
        exec->AddComment(user.CommentText("Alter view (create): " + what));
    mine->CreateInTarget();
    // With equal texts, the next object that uses the same view does not drop and create it again.
    theirs->SetCompareText(mine->GetCompareText());
}

void TViwData::CreateDependencies() {
    TDbObj::CreateDependencies();
    TObjs* target = Objs ? Objs->TargetObjs() : nullptr;
    // Runs by index, so the loop stays valid if a call in its body appends to UseOf.
    for (std::size_t i = 0; i < UseOf.size(); ++i) {
        TDependObj& link = *UseOf[i];
        TDbObj* used = link.DependObj;
        if (!used || used == this)
            continue;
        switch (used->ObjType) {
            case TDbObject::dboView:
                CreateUsedView(*this, *used, "view");
                break;
            case TDbObject::dboTable: {
                if (link.FieldName.empty())
                    break;
                TDbObj* field = used->FindPart(link.FieldName);
                TDbObj* other = field && target
                                    ? target->FindTableField(used->ObjName, field->ObjName)
                                    : nullptr;
                // Adds a table column the view reads when the target lists it but it does not
                // exist yet. A column that uses other objects is left out here, since nothing in
                // this step creates those first.
                if (other && !other->Exists() && field->UseOf.empty()) {
                    field->CreateInTarget();
                    // Both sides are marked, so another view reading the same column does not add
                    // it a second time.
                    field->SetExists(true);
                    other->SetExists(true);
                }
                break;
            }
            case TDbObject::dboGenerator:
                used->CreateInTarget();
                break;
            default:
                break;
        }
    }
}

// A link is kept at both ends, in UseIn here and in UseOf of the user, so both Active flags are
// set. This is done for users that are views or domains; links of other kinds keep their state.
void TViwData::AfterCreate() {
    TDbObj::AfterCreate();
    for (auto& link : UseIn) {
        TDbObj* user = link->DependObj;
        if (!user || (user->ObjType != TDbObject::dboView && user->ObjType != TDbObject::dboDomain))
            continue;
        link->Active = true;
        for (auto& back : user->UseOf)
            if (back->DependObj == this)
                back->Active = true;
    }
}

void TViwData::DropDependents() {
    const bool ase = GetDatabaseType() == TDatabaseType::dbSybaseASE;
    for (std::size_t i = 0; i < UseIn.size(); ++i) {
        TDependObj& link = *UseIn[i];
        TDbObj* user = link.DependObj;
        // A view listed among its own users must not be handled as a dependent of itself; the
        // inactive link is skipped by the next test.
        if (user == this)
            link.Active = false;
        if (!link.Active || !user)
            continue;
        switch (user->ObjType) {
            case TDbObject::dboTrigger:
            case TDbObject::dboProcedure:
                // Sybase ASE drops the trigger or procedure. Elsewhere it stays in place with an
                // emptied body, which no longer refers to the view.
                if (ase)
                    user->DropFromTarget();
                else
                    user->EmptyBody(true);
                // Marks the user as dealt with, so another run over these links passes it by.
                link.Active = false;
                break;
            default:
                // Besides triggers and procedures, only constraints are dropped here. Links of
                // other kinds, such as views, are still active when the base method runs at the
                // end.
                if (IsConstraintKind(user->ObjType)) {
                    user->DropFromTarget();
                    link.Active = false;
                }
                break;
        }
    }
    for (TTrgData* trigger : TriggersOfView(Objs ? Objs->TargetObjs() : nullptr, this))
        if (trigger->Exists())
            trigger->DropFromTarget();
    TDbObj::DropDependents();
}

void TViwData::AfterDrop() {
    TDbObj::AfterDrop();
    // Dropping a view also removes the privileges granted on it, so the master's grants on this
    // name are marked missing.
    if (TObjs* master = Objs ? Objs->MasterObjs() : nullptr)
        master->MarkGrantsOnObjectMissing(ObjName);
}

}  // namespace dbc
