/*
 * Sorts a list of objects by what they use, so that a script creates the used ones first. It walks
 * the UseOf links depth first, marks each object as listed, being placed or placed, and emits an
 * object once its last link has been looked at. Links that lead outside the list have no effect on
 * the order.
 */
#include "schema/model/ScriptOrder.h"

#include <unordered_map>

#include "schema/model/DependObj.h"

namespace dbc {

// Goes up one level of ownership only. A null link, or one without an object, gives null, which
// UsedFirst finds in no mark and skips.
TDbObj* UsedObject(const TDependObj* link) {
    TDbObj* used = link ? link->DependObj : nullptr;
    if (used)
        if (TDbObj* owner = used->OwnerObj())
            return owner;
    return used;
}

std::vector<TDbObj*> UsedFirst(const std::vector<TDbObj*>& items,
                               std::unordered_set<TDbObj*>* cycleBreaks) {
    enum class TMark { Listed, Placing, Placed };
    std::unordered_map<TDbObj*, TMark> marks;
    // An object listed twice gets one mark, so it is also emitted once.
    for (TDbObj* item : items)
        marks.emplace(item, TMark::Listed);
    std::vector<TDbObj*> ordered;
    ordered.reserve(items.size());
    // Depth first over the uses, with an explicit stack: a long chain of
    // views must not exhaust the call stack.
    struct TFrame {
        TDbObj* Obj;
        std::size_t Next;
    };
    std::vector<TFrame> stack;
    for (TDbObj* root : items) {
        if (marks[root] != TMark::Listed)
            continue;
        marks[root] = TMark::Placing;
        stack.push_back({root, 0});
        while (!stack.empty()) {
            TFrame& frame = stack.back();
            if (frame.Next == frame.Obj->UseOf.size()) {
                marks[frame.Obj] = TMark::Placed;
                ordered.push_back(frame.Obj);
                stack.pop_back();
                continue;
            }
            // Next moves on before the used object is pushed, so the frame resumes at its
            // following link. With A using B and the list A, B, the stack holds A then B, and the
            // result is B, A.
            TDbObj* used = UsedObject(frame.Obj->UseOf[frame.Next++].get());
            const auto found = marks.find(used);
            if (found == marks.end())
                continue;
            if (found->second == TMark::Placing) {
                if (cycleBreaks)
                    cycleBreaks->insert(used);
            } else if (found->second == TMark::Listed) {
                found->second = TMark::Placing;
                // The push may move the frames in memory, so `frame` must not be used after it.
                stack.push_back({used, 0});
            }
        }
    }
    return ordered;
}

}  // namespace dbc
