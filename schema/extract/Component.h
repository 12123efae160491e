#pragma once

#include <functional>
#include <string>
#include <vector>

#include "schema/model/Object.h"

namespace dbc {

enum class TOperation { opInsert, opRemove };

// Notify events of the components: the sender only.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// What the extractors and the comparer share as components: a name for their
// error texts and free notifications. A component that asked to be told
// (FreeNotification) hears Notification(opRemove) when the other one goes
// away, so it never keeps a dangling reference. The structures and executors
// of the lower floors are no components: whoever frees one while a component
// still refers to it calls that component's Notification first.
class TComponent {
  public:
    TComponent() = default;
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string Name;
    int Tag = 0;

    // Both sides are told of the other's destruction; asking twice is once.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Whether AComponent is still told of this one's destruction.
    bool HasFreeNotification(const TComponent* AComponent) const;

  protected:
    // Tells the listeners now; a derived destructor calls it first, while
    // the whole object is still there to be compared with.
    void NotifyRemoval();

  private:
    std::vector<TComponent*> freeNotifies_;
};

}  // namespace dbc
