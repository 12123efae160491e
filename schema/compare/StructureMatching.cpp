#include "schema/compare/StructureMatching.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/text/AsciiCase.h"
#include "schema/model/Objs.h"

namespace dbc {

namespace {

using K = TDbObj::TKindList;

void Pair(TDbObj* a, TDbObj* b) {
    a->SetCounterpart(b);
    b->SetCounterpart(a);
}

// The first entry in list order whose key equals `key` under the list's
// rule: what a scan from the start finds, found by halving, as the list is
// sorted and equal keys lie together.
TDbObj* FirstWithKey(const TObjList& list, const std::string& key) {
    std::size_t lo = 0, hi = list.Count();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (list.CompareKeys(list.Keys(mid), key) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < list.Count() && list.CompareKeys(list.Keys(lo), key) == 0 ? list.Objects(lo)
                                                                          : nullptr;
}

// Parts (fields, view columns) are matched to the first part of the other
// side with the same key, under the case rule of the other container's
// table list; an index sorted by key (stable, so the first stays first)
// keeps a wide table from costing the square of its width.
void LinkParts(TDbObj* a, TDbObj* b, const TObjList& rule) {
    std::vector<std::pair<std::string, TDbObj*>> index;
    for (TDbObj* part : b->Parts())
        index.emplace_back(part->KeyName(), part);
    auto less = [&rule](const auto& x, const auto& y) {
        return rule.CompareKeys(x.first, y.first) < 0;
    };
    std::stable_sort(index.begin(), index.end(), less);
    for (TDbObj* part : a->Parts()) {
        const std::pair<std::string, TDbObj*> probe{part->KeyName(), nullptr};
        auto it = std::lower_bound(index.begin(), index.end(), probe, less);
        if (it != index.end() && rule.CompareKeys(it->first, probe.first) == 0)
            Pair(part, it->second);
    }
}

void LinkLists(TObjList& a, TObjList& b, K kind, const TObjList& rule) {
    for (std::size_t i = 0; i < a.Count(); ++i) {
        TDbObj* obj = a.Objects(i);
        const std::string key = obj->KeyName();
        // Constraints take the first equal key; the other kinds prefer the
        // entry equal as written among keys equal under the rule.
        TDbObj* found = kind == K::Constraints ? FirstWithKey(b, key) : b.Find(key);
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
        if (text::UpperAscii(mine) == clause && text::UpperAscii(theirs) == clause &&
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
