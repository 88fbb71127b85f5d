#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace svc {

// A calendar day without a time. Requests carry "YYYYMMDD", the database keeps "YYYY-MM-DD" so
// that text order is date order, and answers show "DD/MM/YYYY" as the agency writes dates.
struct CivilDate {
    int year{1970};
    int month{1};
    int day{1};

    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

std::optional<CivilDate> parseCompactDate(std::string_view text);
std::optional<CivilDate> parseIsoDate(std::string_view text);
std::string compactDate(const CivilDate& date);
std::string isoDate(const CivilDate& date);
std::string displayDate(const CivilDate& date);

// Days since 1970-01-01, for stepping and for counting nights.
long dayNumber(const CivilDate& date);
CivilDate fromDayNumber(long days);

// Month * 100 + day: the key of the yearly calendars (seasons, offers).
int monthDay(const CivilDate& date);

CivilDate localToday();

// Now in UTC as "YYYY-MM-DDTHH:MM:SSZ", for the time stamps of stored rows; `plusSeconds` moves it.
std::string utcTimestamp(long plusSeconds = 0);

} // namespace svc
