#include "app/dates/date_steps.h"
#include "tests/support/time_zone.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace app {
namespace {

using test::FixedTimeZone;

struct Ymd {
    int year;
    int month;
    int day;
};

CalDate at(Ymd d, int hour = 23, int minute = 30) {
    return {d.year, d.month, d.day, hour, minute, 0, 0};
}

struct StepCase {
    const char* name;
    CalDate (*step)(const CalDate&);
    Ymd from;
    Ymd to;
};

std::ostream& operator<<(std::ostream& out, const StepCase& c) {
    return out << c.name;
}

class DateSteps : public ::testing::TestWithParam<StepCase> {
protected:
    FixedTimeZone rome_{"Europe/Rome"};
};

TEST_P(DateSteps, LandsOnTheExpectedDayAndKeepsTheTimeOfDay) {
    const StepCase& c = GetParam();
    const CalDate result = c.step(at(c.from));
    EXPECT_EQ(result.year, c.to.year);
    EXPECT_EQ(result.month, c.to.month);
    EXPECT_EQ(result.day, c.to.day);
    EXPECT_EQ(result.hour, 23);
    EXPECT_EQ(result.minute, 30);
    // The weekday is the real one of the new date.
    EXPECT_EQ(result.weekday, calDateFromTime(calDateToTime(at(c.to))).weekday);
}

using namespace date_steps;

INSTANTIATE_TEST_SUITE_P(
    CheckinDate, DateSteps,
    ::testing::Values(
        // Month plus: the same day of the next month, or that month's last day.
        StepCase{"MonthPlusFrom31JanuaryCommonYear", monthPlus, {2013, 1, 31}, {2013, 2, 28}},
        StepCase{"MonthPlusFrom31JanuaryLeapYear", monthPlus, {2016, 1, 31}, {2016, 2, 29}},
        StepCase{"MonthPlusFrom29JanuaryCommonYear", monthPlus, {2013, 1, 29}, {2013, 2, 28}},
        StepCase{"MonthPlusFrom31October", monthPlus, {2013, 10, 31}, {2013, 11, 30}},
        StepCase{"MonthPlusFrom31March", monthPlus, {2013, 3, 31}, {2013, 4, 30}},
        StepCase{"MonthPlusFromMidDecember", monthPlus, {2013, 12, 15}, {2014, 1, 15}},
        StepCase{"MonthPlusFrom31December", monthPlus, {2013, 12, 31}, {2014, 1, 31}},
        StepCase{"MonthPlusOrdinaryDay", monthPlus, {2013, 6, 10}, {2013, 7, 10}},
        // Month minus: the same day of the previous month, or that month's last day.
        StepCase{"MonthMinusFrom31MarchCommonYear", monthMinus, {2013, 3, 31}, {2013, 2, 28}},
        StepCase{"MonthMinusFrom31MarchLeapYear", monthMinus, {2016, 3, 31}, {2016, 2, 29}},
        StepCase{"MonthMinusFrom31December", monthMinus, {2013, 12, 31}, {2013, 11, 30}},
        StepCase{"MonthMinusFrom31May", monthMinus, {2013, 5, 31}, {2013, 4, 30}},
        StepCase{"MonthMinusFromJanuary", monthMinus, {2014, 1, 20}, {2013, 12, 20}},
        StepCase{"MonthMinusFrom31January", monthMinus, {2014, 1, 31}, {2013, 12, 31}},
        // Year steps: 29 February becomes 28 February.
        StepCase{"YearPlusFrom29February", yearPlus, {2016, 2, 29}, {2017, 2, 28}},
        StepCase{"YearMinusFrom29February", yearMinus, {2016, 2, 29}, {2015, 2, 28}},
        StepCase{"YearPlusFrom28FebruaryIntoALeapYear", yearPlus, {2015, 2, 28}, {2016, 2, 28}},
        StepCase{"YearPlusOrdinaryDay", yearPlus, {2013, 6, 15}, {2014, 6, 15}},
        // Day steps: whole days of seconds; months and years follow.
        StepCase{"DayPlusFrom31December", dayPlus, {2013, 12, 31}, {2014, 1, 1}},
        StepCase{"DayPlusFrom28FebruaryLeapYear", dayPlus, {2016, 2, 28}, {2016, 2, 29}},
        StepCase{"DayMinusFrom1MarchLeapYear", dayMinus, {2016, 3, 1}, {2016, 2, 29}},
        StepCase{"DayMinusFrom1MarchCommonYear", dayMinus, {2013, 3, 1}, {2013, 2, 28}},
        StepCase{"DayMinusFrom1January", dayMinus, {2014, 1, 1}, {2013, 12, 31}},
        // Normalisation alone: out-of-range days roll over.
        StepCase{"Normalise31April", normalise, {2013, 4, 31}, {2013, 5, 1}},
        StepCase{"Normalise29FebruaryCommonYear", normalise, {2013, 2, 29}, {2013, 3, 1}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string{info.param.name}; });

class DateClock : public ::testing::Test {
protected:
    FixedTimeZone rome_{"Europe/Rome"};
};

// A whole day of seconds across the spring change (02:00 to 03:00 on 31 March 2013 in Rome) carries the lost
// hour, as the local-time conversion gives it; month steps keep the wall-clock time.
TEST_F(DateClock, DayStepsAreWholeDaysOfSecondsAndMonthStepsKeepTheClockTime) {
    const CalDate dayLater = dayPlus(at({2013, 3, 30}));
    EXPECT_EQ(dayLater.month, 4);
    EXPECT_EQ(dayLater.day, 1);
    EXPECT_EQ(dayLater.hour, 0);
    EXPECT_EQ(dayLater.minute, 30);

    const CalDate monthLater = monthPlus(at({2013, 3, 15}));
    EXPECT_EQ(monthLater.month, 4);
    EXPECT_EQ(monthLater.day, 15);
    EXPECT_EQ(monthLater.hour, 23);
}

TEST_F(DateClock, OneDayBackWalksOverMonthEnds) {
    const CalDate back = oneDayBack(at({2013, 5, 1}, 9, 15));
    EXPECT_EQ(back.month, 4);
    EXPECT_EQ(back.day, 30);
    EXPECT_EQ(back.hour, 9);
    EXPECT_EQ(back.minute, 15);
}

void expectSameMoment(const CalDate& actual, const CalDate& expected) {
    EXPECT_EQ(calDateToTime(actual), calDateToTime(expected));
    EXPECT_EQ(actual.year, expected.year);
    EXPECT_EQ(actual.month, expected.month);
    EXPECT_EQ(actual.day, expected.day);
    EXPECT_EQ(actual.hour, expected.hour);
}

TEST_F(DateClock, DayMinusNeverGoesBeforeTheEarliestCheckin) {
    const CalDate earliest = normalise(at({2013, 1, 1}));
    expectSameMoment(clampToEarliest(dayMinus(earliest), earliest), earliest);
    expectSameMoment(clampToEarliest(dayMinus(dayPlus(earliest)), earliest), earliest);
    const CalDate twoDaysOn = dayPlus(dayPlus(earliest));
    expectSameMoment(clampToEarliest(dayMinus(twoDaysOn), earliest), dayPlus(earliest));
}

TEST_F(DateClock, MonthMinusFromJanuaryIsRaisedToTheEarliestCheckinWhenItFallsBeforeIt) {
    const CalDate earliest = normalise(at({2014, 1, 2}));
    expectSameMoment(clampToEarliest(monthMinus(at({2014, 1, 20})), earliest), earliest);
    // A year later December lies after the earliest date and stays.
    const CalDate december = clampToEarliest(monthMinus(at({2015, 1, 20})), earliest);
    EXPECT_EQ(december.year, 2014);
    EXPECT_EQ(december.month, 12);
    EXPECT_EQ(december.day, 20);
}

TEST_F(DateClock, YearMinusEndsOnTheEarliestCheckinUnlessTheDateIsAYearAfterIt) {
    const CalDate earliest = normalise(at({2013, 5, 10}));
    expectSameMoment(clampToEarliest(yearMinus(at({2014, 5, 9})), earliest), earliest);
    expectSameMoment(clampToEarliest(yearMinus(at({2014, 5, 10})), earliest), earliest);
    const CalDate kept = clampToEarliest(yearMinus(at({2014, 5, 11})), earliest);
    EXPECT_EQ(kept.year, 2013);
    EXPECT_EQ(kept.day, 11);
}

TEST_F(DateClock, TheClampComparesMomentsNotDays) {
    const CalDate earliest = normalise(at({2013, 1, 5}, 23, 30));
    // The same day, earlier in it: raised to the earliest moment, time of day included.
    expectSameMoment(clampToEarliest(at({2013, 1, 5}, 10, 0), earliest), earliest);
    // Out-of-range fields are normalised before the comparison.
    const CalDate rolled = clampToEarliest(at({2013, 4, 31}), earliest);
    EXPECT_EQ(rolled.month, 5);
    EXPECT_EQ(rolled.day, 1);
}

} // namespace
} // namespace app
