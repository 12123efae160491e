/*
 * Supplies the current time through one replaceable function and formats times with the C
 * library's wide strftime. An empty function in the slot means the system clock.
 */
#include "platform/ui/Clock.h"

#include <cstddef>
#include <ctime>
#include <cwchar>
#include <iterator>
#include <utility>

namespace ui {

namespace {

ClockFunction& Slot() {
    static ClockFunction clock;
    return clock;
}

// `format` of strftime applied to `when` in the LC_TIME locale; the wide
// form keeps the locale's own words (AM/PM) whatever its character set.
QString LocaleText(const wchar_t* format, const QDateTime& when) {
    const QDate date = when.date();
    const QTime time = when.time();
    std::tm tm{};
    // std::tm counts years from 1900 and months and days of the year from zero: 14 December 2026
    // gives 126, 11 and 347.
    tm.tm_year = date.year() - 1900;
    tm.tm_mon = date.month() - 1;
    tm.tm_mday = date.day();
    // Qt numbers Monday 1 to Sunday 7, while std::tm has Sunday as 0, so the remainder turns 7
    // into 0.
    tm.tm_wday = date.dayOfWeek() % 7;
    tm.tm_yday = date.dayOfYear() - 1;
    tm.tm_hour = time.hour();
    tm.tm_min = time.minute();
    tm.tm_sec = time.second();
    tm.tm_isdst = -1;
    wchar_t text[128];
    const std::size_t length = std::wcsftime(text, std::size(text), format, &tm);
    return QString::fromWCharArray(text, static_cast<qsizetype>(length));
}

}  // namespace

QDateTime Now() {
    const ClockFunction& clock = Slot();
    return clock ? clock() : QDateTime::currentDateTime();
}

ClockFunction SetClock(ClockFunction clock) {
    return std::exchange(Slot(), std::move(clock));
}

QString TimeOfDayText(const QDateTime& when) {
    return LocaleText(L"%X", when);
}

QString TimeOfDayText() {
    return TimeOfDayText(Now());
}

QString ShortDateText(const QDateTime& when) {
    return LocaleText(L"%x", when);
}

}  // namespace ui
