/*
 * Wraps a QTimer that runs only while enabled with a positive interval; each tick runs OnTimer
 * under the guard.
 */
#include "platform/ui/Timer.h"

#include "platform/ui/Guard.h"

namespace ui {

TTimer::TTimer(QObject* owner, const QString& name, int intervalMs, bool enabled)
    : QObject(owner), interval_(intervalMs), enabled_(enabled) {
    setObjectName(name);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Fire(); });
    Update();
}

void TTimer::SetEnabled(bool enabled) {
    // Setting the same state again must not restart the interval already running.
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Update();
}

void TTimer::SetInterval(int intervalMs) {
    if (intervalMs == interval_)
        return;
    interval_ = intervalMs;
    Update();
}

void TTimer::Update() {
    // A change starts a full new interval from now; the time already waited is dropped.
    timer_.stop();
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
}

void TTimer::Fire() {
    if (auto handler = OnTimer)
        Guard(handler);
}

}  // namespace ui
