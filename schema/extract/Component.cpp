/*
 * Keeps mutual links between components, so that when one is destroyed the others hear of it. A
 * link is stored in the lists of both sides, and adding or removing it always changes both.
 * NotifyRemoval takes the links apart one by one.
 */
#include "schema/extract/Component.h"

#include <algorithm>

namespace dbc {

TComponent::~TComponent() {
    // Finds an empty list when a derived destructor has already called it.
    NotifyRemoval();
}

void TComponent::NotifyRemoval() {
    // Each listener is detached before it hears of us, so its handler may
    // drop its own links freely.
    while (!freeNotifies_.empty()) {
        // Read afresh each round, since a handler may shorten the list.
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        std::erase(other->freeNotifies_, this);
        other->Notification(this, TOperation::opRemove);
    }
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this)
        return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end())
        freeNotifies_.push_back(AComponent);
    if (std::find(AComponent->freeNotifies_.begin(), AComponent->freeNotifies_.end(), this) ==
        AComponent->freeNotifies_.end())
        AComponent->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent)
        return;
    std::erase(freeNotifies_, AComponent);
    std::erase(AComponent->freeNotifies_, this);
}

bool TComponent::HasFreeNotification(const TComponent* AComponent) const {
    return std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) != freeNotifies_.end();
}

void TComponent::Notification(TComponent* /*AComponent*/, TOperation /*Operation*/) {}

}  // namespace dbc
