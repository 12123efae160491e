#include "schema/compare/StructureMatching.h"

#include <vector>

#include "platform/shell/IniFile.h"
#include "schema/model/Objs.h"

namespace dbc {

namespace {

using K = TDbObj::TKindList;

void Pair(TDbObj* a, TDbObj* b) {
    a->SetCounterpart(b);
    b->SetCounterpart(a);
}

// Parts (fields, view columns) are searched from the start, under the case
// rule of the other container's table list.
void LinkParts(TDbObj* a, TDbObj* b, const TObjList& rule) {
    const std::vector<TDbObj*> partsB = b->Parts();
    for (TDbObj* part : a->Parts()) {
        const std::string key = part->KeyName();
        for (TDbObj* other : partsB)
            if (rule.CompareKeys(key, other->KeyName()) == 0) {
                Pair(part, other);
                break;
            }
    }
}

void LinkLists(TObjList& a, TObjList& b, K kind, const TObjList& rule) {
    for (std::size_t i = 0; i < a.Count(); ++i) {
        TDbObj* obj = a.Objects(i);
        const std::string key = obj->KeyName();
        TDbObj* found = nullptr;
        if (kind == K::Constraints) {
            for (std::size_t j = 0; j < b.Count() && !found; ++j)
                if (b.CompareKeys(key, b.Keys(j)) == 0)
                    found = b.Objects(j);
        } else {
            found = b.Find(key);
        }
        if (!found)
            continue;
        Pair(obj, found);
        if (kind == K::Tables || kind == K::Views)
            LinkParts(obj, found, rule);
    }
}

void LinkContainers(TObjs& a, TObjs& b) {
    for (K kind : MatchOrder())
        LinkLists(a.List(kind), b.List(kind), kind, b.Tables());
}

}  // namespace

const std::array<TDbObj::TKindList, 21>& MatchOrder() {
    static const std::array<K, 21> order = {
        K::Schemas,    K::Domains,      K::Tables,      K::Procedures,      K::Triggers,
        K::Generators, K::Exceptions,   K::UDFs,        K::Views,           K::Indices,
        K::Roles,      K::Grants,       K::Constraints, K::Packages,        K::Defaults,
        K::Rules,      K::Publications, K::Operators,   K::OperatorClasses, K::Conversions,
        K::Events,
    };
    return order;
}

void MatchContainers(TObjs& master, TObjs& target) {
    LinkContainers(master, target);
    LinkContainers(target, master);
}

void NormaliseViewEndings(TObjs& master, TObjs& target) {
    if (master.DatabaseType() != TDatabaseType::dbInterBase ||
        target.DatabaseType() != TDatabaseType::dbInterBase)
        return;
    static const std::string clause = "WITH CHECK OPTION";
    const std::size_t n = clause.size();
    for (TDbObj* view : master.Views().Items()) {
        TDbObj* other = view->Counterpart;
        if (!other || view->Source.size() < n || other->Source.size() < n)
            continue;
        const std::string mine = view->Source.substr(view->Source.size() - n);
        const std::string theirs = other->Source.substr(other->Source.size() - n);
        if (shell::UpperAscii(mine) == clause && shell::UpperAscii(theirs) == clause &&
            mine != theirs)
            other->Source.replace(other->Source.size() - n, n, mine);
    }
}

void MarkExistingObjects(TObjs& master, TObjs& target) {
    for (K kind : MatchOrder())
        for (TDbObj* obj : master.List(kind).Items())
            obj->SetExists(obj->Counterpart != nullptr);
    for (TDbObj* table : master.Tables().Items())
        for (TDbObj* field : table->Parts())
            field->SetExists(field->Counterpart != nullptr);
    for (K kind : MatchOrder())
        for (TDbObj* obj : target.List(kind).Items())
            obj->SetExists(true);
    for (TDbObj* table : target.Tables().Items())
        for (TDbObj* field : table->Parts())
            field->SetExists(true);
}

}  // namespace dbc
