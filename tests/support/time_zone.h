#pragma once

#include <ctime>
#include <string>

namespace test {

// Runs a test in a fixed time zone, restoring the process's own afterwards.
class FixedTimeZone {
public:
    explicit FixedTimeZone(const char* zone);
    ~FixedTimeZone();
    FixedTimeZone(const FixedTimeZone&) = delete;
    FixedTimeZone& operator=(const FixedTimeZone&) = delete;

private:
    std::string saved_;
    bool hadZone_{false};
};

// The moment of a local date and time in the zone in force.
std::time_t localMoment(int year, int month, int day, int hour = 12, int minute = 0);

} // namespace test
