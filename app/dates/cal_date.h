#pragma once
#include <ctime>

namespace app {

// A broken-down local date and time (month 1-12, weekday 1 = Sunday ... 7 = Saturday).
struct CalDate {
    int year{1970};
    int month{1};
    int day{1};
    int hour{0};
    int minute{0};
    int second{0};
    int weekday{5};
};

// Conversions through the C library's local time (mktime normalises out-of-range fields).
CalDate calDateFromTime(std::time_t t);
std::time_t calDateToTime(const CalDate& d);
// The moment plus n x 86,400 seconds, in local time (time of day carried along).
CalDate addDays(const CalDate& d, int days);

} // namespace app
