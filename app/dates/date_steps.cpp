#include "app/dates/date_steps.h"

namespace app::date_steps {
namespace {

constexpr std::time_t oneDay{86400};
// A rolled-over day is walked back at most this many days (no month is longer).
constexpr int maxWalkBack{31};

// Walks back one day at a time until the date lies in `month` (a rolled-over day lands on that month's last
// day).
CalDate walkBackInto(CalDate date, int month) {
    for (int i = 0; i < maxWalkBack; ++i) {
        if (date.month == month) {
            break;
        }
        date = oneDayBack(date);
    }
    return date;
}

CalDate yearStep(const CalDate& date, int years) {
    CalDate t = normalise(date);
    t.year += years;
    t = normalise(t);
    // 29 February of a year without one rolls into March: go back to 28 February.
    if (t.day < date.day && date.month < t.month) {
        t = walkBackInto(t, date.month);
    }
    return t;
}

} // namespace

CalDate normalise(const CalDate& date) {
    return calDateFromTime(calDateToTime(date));
}

CalDate oneDayBack(const CalDate& date) {
    return calDateFromTime(calDateToTime(date) - oneDay);
}

CalDate dayPlus(const CalDate& date) {
    return calDateFromTime(calDateToTime(date) + oneDay);
}

CalDate dayMinus(const CalDate& date) {
    return calDateFromTime(calDateToTime(date) - oneDay);
}

CalDate monthPlus(const CalDate& date) {
    CalDate t = normalise(date);
    if (t.month == 12) {
        t.month = 1;
        t.year += 1;
    } else {
        t.month += 1;
    }
    t = normalise(t);
    // A day the next month lacks rolled into the month after it: back to the next month's last day.
    if (t.day < date.day && date.month + 1 < t.month) {
        t = walkBackInto(t, date.month + 1);
    }
    return t;
}

CalDate monthMinus(const CalDate& date) {
    CalDate t = normalise(date);
    if (t.month == 1) {
        t.month = 12;
        t.year -= 1;
    } else {
        t.month -= 1;
    }
    t = normalise(t);
    // A day the previous month lacks rolled forward into the month it started from: back to the previous
    // month's last day.
    if (t.day < date.day && t.month == date.month) {
        t = walkBackInto(t, date.month - 1);
    }
    return t;
}

CalDate yearPlus(const CalDate& date) {
    return yearStep(date, 1);
}

CalDate yearMinus(const CalDate& date) {
    return yearStep(date, -1);
}

CalDate clampToEarliest(const CalDate& date, const CalDate& earliest) {
    const CalDate normalised = normalise(date);
    if (calDateToTime(normalised) < calDateToTime(earliest)) {
        return earliest;
    }
    return normalised;
}

} // namespace app::date_steps
