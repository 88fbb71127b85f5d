/*
 * Runs the program from text scripts and compares the texts it shows with dates worked out here. A
 * test hands runOnToday two functions: one builds the script for today's date, the other checks
 * the result. The script taps canvas points written by tapAt and asks for a "dump" after a group
 * of taps; readDumps turns the output into a list of dumps in the same order, so dumps[2] belongs
 * to the third "dump" line. textNear looks up the text at a point, and checks and taps therefore
 * rely on the same coordinates.
 */
#include "tests/unit/search/app_run.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <ctime>
#include <string>

// The search form and the check-in date screen in the real program on its demo service, driven by scripts
// whose expected dates are worked out here from today's date (UTC, so no clock change moves a day step).
namespace app {
namespace {

using namespace std::chrono;
using testing_support::readDumps;
using testing_support::runAppScript;
using testing_support::textNear;

// Where the controls stand on the 640 x 960 canvas.
constexpr float steppersMinusX{388};
// The number between minus and plus. Both screens use these three columns; a row is picked by its
// y, nightsY and guestsY on the form, dayY, monthY and yearY on the date screen.
constexpr float steppersValueX{488};
constexpr float steppersPlusX{588};
constexpr float nightsY{510};
constexpr float guestsY{700};
constexpr float checkinTextY{414};
constexpr float checkoutTextX{470};
constexpr float checkoutY{605};
constexpr float calendarX{582};
constexpr float dayY{372};
constexpr float monthY{500};
constexpr float yearY{628};
constexpr float confirmX{480};
constexpr float bottomRowY{836};
constexpr float dateFieldX{170};

// The system clock counts in UTC, so flooring to days gives the UTC date. It has to agree with the
// "UTC" handed to runAppScript, or the two sides could differ by a day.
year_month_day todayUtc() {
    return year_month_day{floor<days>(system_clock::now())};
}

// Months count from 1 and the array from 0, so March (3) reads months[2]. The date must be a valid
// one: a month outside 1 to 12 would index past the array. The day gets no leading zero, as in "5
// March 2013".
std::string english(const year_month_day& d) {
    static constexpr std::array<const char*, 12> months{"January",   "February", "March",    "April",
                                                        "May",       "June",     "July",     "August",
                                                        "September", "October",  "November", "December"};
    return std::to_string(static_cast<unsigned>(d.day())) + " " +
           months[static_cast<unsigned>(d.month()) - 1] + " " + std::to_string(static_cast<int>(d.year()));
}

// Goes through sys_days, a plain count of days, so month and year ends carry over: 30 December
// plus 3 days is 2 January.
year_month_day plusDays(const year_month_day& d, int n) {
    return year_month_day{sys_days{d} + days{n}};
}

// The calendar's own arithmetic: the same day, or the month's last day when the month has no such day.
year_month_day plusMonths(const year_month_day& d, int n) {
    // Adding months keeps the day number and may name a day that does not exist. 31 January plus 1
    // gives 31 February, ok() is false, and the second line turns it into 28 or 29 February.
    const year_month_day moved = d + months{n};
    return moved.ok() ? moved : year_month_day{moved.year() / moved.month() / last};
}
year_month_day plusYears(const year_month_day& d, int n) {
    // Only 29 February can become invalid by a year step: 29 February 2028 plus 1 year ends as 28
    // February 2029.
    const year_month_day moved = d + years{n};
    return moved.ok() ? moved : year_month_day{moved.year() / moved.month() / last};
}
// Lifts a date that lies before the earliest one up to it and leaves later dates as they are; the
// test applies it after each backward step of a month or a year.
year_month_day atLeast(const year_month_day& d, const year_month_day& earliest) {
    return sys_days{d} < sys_days{earliest} ? earliest : d;
}

// Every tap ends with a newline, so the result can be joined directly with "dump\n" and other
// commands. Coordinates are cut to whole numbers, and zero repetitions give an empty string.
std::string tapAt(float x, float y, int times = 1) {
    std::string steps;
    for (int i = 0; i < times; ++i) {
        steps +=
            "tap " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)) + "\n";
    }
    return steps;
}

// Runs the script; when the date changes while it runs, once more (the expectations are made from the date).
template <class Script, class Check> void runOnToday(Script script, Check check) {
    // The date is read before and after the run. If midnight passed during the first attempt, that
    // run is thrown away; the second is judged whatever the clock says, which ends the loop.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const year_month_day today = todayUtc();
        const auto run = runAppScript(script(today), "UTC");
        if (todayUtc() != today && attempt == 0) {
            continue;
        }
        // A failed run stops here with the program's error text, before its dumps are read.
        // ASSERT_EQ returns from this function, so check is not called.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        check(today, readDumps(run.out));
        return;
    }
}

// Needed at the start and again after Confirm: without the wait a tap or dump could come before
// the form is there.
constexpr const char* toSearchForm = "until \"Search apartments\" 20000\nidle\n";

