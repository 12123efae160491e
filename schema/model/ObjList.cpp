#include "schema/model/ObjList.h"

#include <algorithm>

namespace dbc {

namespace {

unsigned char FoldAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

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

void TObjList::SetCaseSensitive(bool value) {
    if (caseSensitive_ == value)
        return;
    caseSensitive_ = value;
    Sort();
}

void TObjList::Sort() {
    std::stable_sort(entries_.begin(), entries_.end(), [this](const TEntry& a, const TEntry& b) {
        return CompareKeys(a.Key, b.Key) < 0;
    });
}

std::size_t TObjList::LowerBound(const std::string& key) const {
    std::size_t lo = 0, hi = entries_.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (CompareKeys(entries_[mid].Key, key) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

bool TObjList::Add(const std::string& key, std::unique_ptr<TDbObj>& obj) {
    const std::size_t at = LowerBound(key);
    if (at < entries_.size() && CompareKeys(entries_[at].Key, key) == 0)
        return false;
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at),
                    TEntry{key, std::move(obj)});
    return true;
}

int TObjList::IndexOf(const std::string& key) const {
    std::size_t at = LowerBound(key);
    if (at >= entries_.size() || CompareKeys(entries_[at].Key, key) != 0)
        return -1;
    for (std::size_t i = at; i < entries_.size() && CompareKeys(entries_[i].Key, key) == 0; ++i)
        if (entries_[i].Key == key)
            return static_cast<int>(i);
    return static_cast<int>(at);
}

TDbObj* TObjList::Find(const std::string& key) const {
    const int i = IndexOf(key);
    return i < 0 ? nullptr : entries_[static_cast<std::size_t>(i)].Obj.get();
}

std::vector<TDbObj*> TObjList::Items() const {
    std::vector<TDbObj*> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_)
        out.push_back(e.Obj.get());
    return out;
}

std::unique_ptr<TDbObj> TObjList::Take(const TDbObj* obj) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->Obj.get() == obj) {
            std::unique_ptr<TDbObj> taken = std::move(it->Obj);
            entries_.erase(it);
            return taken;
        }
    return nullptr;
}

void TObjList::Rekey(const std::function<std::string(const TDbObj&)>& keyOf) {
    for (auto& e : entries_)
        e.Key = keyOf(*e.Obj);
    Sort();
}

}  // namespace dbc
