/*
 * Converts calendar days between text, CivilDate and a running day count, and reads the clock.
 * Both parsers check the layout first, then pass their pieces through the same digit and range
 * checks, so they return only real days from 1900 to 9999. The formatting and counting functions
 * make no such check and expect a valid date. Today is taken in local time but time stamps in UTC,
 * so around midnight the two can name different days.
 */
#include "service/civil_date.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace svc {
namespace {

// The loop is needed because from_chars alone would accept a minus sign, as in "-5". Empty text
// passes the loop but is then refused by from_chars, as is a number too large for int.
std::optional<int> digits(std::string_view text) {
    int value{0};
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<CivilDate> makeDate(std::optional<int> year, std::optional<int> month, std::optional<int> day) {
    if (!year || !month || !day || *year < 1900 || *year > 9999) {
        return std::nullopt;
    }
    const std::chrono::year_month_day ymd{std::chrono::year{*year},
                                          std::chrono::month{static_cast<unsigned>(*month)},
                                          std::chrono::day{static_cast<unsigned>(*day)}};
    // Checks the day against its month and leap years: 29 February passes for 2024 but not for
    // 2023.
    if (!ymd.ok()) {
        return std::nullopt;
    }
    return CivilDate{*year, *month, *day};
}

std::string format(const char* pattern, int a, int b, int c) {
    char buffer[16]{};
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
    return buffer;
}

} // namespace

std::optional<CivilDate> parseCompactDate(std::string_view text) {
    if (text.size() != 8) {
        return std::nullopt;
    }
    return makeDate(digits(text.substr(0, 4)), digits(text.substr(4, 2)), digits(text.substr(6, 2)));
}

std::optional<CivilDate> parseIsoDate(std::string_view text) {
    // The length is tested first, so that positions 4 and 7 exist when they are read.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    return makeDate(digits(text.substr(0, 4)), digits(text.substr(5, 2)), digits(text.substr(8, 2)));
}

std::string compactDate(const CivilDate& date) {
    return format("%04d%02d%02d", date.year, date.month, date.day);
}

std::string isoDate(const CivilDate& date) {
    return format("%04d-%02d-%02d", date.year, date.month, date.day);
}

std::string displayDate(const CivilDate& date) {
    return format("%02d/%02d/%04d", date.day, date.month, date.year);
}

// 1 January 1970 gives 0, 1 February 1970 gives 31, and earlier days are negative. Subtracting two
// results counts the nights between them, across month and year ends.
long dayNumber(const CivilDate& date) {
    const std::chrono::sys_days days{std::chrono::year{date.year} /
                                     std::chrono::month{static_cast<unsigned>(date.month)} /
                                     std::chrono::day{static_cast<unsigned>(date.day)}};
    return static_cast<long>(days.time_since_epoch().count());
}

CivilDate fromDayNumber(long days) {
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days}}};
    return CivilDate{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                     static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

int monthDay(const CivilDate& date) {
    // 25 December gives 1225 and 1 March gives 301. Keys sort correctly within a year, but their
    // differences are not day counts: 31 January is 131 and 1 February is 201.
    return date.month * 100 + date.day;
}

CivilDate localToday() {
    const std::time_t now{std::time(nullptr)};
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    return CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string utcTimestamp(long plusSeconds) {
    const std::time_t now{std::time(nullptr) + plusSeconds};
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32]{};
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

} // namespace svc
