/*
 * Keeps owned objects in key order while answering lookups from two hash indices. Add appends and
 * updates the indices at once; the order is restored by EnsureSorted only when a position or the
 * sequence is asked for. The members entries_, sorted_, exact_ and ruled_ have to agree: the first
 * sorted_ entries are in order, and each index points at one entry per key. Changing the rule or
 * all keys therefore goes through Sort, which orders the list and then rebuilds the indices.
 */
#include "schema/model/ObjList.h"

#include <algorithm>

namespace dbc {

namespace {

unsigned char FoldAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// The bytes are compared unsigned after folding, and a key that is the start of the other sorts
// first: "ab" equals "AB" and comes before "ABC".
int CompareFolded(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = FoldAscii(static_cast<unsigned char>(a[i]));
        const unsigned char y = FoldAscii(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

int TObjList::CompareKeys(const std::string& a, const std::string& b) const {
    if (!caseSensitive_)
        return CompareFolded(a, b);
    const int c = a.compare(b);  // char_traits<char> compares unsigned bytes
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string TObjList::RuleKey(const std::string& key) const {
    std::string folded = key;
    for (char& c : folded)
        c = static_cast<char>(FoldAscii(static_cast<unsigned char>(c)));
    return folded;
}

// The early return spares a sort and a rebuild of the indices when the rule does not change.
void TObjList::SetCaseSensitive(bool value) {
    if (caseSensitive_ == value)
        return;
    caseSensitive_ = value;
    Sort();
}

void TObjList::EnsureSorted() const {
    if (sorted_ == entries_.size())
        return;
    auto less = [this](const std::unique_ptr<TEntry>& a, const std::unique_ptr<TEntry>& b) {
        return CompareKeys(a->Key, b->Key) < 0;
    };
    // Only the appended tail is sorted, then merged with the part already in order. With sorted_
    // at 0 the tail is the whole list.
    const auto middle = entries_.begin() + static_cast<std::ptrdiff_t>(sorted_);
    std::stable_sort(middle, entries_.end(), less);
    // Stable: of equal keys the one listed first stays first.
    std::inplace_merge(entries_.begin(), middle, entries_.end(), less);
    sorted_ = entries_.size();
}

void TObjList::Sort() {
    // Forgetting the sorted part forces a full sort, since the old order may not hold under the
    // new rule or keys. Reindex has to follow, because it takes the first entry of each key in
    // list order.
    sorted_ = 0;
    EnsureSorted();
    Reindex();
}

// The first entry in list order wins for each key.
void TObjList::Reindex() {
    exact_.clear();
    ruled_.clear();
    for (const auto& e : entries_) {
        exact_.emplace(e->Key, e.get());
        if (!caseSensitive_)
            ruled_.emplace(RuleKey(e->Key), e.get());
    }
    // An index smaller than the list means that entries share a key. "AB" and "ab" under the
    // case-insensitive rule give two exact keys but one ruled key, so the flag is set.
    equalKeys_ =
        exact_.size() != entries_.size() || (!caseSensitive_ && ruled_.size() != entries_.size());
}

void TObjList::Clear() {
    exact_.clear();
    ruled_.clear();
    entries_.clear();
    sorted_ = 0;
    equalKeys_ = false;
}

// Gives the first position whose key is not less than the wanted one, or Count() when there is
// none. With A, C, E and the key D, C moves lo to 2, E moves hi to 2, and the answer is 2.
std::size_t TObjList::LowerBound(const std::string& key) const {
    EnsureSorted();
    std::size_t lo = 0, hi = entries_.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (CompareKeys(entries_[mid]->Key, key) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

bool TObjList::Add(const std::string& key, std::unique_ptr<TDbObj>& obj) {
    // A case-sensitive list needs no second index: its rule is the key.
    std::string rule = caseSensitive_ ? std::string() : RuleKey(key);
    if (caseSensitive_ ? exact_.count(key) != 0 : ruled_.count(rule) != 0)
        return false;
    // Appending after the last sorted key keeps the list sorted.
    const bool inOrder = sorted_ == entries_.size() &&
                         (entries_.empty() || CompareKeys(entries_.back()->Key, key) < 0);
    // After A and C, adding D extends the sorted part to three entries; adding B instead leaves it
    // at two, and the next EnsureSorted merges B in.
    entries_.push_back(std::make_unique<TEntry>(TEntry{key, std::move(obj)}));
    if (inOrder)
        sorted_ = entries_.size();
    const TEntry* e = entries_.back().get();
    // The index stores a view, so it has to be built on the entry's own Key, which lives as long
    // as the entry, and not on the caller's string.
    exact_.emplace(e->Key, e);
    if (!caseSensitive_)
        ruled_.emplace(std::move(rule), e);
    return true;
}

int TObjList::IndexOf(const std::string& key) const {
    std::size_t at = LowerBound(key);
    if (at >= entries_.size() || CompareKeys(entries_[at]->Key, key) != 0)
        return -1;
    // Among keys equal under the rule an exact match is preferred, else the first one is taken:
    // with "AB" and "ab" listed, "ab" gives 1 and "Ab" gives 0.
    for (std::size_t i = at; i < entries_.size() && CompareKeys(entries_[i]->Key, key) == 0; ++i)
        if (entries_[i]->Key == key)
            return static_cast<int>(i);
    return static_cast<int>(at);
}

// Works from the indices alone and never sorts, so lookups between additions do not cost a sort
// each.
TDbObj* TObjList::Find(const std::string& key) const {
    if (const auto it = exact_.find(key); it != exact_.end())
        return it->second->Obj.get();
    if (caseSensitive_)
        return nullptr;
    const auto it = ruled_.find(RuleKey(key));
    return it == ruled_.end() ? nullptr : it->second->Obj.get();
}

std::vector<TDbObj*> TObjList::Items() const {
    EnsureSorted();
    std::vector<TDbObj*> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_)
        out.push_back(e->Obj.get());
    return out;
}

// Searches by identity in the present order without sorting, so the position holds only until the
// list is sorted or changed.
std::size_t TObjList::PositionOf(const TDbObj* obj) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->Obj.get() == obj)
            return i;
    return entries_.size();
}

std::unique_ptr<TObjList::TEntry> TObjList::Unlist(std::size_t at) {
    std::unique_ptr<TEntry> gone = std::move(entries_[at]);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    // Removing an entry keeps the sorted part sorted.
    if (at < sorted_)
        --sorted_;
    // The index may point at another entry with the same key, which then has to stay. The view in
    // the index refers to gone->Key, still alive here.
    if (const auto it = exact_.find(gone->Key); it != exact_.end() && it->second == gone.get()) {
        exact_.erase(it);
        // Without equal keys no successor can exist, and the scan is skipped.
        if (equalKeys_)
            for (const auto& e : entries_)
                if (e->Key == gone->Key) {
                    exact_.emplace(e->Key, e.get());
                    break;
                }
    }
    if (!caseSensitive_) {
        std::string rule = RuleKey(gone->Key);
        if (const auto it = ruled_.find(rule); it != ruled_.end() && it->second == gone.get()) {
            ruled_.erase(it);
            if (equalKeys_)
                for (const auto& e : entries_)
                    if (CompareFolded(e->Key, gone->Key) == 0) {
                        ruled_.emplace(std::move(rule), e.get());
                        break;
                    }
        }
    }
    return gone;
}

std::unique_ptr<TDbObj> TObjList::Take(const TDbObj* obj) {
    const std::size_t at = PositionOf(obj);
    if (at == entries_.size())
        return nullptr;
    return std::move(Unlist(at)->Obj);
}

void TObjList::Rekey(const TDbObj* obj, const std::string& key) {
    const std::size_t at = PositionOf(obj);
    if (at == entries_.size())
        return;
    // Has to come before the key changes: Unlist finds the index entries by the old key.
    std::unique_ptr<TEntry> entry = Unlist(at);
    entry->Key = key;
    // Appended after the sorted part: the next sort merges it into place
    // behind any entry already listed under an equal key.
    const TEntry* e = entry.get();
    entries_.push_back(std::move(entry));
    // Unlike Add, this accepts a key that is already listed. The entry indexed first keeps its
    // place in the index, and the flag tells Unlist to look for a successor later.
    if (!exact_.emplace(e->Key, e).second)
        equalKeys_ = true;
    if (!caseSensitive_ && !ruled_.emplace(RuleKey(e->Key), e).second)
        equalKeys_ = true;
}

void TObjList::Rekey(const std::function<std::string(const TDbObj&)>& keyOf) {
    // Replacing the keys leaves exact_ with views of the old text until Reindex clears it, so
    // keyOf must not look anything up in this list.
    for (auto& e : entries_)
        e->Key = keyOf(*e->Obj);
    Sort();
}

}  // namespace dbc
