#pragma once
#include "app/dates/cal_date.h"

// The check-in date's steps: by day, month and year, in local time, with the C library's normalisation (day
// 31 of April counts on into May), and the earliest-date clamp.
namespace app::date_steps {

// The date as the C library normalises it: out-of-range fields roll over.
CalDate normalise(const CalDate& date);
// The moment one day (86,400 s) earlier, in local time.
CalDate oneDayBack(const CalDate& date);

CalDate dayPlus(const CalDate& date);
CalDate dayMinus(const CalDate& date);
// Same day of the next / previous month, or that month's last day.
CalDate monthPlus(const CalDate& date);
CalDate monthMinus(const CalDate& date);
// Same day and month of the next / previous year; 29 February becomes 28 February.
CalDate yearPlus(const CalDate& date);
CalDate yearMinus(const CalDate& date);

// The date normalised and raised to `earliest` when it lies before it.
CalDate clampToEarliest(const CalDate& date, const CalDate& earliest);

} // namespace app::date_steps
