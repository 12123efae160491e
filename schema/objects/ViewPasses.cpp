// The view passes of the comparer.
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CompareContext.h"
#include "schema/objects/ViwData.h"

namespace dbc {

namespace {

// Copies the pointers into a vector of its own, so a pass that creates or drops views while it
// loops does not depend on the list staying unchanged. A null list gives an empty result, and
// entries that are no TViwData are left out.
std::vector<TViwData*> ViewsOf(TObjs* objs) {
    std::vector<TViwData*> out;
    if (!objs)
        return out;
    for (TDbObj* obj : objs->Views().Items())
        if (auto* view = dynamic_cast<TViwData*>(obj))
            out.push_back(view);
    return out;
}

}  // namespace

void DropViews(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    bool any = false;
    for (TViwData* view : ViewsOf(comparer.TargetObjs())) {
        // A view with a counterpart is left to AlterViews. One that no longer exists was already
        // dropped, for example as a dependent of another object.
        if (view->Counterpart || !view->Exists())
            continue;
        // The header is written with the first view that needs work, so a pass with nothing to do
        // writes nothing, not even the closing line break.
        if (!any)
            exec->AddComment(view->CommentText("Drop View..."));
        any = true;
        view->DropFromTarget();
        view->SetCompareText({});
    }
    if (any)
        exec->AddComment(CRLF);
}

// The comparer runs this twice: the second run creates the views that other
// passes dropped in between. A view that exists is left alone, so the second
// run writes no header and no descriptions again for the views of the first.
void CreateViews(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    bool any = false;
    for (TViwData* view : ViewsOf(comparer.MasterObjs())) {
        if (view->Exists())
            continue;
        if (!any)
            exec->AddComment(view->CommentText("Create Views..."));
        any = true;
        view->CreateInTarget();
        // Clears the mark on both sides; with it still set, AlterViews would drop and create the
        // new view once more.
        view->SetRecreate(false);
        // The counterpart takes over the master's text, so AlterViews finds no difference between
        // the two.
        if (view->Counterpart)
            view->Counterpart->SetCompareText(view->GetCompareText());
    }
    if (any)
        exec->AddComment(CRLF);
}

void AlterViews(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    const bool descriptions = comparer.CompareObjects().Contains(TCmpObjType::coDescription);
    bool any = false;
    for (TViwData* view : ViewsOf(comparer.MasterObjs())) {
        auto* old = dynamic_cast<TViwData*>(view->Counterpart);
        if (!old)
            continue;
        // With equal texts and no mark the view itself stays, and at most its descriptions are
        // written. A view that is created again needs no such step, because CreateInTarget writes
        // them.
        if (!ViewTextsDiffer(view, old) && !view->Recreate) {
            if (!descriptions)
                continue;
            if (view->GetDescription() != old->GetDescription()) {
                exec->AddDescription(view);
                exec->AddComment(CRLF);
            }
            for (const auto& column : view->Columns) {
                const TDbObj* other = column->Counterpart;
                if (other && other->GetDescription() != column->GetDescription())
                    exec->AddDescription(column.get());
            }
            continue;
        }
        if (!any)
            exec->AddComment(view->CommentText("Alter View (Drop, Create)..."));
        any = true;
        const std::string mark = view->Recreate ? " (recreate)" : "";
        exec->AddComment(view->CommentText("Drop altered view: " + old->ObjName + mark));
        old->DropFromTarget();
        old->SetCompareText({});
        // CreateInTarget returns at once for a view that exists, so the flag has to be cleared
        // before the call.
        view->SetExists(false);
        exec->AddComment(view->CommentText("Create altered view: " + old->ObjName + mark));
        view->CreateInTarget();
        // The text was emptied after the drop. Once filled again, a later view that uses this one
        // sees equal texts in CreateUsedView and does not drop it a second time.
        old->SetCompareText(view->GetCompareText());
        view->SetRecreate(false);
    }
}

void RegisterViewPasses(TPassRegistry& registry) {
    registry.Add("DropViews", [](TCompareContext& comparer, int) { DropViews(comparer); });
    registry.Add("CreateViews", [](TCompareContext& comparer, int) { CreateViews(comparer); });
    registry.Add("AlterViews", [](TCompareContext& comparer, int) { AlterViews(comparer); });
}

}  // namespace dbc
