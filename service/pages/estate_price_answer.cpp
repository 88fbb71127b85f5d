/*
 * Writes the price answer of an estate: nightly prices by guests and season, the season calendar,
 * special offers and long-stay discounts. Seasons and offers are stored as yearly month-day
 * ranges, so both pass through nextOccurrence, which gives them real dates around the check-in
 * day, and through sortByStart before they are written. Nothing is quoted here; of the stay only
 * the check-in date is used.
 */
#include "service/money.h"
#include "service/pages/answers.h"
#include "service/pages/estate_answers.h"

#include <httplib.h>

#include <algorithm>
#include <array>

namespace svc::pages {
namespace {

// The word after the number of nights in a long-stay line, by language id 1..10.
constexpr std::array<const char*, 10> kNightsWord{"notti", "nights",  "noches", "nuits",  "Nächte",
                                                  "ночей", "nachten", "泊",     "noites", "yötä"};

// A yearly range placed in a definite year. value is the season id for a season and the percentage
// for an offer.
struct DatedRange {
    CivilDate from{};
    CivilDate to{};
    int value{0};
};

// The calendars repeat yearly; a range is shown at its next occurrence that has not ended before
// the check-in day, so the lists always read as the year ahead.
CivilDate dateInYear(int monthDayKey, int year) {
    // The key is month times 100 plus day: 1225 splits into month 12 and day 25. A key of 229
    // becomes 28 February in a year such as 2025, so no impossible date reaches dayNumber.
    const int month{monthDayKey / 100};
    int day{monthDayKey % 100};
    const bool leap{(year % 4 == 0 && year % 100 != 0) || year % 400 == 0};
    if (month == 2 && day == 29 && !leap) {
        day = 28;
    }
    return CivilDate{year, month, day};
}

DatedRange nextOccurrence(int fromMonthDay, int toMonthDay, int value, const CivilDate& checkIn) {
    int year{checkIn.year};
    // Only the end decides. With check-in on 10 March 2025, 101 to 228 has ended and moves to
    // 2026, while 301 to 331 is running and keeps its start of 1 March 2025. A range that ends on
    // the check-in day itself stays in that year.
    if (dayNumber(dateInYear(toMonthDay, year)) < dayNumber(checkIn)) {
        ++year;
    }
    return {dateInYear(fromMonthDay, year), dateInYear(toMonthDay, year), value};
}

// Needed after nextOccurrence, since moving some ranges to the next year breaks the stored order:
// a January range that has ended belongs behind the coming December.
void sortByStart(std::vector<DatedRange>& ranges) {
    std::sort(ranges.begin(), ranges.end(),
              [](const DatedRange& a, const DatedRange& b) { return dayNumber(a.from) < dayNumber(b.from); });
}

void writePriceTable(XmlBuilder& document, const EstatePricing& pricing) {
    document.open("prices");
    // A row's place in the table is its number of guests, so the third row is labelled "3 pax".
    // The season columns are likewise numbered from 1.
    int guests{1};
    for (const auto& row : pricing.nightly) {
        document.open("row", {{"pax", std::to_string(guests++) + " pax"}});
        for (std::size_t season = 0; season < row.size(); ++season) {
            document.leaf("season" + std::to_string(season + 1), formatMoney(row[season]));
        }
        document.close();
    }
    document.close();
}

void writeSeasons(XmlBuilder& document, const std::vector<SeasonPeriod>& calendar, const CivilDate& checkIn) {
    std::vector<DatedRange> periods{};
    for (const auto& period : calendar) {
        periods.push_back(nextOccurrence(period.fromMonthDay, period.toMonthDay, period.season, checkIn));
    }
    sortByStart(periods);
    document.open("seasons");
    for (const auto& period : periods) {
        document.open("period");
        document.leaf("from", displayDate(period.from));
        document.leaf("to", displayDate(period.to));
        document.leaf("season", "", {{"id", std::to_string(period.value)}});
        document.close();
    }
    document.close();
}

void writeOffers(XmlBuilder& document, const std::vector<SpecialOffer>& offers, const CivilDate& checkIn) {
    std::vector<DatedRange> ranges{};
    for (const auto& offer : offers) {
        ranges.push_back(nextOccurrence(offer.fromMonthDay, offer.toMonthDay, offer.percent, checkIn));
    }
    sortByStart(ranges);
    document.open("offers");
    for (const auto& offer : ranges) {
        document.open("offer");
        document.leaf("from", displayDate(offer.from));
        document.leaf("to", displayDate(offer.to));
        document.leaf("percent", std::to_string(offer.value));
        document.close();
    }
    document.close();
}

// Requires lang from 1 to 10, because lang - 1 indexes the word table unchecked. With language 2,
// 7 nights and 10 percent the line reads "7+ nights: -10%".
void writeLongStays(XmlBuilder& document, const std::vector<LongStayDiscount>& discounts, int lang) {
    document.open("longStayDiscounts");
    for (const auto& discount : discounts) {
        document.leaf("line", std::to_string(discount.minNights) + "+ " +
                                  kNightsWord[static_cast<std::size_t>(lang - 1)] + ": -" +
                                  std::to_string(discount.percent) + "%");
    }
    document.close();
}

} // namespace

void answerEstatePrices(PageContext& context, int lang, int estateId, const StayFields& stay,
                        httplib::Response& response) {
    const auto pricing = context.store.pricing(estateId);
    if (!pricing) {
        answers::notFound(response);
        return;
    }
    XmlBuilder document{};
    document.open("estatePrices");
    writePriceTable(document, *pricing);
    writeSeasons(document, context.store.seasonCalendar(), stay.stay.checkIn);
    writeOffers(document, pricing->offers, stay.stay.checkIn);
    writeLongStays(document, pricing->longStays, lang);
    answers::xml(response, document, charsetForLang(lang));
}

} // namespace svc::pages
