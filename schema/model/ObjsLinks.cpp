// Recording dependencies between the objects of one structure: one link in
// the user's UseOf and one in the used object's UseIn, always as a pair.
#include "schema/model/DependObj.h"
#include "schema/model/Objs.h"

namespace dbc {

// Narrows a reference to the most precise object before it is recorded, then leaves the recording
// to AddDependencyPair. A column found in a table or view becomes the used end itself, so the link
// names the column and not its table.
void TCustomObjs::LinkDependency(TDbObj* user, TDbObj* used, const std::string& fieldName, int line,
                                 int position) {
    if (!user || !used)
        return;
    std::string field = fieldName;
    if (!field.empty()) {
        TDbObj* part = nullptr;
        if ((used->ObjType == TDbObject::dboTable || used->ObjType == TDbObject::dboView) &&
            (part = used->FindPart(field))) {
            used = part;
            field.clear();
        } else if (user->ObjType == TDbObject::dboTable &&
                   (IsConstraintKind(used->ObjType) || used->ObjType == TDbObject::dboDomain)) {
            // A table that uses a domain or constraint through a column gets two links, one from
            // the table and one from the column. If the column is not found, the first link is the
            // only one, since AddDependencyPair records nothing for a field left over here.
            LinkDependency(user, used, {}, line, position);
            if ((part = user->FindPart(field))) {
                user = part;
                field.clear();
            }
        } else if (used->ObjType == TDbObject::dboProcedure) {
            field.clear();
        }
    }
    // Repeated references keep one link, with the line and position of the first.
    for (const auto& link : user->UseOf)
        if (link->DependObj == used && link->FieldName == field)
            return;
    AddDependencyPair(user, used, field, line, position);
}

void TCustomObjs::AddDependencyPair(TDbObj* user, TDbObj* used, const std::string& fieldName,
                                    int line, int position) {
    if (!user || !used)
        return;
    // A field name left here is either resolved to a part and sent back without a name, which ends
    // the recursion, or dropped.
    if (!fieldName.empty()) {
        if (used->ObjType == TDbObject::dboTable || used->ObjType == TDbObject::dboView)
            if (TDbObj* part = used->FindPart(fieldName))
                LinkDependency(user, part, {}, line, position);
        return;
    }
    auto makeLink = [&](TDbObj* to) {
        auto link = std::make_unique<TDependObj>();
        link->ObjType = to->ObjType;
        link->DependObj = to;
        link->SourceLine = line;
        link->SourcePosition = position;
        return link;
    };
    user->UseOf.push_back(makeLink(used));
    used->UseIn.push_back(makeLink(user));
}

}  // namespace dbc
