/*
 * Checks the price calculation without a server or database: computeQuote gets the stay, the
 * estate's prices, the season calendar, a flag for free dates and the current day, all fixed here.
 * Most expected amounts can be worked out by hand from samplePricing and kCalendar, so changing
 * either means recalculating them. The last test checks the seeded season calendar instead.
 */
#include "service/seed/seed_data.h"
#include "service/stay_quote.h"

#include <gtest/gtest.h>

namespace {

svc::EstatePricing samplePricing() {
    svc::EstatePricing pricing{};
    pricing.maxGuests = 2;
    // One row per number of guests and one column per season, in cents: two guests in season 2 pay
    // 13000, which is 130.00 a night.
    pricing.nightly = {{10000, 12000, 15000}, {11000, 13000, 16000}};
    pricing.offers = {{301, 305, 20}};
    pricing.longStays = {{7, 5}, {14, 10}};
    pricing.agencyFeeCents = 2500;
    pricing.depositPercent = 30;
    return pricing;
}

// Periods are month and day as one number, both ends included, followed by the season counted from
// 1. They hold no year, so they apply to any.
const std::vector<svc::SeasonPeriod> kCalendar{{101, 310, 1}, {311, 531, 2}, {601, 1231, 3}};
const svc::CivilDate kToday{2030, 1, 10};

svc::Stay stay(svc::CivilDate in, svc::CivilDate out, int guests) {
    return {in, out, guests};
}

TEST(StayQuote, PricesEveryNightInItsSeasonWithOffersAndFees) {
    // 2030-03-04 .. 03-12, 2 guests, 8 nights: Mar 4..10 season 1 (110), Mar 11 season 2 (130).
    // Rate 7*110 + 130 = 900. Offer 20 % on Mar 4 and 5: 44. Long stay (>= 7): 5 % of 900 = 45.
    // Total 900 - 45 - 44 + 25 = 836; deposit 30 % = 250.80; balance 585.20.
    const svc::Quote quote{
        svc::computeQuote(stay({2030, 3, 4}, {2030, 3, 12}, 2), samplePricing(), kCalendar, true, kToday)};
    EXPECT_TRUE(quote.available);
    EXPECT_EQ(quote.nights, 8);
    EXPECT_EQ(quote.totalRate, 90000);
    EXPECT_EQ(quote.specialOfferDiscount, 4400);
    // Taken from the full rate, not from what the offer leaves: 5 % of 856.00 would be 42.80.
    EXPECT_EQ(quote.longStayDiscount, 4500);
    EXPECT_EQ(quote.agencyFee, 2500);
    EXPECT_EQ(quote.totalPrice, 83600);
    EXPECT_EQ(quote.deposit, 25080);
    EXPECT_EQ(quote.balanceOnArrival, 58520);
}

TEST(StayQuote, TheLargestLongStayStepApplies) {
    const svc::Quote quote{
        svc::computeQuote(stay({2030, 6, 1}, {2030, 6, 15}, 1), samplePricing(), kCalendar, true, kToday)};
    EXPECT_EQ(quote.totalRate, 14 * 15000);
    // Exactly 14 nights reach both steps, and only the 10 % one counts: 5 % would give 10500, and
    // both added together 31500.
    EXPECT_EQ(quote.longStayDiscount, 21000);
}

TEST(StayQuote, TheDepartureDayIsNotANight) {
    // Mar 10 is the last night of season 1; leaving on Mar 11 charges no season-2 night.
    const svc::Quote quote{
        svc::computeQuote(stay({2030, 3, 9}, {2030, 3, 11}, 1), samplePricing(), kCalendar, true, kToday)};
    // Two nights at 100.00. Charging 11 March as well would add 120.00 and give 32000.
    EXPECT_EQ(quote.totalRate, 20000);
}

struct AvailabilityCase {
    const char* what;
    svc::Stay stay;
    // An input: computeQuote is told whether the dates are free. The field after it is the
    // expected answer.
    bool datesFree;
    bool available;
};

TEST(StayQuote, AvailabilityNeedsFreeDatesRoomAFutureCheckInAndAnAcceptedLength) {
    // Each refused case breaks one condition and keeps the others, so a failure points to one
    // rule. The two length cases are built from kMaxStayNights and stay on the boundary if the
    // limit changes.
    const std::vector<AvailabilityCase> cases{
        {"free", stay({2030, 2, 1}, {2030, 2, 4}, 2), true, true},
        {"booked", stay({2030, 2, 1}, {2030, 2, 4}, 2), false, false},
        {"too many guests", stay({2030, 2, 1}, {2030, 2, 4}, 3), true, false},
        {"check-in today", stay(kToday, {2030, 1, 12}, 1), true, true},
        {"check-in yesterday", stay({2030, 1, 9}, {2030, 1, 12}, 1), true, false},
        {"longest stay",
         stay({2030, 2, 1}, svc::fromDayNumber(svc::dayNumber({2030, 2, 1}) + svc::kMaxStayNights), 1), true,
         true},
        {"one night too long",
         stay({2030, 2, 1}, svc::fromDayNumber(svc::dayNumber({2030, 2, 1}) + svc::kMaxStayNights + 1), 1),
         true, false},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(svc::computeQuote(item.stay, samplePricing(), kCalendar, item.datesFree, kToday).available,
                  item.available)
            << item.what;
    }
}

// The price table has no row for 9 guests, so the two-guest row gives 11000 for the one night. The
// quote is refused but still carries a price.
TEST(StayQuote, TooManyGuestsArePricedAtTheLargestRow) {
    const svc::Quote quote{
        svc::computeQuote(stay({2030, 2, 1}, {2030, 2, 2}, 9), samplePricing(), kCalendar, true, kToday)};
    EXPECT_FALSE(quote.available);
    EXPECT_EQ(quote.totalRate, 11000);
}

TEST(SeasonCalendar, TheSeedCoversEveryDayOfALeapYearOnce) {
    const auto calendar = svc::seed::seasonCalendarSeed();
    // A leap year brings in 29 February, key 229, which a calendar ending a period on 228 and
    // starting the next on 301 would miss.
    for (long day = svc::dayNumber({2032, 1, 1}); day <= svc::dayNumber({2032, 12, 31}); ++day) {
        const int key{svc::monthDay(svc::fromDayNumber(day))};
        int covering{0};
        for (const auto& period : calendar) {
            covering += key >= period.fromMonthDay && key <= period.toMonthDay ? 1 : 0;
        }
        // 0 would be a gap between periods and 2 an overlap; either leaves a night without one
        // clear season.
        EXPECT_EQ(covering, 1) << key;
    }
}

} // namespace
