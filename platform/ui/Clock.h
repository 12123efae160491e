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

// The time of day of `when` in the system's long time format: the time
// representation of the LC_TIME locale, with seconds and without a zone
// ("19:05:12" in pt_BR, "07:05:12 PM" in en_US).
QString TimeOfDayText(const QDateTime& when);
// TimeOfDayText of the clock's now.
QString TimeOfDayText();
// The date of `when` in the system's short date format: the date
// representation of the LC_TIME locale ("14/12/2026" in pt_BR).
QString ShortDateText(const QDateTime& when);

}  // namespace ui
