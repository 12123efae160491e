#pragma once

#include <functional>
#include <map>
#include <utility>

namespace dbc {

// Tells the objects that keep a pointer to its owner that the owner is going
// away, so that they forget it. Each observer registers under its own
// address and removes itself when it goes first.
class TFreeNotifier {
  public:
    TFreeNotifier() = default;
    ~TFreeNotifier() { Notify(); }
    TFreeNotifier(const TFreeNotifier&) = delete;
    TFreeNotifier& operator=(const TFreeNotifier&) = delete;

    void FreeNotification(const void* observer, std::function<void()> forget) {
        observers_[observer] = std::move(forget);
    }
    void RemoveFreeNotification(const void* observer) { observers_.erase(observer); }
    // Whether `observer` is still to be told; an observer gone first is not.
    bool Observes(const void* observer) const { return observers_.contains(observer); }

    // Called by the owner's destructor while the owner is still whole.
    void Notify() {
        auto observers = std::exchange(observers_, {});
        for (auto& [observer, forget] : observers)
            forget();
    }

  private:
    std::map<const void*, std::function<void()>> observers_;
};

}  // namespace dbc
