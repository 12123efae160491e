// A typed column's statements and its part in the create and drop recursion.
#include "schema/model/DependObj.h"
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/objects/FldData.h"
#include "schema/objects/TblData.h"

namespace dbc {

// Builds the ALTER TABLE texts that add and drop a column and handles the objects tied to it.
// CreateDependencies creates a missing domain and, for a computed column, the functions it uses;
// DropDependents empties or drops what uses the column. Both walk dependency links and clear
// Active on those they have dealt with, so a later walk skips them. Building the create text has a
// side effect on MSSQL, where default constraints written inline are marked as existing.
std::string TFldData::CreateStatement() {
    const std::string table = Owner ? QuoteName(Owner->NameInCounterpart()) : QuoteName(TableName);
    return "ALTER TABLE " + OwnerPrefix() + table + " ADD " + CreateSQL() +
           MSSQLDefaultConstraints();
}

std::string TFldData::DropStatement() const {
    // Empty means no special form applies, which includes an ASA column whose owner is not a
    // table; the general DROP below then serves.
    if (std::string text = OtherServerDropStatement(); !text.empty())
        return text;
    return "ALTER TABLE " + QuoteName(TableName) + " DROP " + QuoteName(ObjName);
}

void TFldData::AfterDrop() {
    TDbObj::AfterDrop();
    // The cast yields null for a missing owner and for one that is not a table, so neither is
    // marked.
    if (auto* table = dynamic_cast<TTblData*>(Owner))
        table->SetAltered(true);
}

void TFldData::CreateDependencies() {
    TDbObj::CreateDependencies();
    if (DataType == dtDomain && !DomainName.empty() && Objs)
        if (TObjs* master = Objs->MasterObjs())
            if (TDbObj* domain = master->FindDomain(DomainName); domain && !domain->Exists())
                domain->CreateInTarget();
    if (!IsComputed())
        return;
    // The size is read again on every pass, so links appended during a nested create are visited
    // too.
    for (std::size_t i = 0; i < UseOf.size(); ++i) {
        TDependObj& link = *UseOf[i];
        if (link.Active && link.DependObj && link.DependObj->ObjType == TDbObject::dboFunction) {
            link.DependObj->CreateInTarget();
            link.Active = false;
        }
    }
}

// A view reaches the columns of a table through a link to the table or to
// one of its fields.
static bool LinksToTable(const TDependObj& link, const std::string& table) {
    const TDbObj* used = link.DependObj;
    if (!used)
        return false;
    if (used->ObjType == TDbObject::dboTable)
        return used->ObjName == table;
    return used->ObjType == TDbObject::dboField && used->OwnerTableName() == table;
}

void TFldData::DropDependents() {
    TStatementSink* exec = GetExecutor();
    for (std::size_t i = 0; i < UseIn.size(); ++i) {
        TDependObj& link = *UseIn[i];
        TDbObj* user = link.DependObj;
        if (!link.Active || !user)
            continue;
        // A procedure stays in the target with its body emptied. If the body is empty already,
        // just the link is cleared.
        if (user->ObjType == TDbObject::dboProcedure) {
            if (user->Source != user->EmptyBodyText()) {
                if (exec)
                    exec->AddComment(CommentText("Empty " + user->ObjName + " for drop " +
                                                 TableName + "(" + ObjName + ")"));
                user->EmptyBody(true);
            }
            link.Active = false;
        } else if (user->IsComputedField()) {
            if (exec)
                exec->AddComment(CommentText("Drop " + user->OwnerTableName() + "(" +
                                             user->ObjName + ") for drop " + TableName + "(" +
                                             ObjName + ")"));
            user->DropFromTarget();
            link.Active = false;
        } else if (user->ObjType == TDbObject::dboIndex || IsConstraintKind(user->ObjType) ||
                   user->ObjType == TDbObject::dboPublication) {
            user->DropFromTarget();
            link.Active = false;
        }
    }
    // Views are matched by table, not by column: dropping column A also drops a view that reads
    // just column B of the same table.
    if (TObjs* target = Objs ? Objs->TargetObjs() : nullptr) {
        for (TDbObj* view : target->Views().Items()) {
            for (std::size_t i = 0; i < view->UseOf.size(); ++i) {
                TDependObj& link = *view->UseOf[i];
                if (link.Active && LinksToTable(link, TableName)) {
                    // Cleared before the drop, so the link is already inactive while the view's
                    // own drop runs.
                    link.Active = false;
                    view->DropFromTarget();
                    break;
                }
            }
        }
    }
    TDbObj::DropDependents();
}

}  // namespace dbc
