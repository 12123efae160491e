// Column references of bodies resolved through the select contexts, and the
// links to the routines a body calls.
#include <algorithm>

#include "platform/text/AsciiCase.h"
#include "schema/model/Objs.h"
#include "schema/parse/IbExParser.h"
#include "schema/parse/ParserChars.h"

namespace dbc {

// Grows pending_ together with SelectContexts, so the same index means the same SELECT in both.
// The returned reference stays good while further contexts are pushed, because the stack holds
// pointers, and ends with the matching PopContext.
TSelectContext& TIbExParser::PushContext(bool RelationsKnown) {
    SelectContexts.push_back(std::make_unique<TSelectContext>());
    pending_.emplace_back();
    SelectContexts.back()->RelationsKnown = RelationsKnown;
    return *SelectContexts.back();
}

// References still waiting in the popped context are dropped without a link.
void TIbExParser::PopContext() {
    if (SelectContexts.empty())
        return;
    SelectContexts.pop_back();
    if (pending_.size() > SelectContexts.size())
        pending_.resize(SelectContexts.size());
}

// The FROM list of the innermost SELECT is read: the references that waited
// for it are resolved now. After an error in the same body no column is
// linked any more (relations still are).
void TIbExParser::RelationsRead() {
    if (SelectContexts.empty())
        return;
    pending_.resize(SelectContexts.size());
    // Moved out before resolving, because ResolveColumn can queue a reference again for an outer
    // SELECT and so changes pending_ during the loop.
    std::vector<TPendingColumn> waiting = std::move(pending_.back());
    pending_.back().clear();
    // After an error RelationsKnown stays false, so later references to this context are queued
    // too and vanish with it.
    if (ErrorInThisBody())
        return;
    // Must be set before the loop, or ResolveColumn would put every reference straight back in the
    // queue.
    SelectContexts.back()->RelationsKnown = true;
    for (const TPendingColumn& ref : waiting)
        ResolveColumn(ref.Obj, ref.Qualifier, ref.Column, ref.Line, ref.Column_);
}

bool TIbExParser::ErrorInThisBody() {
    // Looks only at messages added since bodyMessageMark_: with a mark of 3 and 5 messages, items
    // 3 and 4. The minimum covers a list that has become shorter than the mark.
    const std::size_t count = Messages.Count();
    for (std::size_t i = std::min(bodyMessageMark_, count); i < count; ++i)
        if (Messages.Items(i).Kind == TMsgManager::KindError)
            return true;
    return false;
}

// Both lists grow together, with an empty alias where none was written; ResolveQualifier uses an
// index into Aliases to read Tables.
void TIbExParser::AddRelation(const std::string& Name, const std::string& Alias) {
    if (SelectContexts.empty())
        return;
    SelectContexts.back()->Tables.push_back(Name);
    SelectContexts.back()->Aliases.push_back(Alias);
}

TDbObj* TIbExParser::FindRelation(const std::string& Name) {
    if (!Objs || Name.empty())
        return nullptr;
    if (TDbObj* table = Objs->FindTable(Name))
        return table;
    if (TDbObj* view = Objs->FindView(Name))
        return view;
    return Objs->FindProcedure(Name);
}

// Leaves procedures out, unlike FindRelation, for places that need a table or view, such as the
// target of an UPDATE.
TDbObj* TIbExParser::TableOf(const std::string& Name) {
    if (!Objs || Name.empty())
        return nullptr;
    if (TDbObj* table = Objs->FindTable(Name))
        return table;
    return Objs->FindView(Name);
}

TDbObj* TIbExParser::FindMember(TDbObj* Relation, const std::string& Name) {
    // Relation must not be null, as Parts() is called on it.
    TMemberIndex& index = members_[Relation];
    // Parts() builds a list: it is read once per relation and body.
    if (index.Count == 0) {
        const std::vector<TDbObj*> parts = Relation->Parts();
        // The extra one tells a relation without parts, stored as 1, from one not read yet, which
        // is 0.
        index.Count = parts.size() + 1;
        index.Members.clear();
        for (TDbObj* part : parts)
            index.Members.emplace(text::UpperAscii(part->ObjName), part);
    }
    const auto found = index.Members.find(text::UpperAscii(Name));
    return found == index.Members.end() ? nullptr : found->second;
}

std::string TIbExParser::ResolveQualifier(std::size_t Depth, const std::string& Qualifier,
                                          bool& Pending) {
    Pending = false;
    // Counts down to 0 without the unsigned index wrapping: a Depth of 2 visits 2, 1, 0. An unread
    // context stops the search, since its FROM list may still define the qualifier. An empty
    // result thus means "ask again later" with Pending set and "unknown" without it.
    for (std::size_t d = Depth + 1; d-- > 0;) {
        const TSelectContext& ctx = *SelectContexts[d];
        if (!ctx.RelationsKnown) {
            Pending = true;
            return {};
        }
        for (std::size_t i = 0; i < ctx.Aliases.size(); ++i)
            if (!ctx.Aliases[i].empty() && SameTextAscii(ctx.Aliases[i], Qualifier))
                return ctx.Tables[i];
        for (const std::string& table : ctx.Tables)
            if (SameTextAscii(table, Qualifier))
                return table;
    }
    return {};
}

// Lends the position of the reference to Line and Column for the one call, since a queued
// reference is linked when the tokenizer is already further on, and then puts the current position
// back.
void TIbExParser::AddDependencyAt(TDbObj* Obj, TDbObj* Other, const std::string& FieldName,
                                  int aLine, int aColumn) {
    const int line = Line;
    const int column = Column;
    Line = aLine;
    Column = aColumn;
    AddDependency(Obj, Other, FieldName);
    Line = line;
    Column = column;
}

void TIbExParser::LinkColumn(TDbObj* Obj, const std::string& Qualifier, const std::string& Column) {
    if (!Objs)
        return;
    const TSelectContext* ctx = SelectContexts.empty() ? nullptr : SelectContexts.back().get();
    if (!ctx || (ctx->RelationsKnown && ctx->Tables.empty())) {
        if (!IsLocal(Column))
            LinkDepend(Obj, Column, TEnumSet<TDbObject>{TDbObject::dboGenerator});
        return;
    }
    // The parameter Column hides the member, so the position needs this->.
    ResolveColumn(Obj, Qualifier, Column, Line, this->Column);
}

void TIbExParser::ResolveColumn(TDbObj* Obj, const std::string& Qualifier,
                                const std::string& Column, int aLine, int aColumn) {
    if (SelectContexts.empty() || Column.empty())
        return;
    const std::size_t depth = SelectContexts.size() - 1;
    pending_.resize(SelectContexts.size());
    auto wait = [&](std::size_t d) {
        pending_[d].push_back({Obj, Qualifier, Column, aLine, aColumn});
    };
    // Waits for the nearest SELECT (outwards from d) whose FROM list is not
    // read yet; answers false when every context is known.
    auto waitOutwards = [&](std::size_t d) {
        for (std::size_t c = d + 1; c-- > 0;)
            if (!SelectContexts[c]->RelationsKnown) {
                wait(c);
                return true;
            }
        return false;
    };
    // An outer relation must not be tried yet, because the unread FROM list may have a column of
    // that name that hides it.
    if (!SelectContexts[depth]->RelationsKnown) {
        wait(depth);
        return;
    }
    if (!Qualifier.empty()) {
        bool pending = false;
        const std::string relation = ResolveQualifier(depth, Qualifier, pending);
        if (pending) {
            waitOutwards(depth);
            return;
        }
        // A qualifier that no context knows links nothing.
        if (!relation.empty())
            AddDependencyAt(Obj, FindRelation(relation), Column == "*" ? std::string() : Column,
                            aLine, aColumn);
        return;
    }
    if (Column == "*") {
        for (const std::string& table : SelectContexts[depth]->Tables)
            AddDependencyAt(Obj, FindRelation(table), {}, aLine, aColumn);
        return;
    }
    // In SELECT (SELECT MAX(B) FROM T2 WHERE T2.ID = A) FROM T1, with no A in T2, the name A moves
    // from depth 1 to depth 0 and waits there. RelationsRead resolves it once FROM T1 has been
    // read.
    for (std::size_t d = depth + 1; d-- > 0;) {
        const TSelectContext& ctx = *SelectContexts[d];
        if (!ctx.RelationsKnown) {
            wait(d);
            return;
        }
        for (const std::string& table : ctx.Tables)
            if (TDbObj* relation = FindRelation(table); relation && FindMember(relation, Column)) {
                AddDependencyAt(Obj, relation, Column, aLine, aColumn);
                return;
            }
    }
}

void TIbExParser::LinkRoutineCall(const std::string& Package, const std::string& Name) {
    if (!Objs || !CurrentObject)
        return;
    // A qualified call is linked to the package as a whole, not to the member.
    if (!Package.empty()) {
        AddDependency(CurrentObject, Objs->FindPackage(Package), {});
        return;
    }
    if (!IsLocal(Name))
        LinkDepend(CurrentObject, Name, TEnumSet<TDbObject>{TDbObject::dboProcedure});
}

// A call name(arguments) in an expression: an external function, else (from
// Firebird 3 on) a stored function; a sub-function of the body links nothing.
void TIbExParser::LinkFunctionCall(const std::string& Name) {
    if (!Objs || !CurrentObject || IsLocal(Name))
        return;
    TDbObj* function = Objs->FindUdf(Name);
    if (!function && IsFirebird30())
        function = Objs->FindProcedure(Name);
    // A function that calls itself gets no link to itself.
    if (!function || function == CurrentObject)
        return;
    AddDependency(CurrentObject, function, {});
    // The table of a computed field needs the function too, so it is linked as well, with the
    // field's name. If the owner object is absent or no table, the table is looked up by name.
    if (CurrentObject->IsComputedField()) {
        TDbObj* table = CurrentObject->OwnerObj();
        if (!table || table->ObjType != TDbObject::dboTable)
            table = Objs->FindTable(CurrentObject->OwnerTableName());
        AddDependency(table, function, CurrentObject->ObjName);
    }
}

}  // namespace dbc
