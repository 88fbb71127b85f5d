/*
 * Checks the stepping functions on a plain ClConfig, with no screen involved. SetUp fills in an
 * arrival, three nights and two guests and lets recomputeCheckout work out the departure. The
 * tests then step the counts and read the result from the same object. stepNights keeps the
 * departure in line by itself, while a directly changed arrival needs a call of recomputeCheckout.
 */
#include "screens/search/search_steps.h"
#include "tests/support/time_zone.h"

#include <gtest/gtest.h>

#include <climits>

namespace app {
namespace {

using namespace search_ui;
using test::FixedTimeZone;
using test::localMoment;

class SearchSteps : public ::testing::Test {
protected:
    void SetUp() override {
        // Half an hour before midnight, so a shift in the time of day would easily move the date;
        // a test below expects hour 23 to be kept.
        config_.dataCheckin = calDateFromTime(localMoment(2013, 3, 5, 23, 30));
        config_.nightsNum = 3;
        config_.guestsNum = 2;
        recomputeCheckout(config_);
    }
    // Integer division drops a part of a day. The fixed UTC zone gives days of exactly 86400
    // seconds.
    long long daysFromCheckin() const {
        return (calDateToTime(config_.dataCheckout) - calDateToTime(config_.dataCheckin)) / 86400;
    }

    // Declared before config_, so the zone is in force before the configuration and its dates are
    // made.
    FixedTimeZone utc_{"UTC"};
    ClConfig config_;
};

TEST_F(SearchSteps, NightsMinusAtOneStaysOneAndCheckoutIsTheNextDay) {
    stepNights(config_, -1);
    stepNights(config_, -1);
    EXPECT_EQ(config_.nightsNum, 1);
    stepNights(config_, -1);
    EXPECT_EQ(config_.nightsNum, 1);
    EXPECT_EQ(daysFromCheckin(), 1);
    EXPECT_EQ(config_.dataCheckout.day, 6);
    EXPECT_EQ(config_.dataCheckout.hour, 23);
}

TEST_F(SearchSteps, NightsPlusHasNoCeilingAndCheckoutFollows) {
    for (int i = 0; i < 40; ++i) {
        stepNights(config_, +1);
    }
    EXPECT_EQ(config_.nightsNum, 43);
    EXPECT_EQ(daysFromCheckin(), 43);
    // 5 March + 43 days = 17 April.
    EXPECT_EQ(config_.dataCheckout.month, 4);
    EXPECT_EQ(config_.dataCheckout.day, 17);
}

TEST_F(SearchSteps, GuestsStepBetweenOneAndAnyNumberAndLeaveTheDatesAlone) {
    config_.dataCheckout.day = 20; // a stale check-out must stay stale: guests never recompute it
    stepGuests(config_, -1);
    EXPECT_EQ(config_.guestsNum, 1);
    stepGuests(config_, -1);
    EXPECT_EQ(config_.guestsNum, 1);
    EXPECT_EQ(config_.dataCheckout.day, 20);
    for (int i = 0; i < 30; ++i) {
        stepGuests(config_, +1);
    }
    EXPECT_EQ(config_.guestsNum, 31);
    EXPECT_EQ(config_.nightsNum, 3);
}

TEST_F(SearchSteps, CheckoutFollowsACheckinChangedElsewhere) {
    // 30 December plus the three nights from SetUp crosses both month and year: 2 January 2014.
    config_.dataCheckin = calDateFromTime(localMoment(2013, 12, 30, 8, 0));
    recomputeCheckout(config_);
    EXPECT_EQ(config_.dataCheckout.year, 2014);
    EXPECT_EQ(config_.dataCheckout.month, 1);
    EXPECT_EQ(config_.dataCheckout.day, 2);
    EXPECT_EQ(config_.dataCheckout.hour, 8);
}

TEST_F(SearchSteps, CountsAtTheLargestWholeNumberDoNotWrapAround) {
    // One more would overflow a signed int, which is undefined behaviour, so the count has to stay
    // where it is.
    config_.guestsNum = INT_MAX;
    stepGuests(config_, +1);
    EXPECT_EQ(config_.guestsNum, INT_MAX);
    config_.nightsNum = INT_MAX;
    stepNights(config_, +1);
    EXPECT_EQ(config_.nightsNum, INT_MAX);
}

} // namespace
} // namespace app
