/*
 * Converts between time_t and CalDate, shifting the C library's year, month and weekday bases;
 * addDays goes through both conversions, so its result is normalised.
 */
#include "app/dates/cal_date.h"

namespace app {

CalDate calDateFromTime(std::time_t t) {
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) {
        return {};
    }
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday + 1};
}

std::time_t calDateToTime(const CalDate& d) {
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    tm.tm_hour = d.hour;
    tm.tm_min = d.minute;
    tm.tm_sec = d.second;
    tm.tm_isdst = -1; // let the C library decide summer time for that local date
    return std::mktime(&tm);
}

CalDate addDays(const CalDate& d, int days) {
    // Widened before multiplying, so a large day count does not overflow int.
    return calDateFromTime(calDateToTime(d) + static_cast<std::time_t>(days) * 86400);
}

} // namespace app
