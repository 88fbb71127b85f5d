/*
 * Swaps the process-wide TZ variable for the object's lifetime and turns local calendar fields
 * into a time_t under whichever zone is then in force.
 */
#include "tests/support/time_zone.h"

#include <cstdlib>

namespace test {

FixedTimeZone::FixedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) {
        saved_ = old;
        hadZone_ = true;
    }
    setenv("TZ", zone, 1);
    tzset();
}

FixedTimeZone::~FixedTimeZone() {
    if (hadZone_) {
        setenv("TZ", saved_.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

std::time_t localMoment(int year, int month, int day, int hour, int minute) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // A negative value lets mktime work out daylight saving from the zone.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

} // namespace test
