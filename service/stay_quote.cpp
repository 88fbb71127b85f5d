/*
 * Turns a stay and an estate's price tables into a quote. computeQuote walks the nights, looks up
 * the season and best offer of each, and sums the rate; discounts, total, deposit and balance then
 * follow in that order, since each builds on amounts before it.
 */
#include "service/stay_quote.h"

#include "service/money.h"

#include <algorithm>
#include <map>

namespace svc {
namespace {

bool covers(int fromMonthDay, int toMonthDay, int key) {
    return key >= fromMonthDay && key <= toMonthDay;
}

// Overlapping offers do not add up: 10% and 20% on the same night give 20.
int offerPercentOn(int key, const std::vector<SpecialOffer>& offers) {
    int best{0};
    for (const auto& offer : offers) {
        if (covers(offer.fromMonthDay, offer.toMonthDay, key)) {
            best = std::max(best, offer.percent);
        }
    }
    return best;
}

int longStayPercent(int nights, const std::vector<LongStayDiscount>& discounts) {
    int best{0};
    int bestMinimum{0};
    for (const auto& discount : discounts) {
        // The highest minimum reached wins, whatever the list order: with 5% from 7 nights and 10%
        // from 14, a stay of 16 nights gets 10%.
        if (nights >= discount.minNights && discount.minNights >= bestMinimum) {
            bestMinimum = discount.minNights;
            best = discount.percent;
        }
    }
    return best;
}

} // namespace

int seasonOn(int monthDayKey, const std::vector<SeasonPeriod>& calendar) {
    for (const auto& period : calendar) {
        if (covers(period.fromMonthDay, period.toMonthDay, monthDayKey)) {
            return period.season;
        }
    }
    return 1;
}

Quote computeQuote(const Stay& stay, const EstatePricing& pricing, const std::vector<SeasonPeriod>& calendar,
                   bool datesFree, const CivilDate& earliestCheckIn) {
    Quote quote{};
    const long first{dayNumber(stay.checkIn)};
    quote.nights = static_cast<int>(dayNumber(stay.checkOut) - first);
    if (pricing.nightly.empty() || quote.nights <= 0) {
        return quote;
    }
    // A party larger than the table is priced by its last row; whether it fits is decided
    // separately, in available.
    const std::size_t row{
        static_cast<std::size_t>(std::clamp(stay.guests, 1, static_cast<int>(pricing.nightly.size())) - 1)};
    std::map<int, long> ratedByOfferPercent{};
    for (long day = first; day < first + quote.nights; ++day) {
        const int key{monthDay(fromDayNumber(day))};
        const int season{seasonOn(key, calendar)};
        const long nightly{pricing.nightly[row][static_cast<std::size_t>(std::clamp(season, 1, 3) - 1)]};
        quote.totalRate += nightly;
        ratedByOfferPercent[offerPercentOn(key, pricing.offers)] += nightly;
    }
    for (const auto& [percent, amount] : ratedByOfferPercent) {
        quote.specialOfferDiscount += percentOf(amount, percent);
    }
    // Both discounts are taken from the full rate, not one after the other. A rate of 100000 less
    // 10000 and 6000, plus a fee of 5000, totals 89000; a 30% deposit is 26700 and leaves 62300.
    quote.longStayDiscount = percentOf(quote.totalRate, longStayPercent(quote.nights, pricing.longStays));
    quote.agencyFee = pricing.agencyFeeCents;
    quote.totalPrice =
        quote.totalRate - quote.longStayDiscount - quote.specialOfferDiscount + quote.agencyFee;
    quote.deposit = percentOf(quote.totalPrice, pricing.depositPercent);
    quote.balanceOnArrival = quote.totalPrice - quote.deposit;
    quote.available = datesFree && stay.guests <= pricing.maxGuests && quote.nights <= kMaxStayNights &&
                      dayNumber(stay.checkIn) >= dayNumber(earliestCheckIn);
    return quote;
}

} // namespace svc
