/*
 * Registers with the application on construction and withdraws on destruction, so no dangling
 * pointer stays in its list.
 */
#include "platform/ui/ApplicationEvents.h"

#include "platform/ui/Application.h"

namespace ui {

TApplicationEvents::TApplicationEvents(QObject* owner, const QString& name) : QObject(owner) {
    setObjectName(name);
    Application().AddEvents(this);
}

TApplicationEvents::~TApplicationEvents() {
    Application().RemoveEvents(this);
}

}  // namespace ui
