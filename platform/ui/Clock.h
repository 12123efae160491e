#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace ui {

// The time of day of log lines and of time-stamped file names. Tests replace
// the clock to get fixed texts.
using ClockFunction = std::function<QDateTime()>;

QDateTime Now();
// Installs `clock` (an empty function restores the system clock); returns the
// clock that was installed before.
ClockFunction SetClock(ClockFunction clock);

// The time of day in the long time format, "HH:mm:ss".
QString TimeOfDayText();

}  // namespace ui
