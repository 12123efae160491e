#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace ui {

// A timer component: fires OnTimer every Interval milliseconds while enabled.
// The program's timers are one-shot because each handler disables its timer
// first. The handler runs under the guard.
class TTimer : public QObject {
  public:
    TTimer(QObject* owner, const QString& name, int intervalMs = 1000, bool enabled = true);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    void SetInterval(int intervalMs);

    std::function<void()> OnTimer;

  private:
    void Update();
    void Fire();

    QTimer timer_;
    int interval_;
    bool enabled_;
};

}  // namespace ui
