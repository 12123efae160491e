#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "schema/model/DbObj.h"

namespace dbc {

// One kind list of a container: the objects it owns, sorted by key and
// searched by bisection. The order is the order in which the passes and the
// whole-structure script take the objects, so it is behaviour:
// - case-sensitive lists sort by byte order (unsigned bytes);
// - case-insensitive lists sort by the keys with ASCII letters folded to
//   lower case, bytes above 127 unchanged; equal folded keys keep the order
//   in which they were listed.
// A key equal to a listed one (under the list's rule) is not listed again: of
// two equal keys the first stays.
// Adding appends and finding goes through a hash of the keys; the order is
// made when it is first asked for, so that filling a list grows linearly.
class TObjList {
  public:
    struct TEntry {
        std::string Key;
        std::unique_ptr<TDbObj> Obj;
    };

    bool CaseSensitive() const { return caseSensitive_; }
    // Changes the rule and sorts again; objects whose keys became equal under
    // the new rule all stay listed.
    void SetCaseSensitive(bool value);

    // Takes the object when its key is not listed yet; otherwise leaves it
    // with the caller and answers false.
    bool Add(const std::string& key, std::unique_ptr<TDbObj>& obj);
    // The object listed under the key; under the case-insensitive rule an
    // exact match is preferred among equal keys. nullptr when absent.
    TDbObj* Find(const std::string& key) const;
    int IndexOf(const std::string& key) const;

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    TDbObj* Objects(std::size_t i) const {
        EnsureSorted();
        return entries_[i]->Obj.get();
    }
    const std::string& Keys(std::size_t i) const {
        EnsureSorted();
        return entries_[i]->Key;
    }
    // Every object in list order (a copy: the walk may add to other lists).
    std::vector<TDbObj*> Items() const;

    // Unlists the object and hands it back (nullptr when it is not listed).
    std::unique_ptr<TDbObj> Take(const TDbObj* obj);
    // Lists one object under a new key; its place follows the key.
    void Rekey(const TDbObj* obj, const std::string& key);
    // Frees every object; the rule stays.
    void Clear();
    // Recomputes every key and sorts again.
    void Rekey(const std::function<std::string(const TDbObj&)>& keyOf);

    // Orders two keys under the list's rule (negative, zero, positive).
    int CompareKeys(const std::string& a, const std::string& b) const;

  private:
    // Sorts what was appended since the last sort into the sorted part.
    void EnsureSorted() const;
    void Sort();
    void Reindex();
    // Where obj is listed; Count() when it is not.
    std::size_t PositionOf(const TDbObj* obj) const;
    // Unlists the entry at `at` from the order and the indices, handing each
    // of its keys to the next entry listed under it. Taking one object costs
    // no more than the list's length, so a script that drops many objects
    // parses in linear time per statement.
    std::unique_ptr<TEntry> Unlist(std::size_t at);
    std::size_t LowerBound(const std::string& key) const;
    // The key folded as the case-insensitive rule compares it.
    std::string RuleKey(const std::string& key) const;

    bool caseSensitive_ = true;
    // Entries stay where they were made, so the indices can point into them.
    mutable std::vector<std::unique_ptr<TEntry>> entries_;
    mutable std::size_t sorted_ = 0;
    // The first entry of each key exactly, and of each key under the rule.
    std::unordered_map<std::string_view, const TEntry*> exact_;
    std::unordered_map<std::string, const TEntry*> ruled_;
    // Two entries share a key (possible only after a change of rule or key).
    bool equalKeys_ = false;
};

}  // namespace dbc
