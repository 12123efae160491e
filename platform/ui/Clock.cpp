#include "platform/ui/Clock.h"

#include <utility>

namespace ui {

namespace {

ClockFunction& Slot() {
    static ClockFunction clock;
    return clock;
}

}  // namespace

QDateTime Now() {
    const ClockFunction& clock = Slot();
    return clock ? clock() : QDateTime::currentDateTime();
}

ClockFunction SetClock(ClockFunction clock) {
    return std::exchange(Slot(), std::move(clock));
}

QString TimeOfDayText() {
    return Now().time().toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace ui