TEST(SearchFlow, NightsOneStaysOneAndTheCheckoutFollowsTheNights) {
    runOnToday(
        [](const year_month_day&) {
            // Traced with the starting values: nights 3, three minus taps stop at 1, forty plus
            // taps give 41; guests 2, two minus taps stop at 1, three plus taps give 4.
            return std::string{toSearchForm} + "dump\n" + tapAt(steppersMinusX, nightsY, 3) + "dump\n" +
                   tapAt(steppersPlusX, nightsY, 40) + "dump\n" + tapAt(steppersMinusX, guestsY, 2) +
                   "dump\n" + tapAt(steppersPlusX, guestsY, 3) + "dump\n";
        },
        [](const year_month_day& today, const auto& dumps) {
            ASSERT_EQ(dumps.size(), 5u);
            // An untouched form starts with a check-in one week ahead and three nights, hence the
            // check-out at today plus 10.
            const year_month_day checkin = plusDays(today, 7);
            EXPECT_EQ(textNear(dumps[0], 200, checkinTextY, 160, 10), english(checkin));
            EXPECT_EQ(textNear(dumps[0], steppersValueX, nightsY), "3");
            EXPECT_EQ(textNear(dumps[0], checkoutTextX, checkoutY), english(plusDays(today, 10)));
            EXPECT_EQ(textNear(dumps[0], steppersValueX, guestsY), "2");

            EXPECT_EQ(textNear(dumps[1], steppersValueX, nightsY), "1");
            EXPECT_EQ(textNear(dumps[1], checkoutTextX, checkoutY), english(plusDays(checkin, 1)));

            EXPECT_EQ(textNear(dumps[2], steppersValueX, nightsY), "41");
            EXPECT_EQ(textNear(dumps[2], checkoutTextX, checkoutY), english(plusDays(checkin, 41)));

            EXPECT_EQ(textNear(dumps[3], steppersValueX, guestsY), "1");
            // Guests went from 2 to 1 between these dumps, and the check-out still stands 41
            // nights after the check-in.
            EXPECT_EQ(textNear(dumps[3], checkoutTextX, checkoutY), english(plusDays(checkin, 41)));
            EXPECT_EQ(textNear(dumps[4], steppersValueX, guestsY), "4");
        });
}

TEST(SearchFlow, TheCheckinDateScreenStepsByDayMonthAndYearAndTheFormFollows) {
    runOnToday(
        [](const year_month_day&) {
            // The order of these steps is the order of the dumps checked below: as opened, day
            // plus, month plus, year plus, year minus, month minus twice, day minus forty times,
            // and the form after Confirm.
            return std::string{toSearchForm} + tapAt(calendarX, checkinTextY) +
                   "until \"Confirm\" 5000\nidle\ndump\n" + tapAt(steppersPlusX, dayY) + "dump\n" +
                   tapAt(steppersPlusX, monthY) + "dump\n" + tapAt(steppersPlusX, yearY) + "dump\n" +
                   tapAt(steppersMinusX, yearY) + "dump\n" + tapAt(steppersMinusX, monthY, 2) + "dump\n" +
                   tapAt(steppersMinusX, dayY, 40) + "dump\n" + tapAt(confirmX, bottomRowY) + toSearchForm +
                   "dump\n";
        },
        [](const year_month_day& today, const auto& dumps) {
            ASSERT_EQ(dumps.size(), 8u);
            // The date screen does not go below tomorrow, so backward steps are held at this date.
            const year_month_day earliest = plusDays(today, 1);
            year_month_day expected = plusDays(today, 7);
            // Captures expected by reference, so a call compares the screen with the value it has
            // at that moment. It must be updated before the call, not after.
            const auto expectShown = [&](const std::vector<testing_support::DumpLine>& dump,
                                         const char* step) {
                // Adds the step's name to failure messages, since the same four checks run for
                // seven dumps.
                SCOPED_TRACE(step);
                EXPECT_EQ(textNear(dump, steppersValueX, dayY),
                          std::to_string(static_cast<unsigned>(expected.day())));
                EXPECT_EQ(textNear(dump, steppersValueX, monthY),
                          std::to_string(static_cast<unsigned>(expected.month())));
                EXPECT_EQ(textNear(dump, steppersValueX, yearY),
                          std::to_string(static_cast<int>(expected.year())));
                EXPECT_EQ(textNear(dump, dateFieldX, bottomRowY), english(expected));
            };
            expectShown(dumps[0], "built");
            expected = plusDays(expected, 1);
            expectShown(dumps[1], "day plus");
            expected = plusMonths(expected, 1);
            expectShown(dumps[2], "month plus");
            expected = plusYears(expected, 1);
            expectShown(dumps[3], "year plus");
            expected = atLeast(plusYears(expected, -1), earliest);
            expectShown(dumps[4], "year minus");
            // The floor applies after each of the two taps. With today at 10 March the date is 18
            // April here; the first tap gives 18 March, the second would give 18 February and is
            // raised to 11 March.
            expected = atLeast(plusMonths(atLeast(plusMonths(expected, -1), earliest), -1), earliest);
            expectShown(dumps[5], "month minus twice");
            // The month steps have already reached the earliest date, so the forty day taps show
            // that it holds against further steps.
            expected = earliest;
            expectShown(dumps[6], "day minus down to the earliest date");
            // Back on the form: the new check-in date, and the check-out date three nights after it.
            EXPECT_EQ(textNear(dumps[7], 200, checkinTextY, 160, 10), english(earliest));
            EXPECT_EQ(textNear(dumps[7], checkoutTextX, checkoutY), english(plusDays(earliest, 3)));
        });
}

} // namespace
} // namespace app
