#pragma once

#include "service/civil_date.h"

#include <array>
#include <vector>

namespace svc {

// The agency's yearly calendars repeat every year, so they are kept as month-day ranges
// (inclusive, never crossing the new year: a winter period is stored as two ranges).
struct SeasonPeriod {
    int fromMonthDay{0};
    int toMonthDay{0};
    int season{1};
};

struct SpecialOffer {
    int fromMonthDay{0};
    int toMonthDay{0};
    int percent{0};
};

struct LongStayDiscount {
    int minNights{0};
    int percent{0};
};

// What one estate charges: nightly cents for 1..maxGuests guests (index guests - 1), per season.
struct EstatePricing {
    int maxGuests{1};
    std::vector<std::array<long, 3>> nightly{};
    std::vector<SpecialOffer> offers{};
    std::vector<LongStayDiscount> longStays{};
    long agencyFeeCents{0};
    int depositPercent{30};
};

struct Stay {
    CivilDate checkIn{};
    CivilDate checkOut{};
    int guests{1};
};

struct Quote {
    bool available{false};
    int nights{0};
    long totalRate{0};
    long longStayDiscount{0};
    long specialOfferDiscount{0};
    long agencyFee{0};
    long totalPrice{0};
    long deposit{0};
    long balanceOnArrival{0};
};

// Stays longer than this are not taken (the list shows no estate, the quote says not available).
inline constexpr int kMaxStayNights{90};

int seasonOn(int monthDayKey, const std::vector<SeasonPeriod>& calendar);

// Prices the stay night by night. `datesFree` says whether no reservation overlaps it and
// `earliestCheckIn` is the first day that may still be booked (today).
Quote computeQuote(const Stay& stay, const EstatePricing& pricing, const std::vector<SeasonPeriod>& calendar,
                   bool datesFree, const CivilDate& earliestCheckIn);

} // namespace svc
