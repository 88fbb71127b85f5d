#pragma once
#include "app/dates/cal_date.h"

#include <array>
#include <string>
#include <string_view>

// The date helper: dates shown in the interface language and the one form in which dates are sent.
namespace app::dateText {

struct NameSet {
    std::array<std::string_view, 12> monthsLong; // January first
    std::array<std::string_view, 12> monthsShort;
    std::array<std::string_view, 7> daysLong; // Sunday first
    std::array<std::string_view, 7> daysShort;
};

// The name set of a language code ("it", "en", ...), or nullptr when there is none.
const NameSet* nameSet(std::string_view langCode);

// Replaces the tokens #yy# #y# #mm# #m# #dd# #d# #DD# #D# #MM# #M# (in that order) in the template. An
// unknown language code uses the English names; the fallback is returned only when no name set is found at
// all.
std::string formatCustom(const CalDate& date, std::string_view templ, std::string_view langCode,
                         std::string_view fallback);

// "YYYYMMDD": how dates are sent to the service.
std::string dateToString(const CalDate& date);

} // namespace app::dateText
