/*
 * Reads the catalogue: estates with their texts, pictures, amenities, prices and guestbook, plus
 * the season calendar and the estates booked in a period. Each query runs on a leased reader
 * connection and copies its rows into plain records, so results stay usable after the lease ends.
 * Texts come in the requested language or fall back to English. Prices are assembled in pricings,
 * which pricing reuses for a single estate.
 */
#include "service/store.h"

#include <string_view>

namespace svc {
namespace {

// Estates of the "other zones" carry their own locality; the others the zone's title, Italian
// for the Italian interface and English for every other language, as the app's zone lists do.
constexpr const char* kZoneNameSql{
    "CASE WHEN e.locality IS NOT NULL THEN e.locality WHEN ? = 1 THEN z.title_it ELSE z.title_en END"};

// Texts exist in Italian and English; any other language reads the English ones.
constexpr int kFallbackLang{2};

} // namespace

// Gives the list in list_order. The join on zone is an inner one, so an estate whose zone_id
// matches no zone does not appear.
std::vector<EstateSummary> Store::estateSummaries(int lang) {
    const ReadLease reader{leaseReader()};
    const std::string sqlText{
        std::string{"SELECT e.id, e.list_order, e.name, e.rating, e.address, "} + kZoneNameSql +
        ", e.zone_id, (SELECT picture FROM photo p WHERE p.estate_id = e.id ORDER BY position "
        "LIMIT 1) FROM estate e JOIN zone z ON z.id = e.zone_id ORDER BY e.list_order"};
    sql::Statement query{reader.db(), sqlText.c_str()};
    // The single placeholder sits inside kZoneNameSql, where 1 selects the Italian title.
    query.bind(1, lang);
    std::vector<EstateSummary> out{};
    while (query.step() == sql::StepResult::Row) {
        EstateSummary summary{};
        summary.id = static_cast<int>(query.integer(0));
        summary.listOrder = static_cast<int>(query.integer(1));
        summary.name = query.text(2);
        summary.rating = static_cast<int>(query.integer(3));
        summary.address = query.text(4);
        summary.zoneName = query.text(5);
        summary.zoneId = static_cast<int>(query.integer(6));
        // An estate without photos gets NULL from the subquery, which is reported as picture 0.
        summary.firstPicture = query.isNull(7) ? 0 : static_cast<int>(query.integer(7));
        out.push_back(std::move(summary));
    }
    return out;
}

// Returns nullopt when the id matches no estate. A missing description does not hide the estate;
// it becomes an empty string.
std::optional<EstateRecord> Store::estate(int id, int lang) {
    const ReadLease reader{leaseReader()};
    // The description subquery admits the requested language and English, then sorts by "t.lang =
    // ?", which is 1 for a match and 0 otherwise, so the requested one comes first. With lang 1
    // both rows qualify and Italian wins; with lang 4 and texts in 1 and 2 only, the English row
    // is left.
    const std::string sqlText{
        std::string{"SELECT e.id, e.name, e.rating, e.address, e.max_guests, "} + kZoneNameSql +
        ", COALESCE((SELECT description FROM estate_text t WHERE t.estate_id = e.id AND t.lang IN (?, ?) "
        "ORDER BY t.lang = ? DESC LIMIT 1), ''), e.lat, e.lng, e.video_path, "
        "EXISTS(SELECT 1 FROM guestbook_entry g WHERE g.estate_id = e.id) "
        "FROM estate e JOIN zone z ON z.id = e.zone_id WHERE e.id = ?"};
    sql::Statement query{reader.db(), sqlText.c_str()};
    // Parameters follow their place in the text: the zone name first, then the two languages of
    // the IN list, the language to prefer, and the id last. Adding a placeholder to kZoneNameSql
    // would shift them all.
    query.bind(1, lang).bind(2, lang).bind(3, kFallbackLang).bind(4, lang).bind(5, id);
    if (query.step() != sql::StepResult::Row) {
        return std::nullopt;
    }
    EstateRecord record{};
    record.id = static_cast<int>(query.integer(0));
    record.name = query.text(1);
    record.rating = static_cast<int>(query.integer(2));
    record.address = query.text(3);
    record.maxGuests = static_cast<int>(query.integer(4));
    record.zoneName = query.text(5);
    record.description = query.text(6);
    record.lat = query.real(7);
    record.lng = query.real(8);
    record.videoPath = query.text(9);
    // EXISTS yields 0 or 1, so the guestbook entries are not read or counted here.
    record.hasGuestbook = query.integer(10) != 0;
    return record;
}

// Tells whether a row exists by whether the first step yields one; no column value is read.
bool Store::estateExists(int id) {
    const ReadLease reader{leaseReader()};
    sql::Statement query{reader.db(), "SELECT 1 FROM estate WHERE id = ?"};
    query.bind(1, id);
    return query.step() == sql::StepResult::Row;
}

bool Store::zoneExists(int id) {
    const ReadLease reader{leaseReader()};
    sql::Statement query{reader.db(), "SELECT 1 FROM zone WHERE id = ?"};
    query.bind(1, id);
    return query.step() == sql::StepResult::Row;
}

// Uses the same position order from which estateSummaries picks firstPicture. An estate without
// photos gives an empty list.
std::vector<int> Store::pictures(int estateId) {
    const ReadLease reader{leaseReader()};
    sql::Statement query{reader.db(), "SELECT picture FROM photo WHERE estate_id = ? ORDER BY position"};
    query.bind(1, estateId);
    std::vector<int> out{};
    while (query.step() == sql::StepResult::Row) {
        out.push_back(static_cast<int>(query.integer(0)));
    }
    return out;
}

// Takes no language: an amenity has one stored title, which is returned for every interface.
std::vector<AmenityRecord> Store::amenities(int estateId) {
    const ReadLease reader{leaseReader()};
    sql::Statement query{reader.db(),
                         "SELECT icon, title FROM amenity WHERE estate_id = ? ORDER BY position"};
    query.bind(1, estateId);
    std::vector<AmenityRecord> out{};
    while (query.step() == sql::StepResult::Row) {
        out.push_back({query.text(0), query.text(1)});
    }
    return out;
}

// Collects the sleeping arrangements and the extra information. The title and the two lists each
// fall back to English separately, so an estate may show one in the requested language and another
// in English.
EstateLines Store::lines(int estateId, int lang) {
    const ReadLease reader{leaseReader()};
    EstateLines out{};
    // Same preference as for the description in estate: requested language first, then English.
    // With neither row, sleepsTitle keeps its initial value.
    sql::Statement title{reader.db(),
                         "SELECT sleeps_title FROM estate_text WHERE estate_id = ? AND lang IN (?, ?) "
                         "ORDER BY lang = ? DESC LIMIT 1"};
    title.bind(1, estateId).bind(2, lang).bind(3, kFallbackLang).bind(4, lang);
    if (title.step() == sql::StepResult::Row) {
        out.sleepsTitle = title.text(0);
    }
    // These names must match the kinds that writeEstate stores.
    for (const char* kind : {"sleeps", "info"}) {
        // The language is decided once for the whole kind, not line by line, so a partly
        // translated list is never filled up with English lines. If one "info" line exists in lang
        // 4, only lang 4 lines are returned; if none does, all the English ones are.
        sql::Statement query{reader.db(),
                             "SELECT text FROM estate_line WHERE estate_id = ? AND kind = ? AND lang = "
                             "(CASE WHEN EXISTS(SELECT 1 FROM estate_line WHERE estate_id = ? AND kind = ? "
                             "AND lang = ?) THEN ? ELSE ? END) ORDER BY position"};
        query.bind(1, estateId).bind(2, kind).bind(3, estateId).bind(4, kind).bind(5, lang).bind(6, lang);
        query.bind(7, kFallbackLang);
        // Comparing through string_view looks at the characters; == on two const char* would
        // compare addresses.
        auto& target = std::string_view{kind} == "sleeps" ? out.sleeps : out.extraInfo;
        while (query.step() == sql::StepResult::Row) {
            target.push_back(query.text(0));
        }
    }
    return out;
}

// Asks pricings for one estate, so the map holds one entry at most, and an unknown id gives
// nullopt. The map is local, so the entry can be moved out instead of copied.
std::optional<EstatePricing> Store::pricing(int estateId) {
    auto all = pricings(estateId);
    const auto found = all.find(estateId);
    if (found == all.end()) {
        return std::nullopt;
    }
    return std::move(found->second);
}

// One estate's pricing, or every estate's when none is named: four queries either way, so a list
// does not ask four times for each of its estates.
std::map<int, EstatePricing> Store::pricings(std::optional<int> estateId) {
    const ReadLease reader{leaseReader()};
    // ?1 is one numbered parameter used twice, so one bind is enough. Bound to NULL, it makes "?1
    // IS NULL" true and lets every row through.
    const auto bindEstate = [&](sql::Statement& query) {
        if (estateId) {
            query.bind(1, *estateId);
        } else {
            query.bindNull(1);
        }
    };
    // The estate query must run first: it creates the map entries that the other three queries add
    // to.
    std::map<int, EstatePricing> out{};
    sql::Statement estate{reader.db(), "SELECT id, max_guests, agency_fee_cents, deposit_percent FROM estate "
                                       "WHERE ?1 IS NULL OR id = ?1"};
    bindEstate(estate);
    while (estate.step() == sql::StepResult::Row) {
        EstatePricing& pricing{out[static_cast<int>(estate.integer(0))]};
        pricing.maxGuests = static_cast<int>(estate.integer(1));
        pricing.agencyFeeCents = static_cast<long>(estate.integer(2));
        pricing.depositPercent = static_cast<int>(estate.integer(3));
    }
    // Uses find rather than operator[], so a price or offer for an id missing from the estate
    // table is dropped instead of creating an entry without guest limit or fee. The pointer stays
    // valid because std::map does not move its elements.
    const auto pricingOf = [&](std::int64_t id) -> EstatePricing* {
        const auto found = out.find(static_cast<int>(id));
        return found == out.end() ? nullptr : &found->second;
    };
    sql::Statement prices{reader.db(),
                          "SELECT estate_id, guests, season, cents FROM nightly_price "
                          "WHERE ?1 IS NULL OR estate_id = ?1 ORDER BY estate_id, guests, season"};
    bindEstate(prices);
    while (prices.step() == sql::StepResult::Row) {
        EstatePricing* pricing{pricingOf(prices.integer(0))};
        const auto guests = static_cast<std::size_t>(prices.integer(1));
        const auto season = static_cast<std::size_t>(prices.integer(2));
        // Guests count from 1 and seasons run from 1 to 3. Both are reduced by one to index below,
        // so a 0 would wrap around to a huge unsigned index.
        if (pricing == nullptr || guests < 1 || season < 1 || season > 3) {
            continue;
        }
        // Guest numbers may have gaps, which are filled with zero prices. If rows exist for 1 and
        // 3 guests, the list grows to three entries and the second stays {0, 0, 0}. The price for
        // 3 guests in season 2 lands in nightly[2][1].
        if (pricing->nightly.size() < guests) {
            pricing->nightly.resize(guests, {0, 0, 0});
        }
        pricing->nightly[guests - 1][season - 1] = static_cast<long>(prices.integer(3));
    }
    // Offers keep their stored position order, and long stay discounts below come in ascending
    // min_nights.
    sql::Statement offers{reader.db(), "SELECT estate_id, from_md, to_md, percent FROM special_offer "
                                       "WHERE ?1 IS NULL OR estate_id = ?1 ORDER BY estate_id, position"};
    bindEstate(offers);
    while (offers.step() == sql::StepResult::Row) {
        if (EstatePricing * pricing{pricingOf(offers.integer(0))}) {
            pricing->offers.push_back({static_cast<int>(offers.integer(1)),
                                       static_cast<int>(offers.integer(2)),
                                       static_cast<int>(offers.integer(3))});
        }
    }
    sql::Statement longStays{reader.db(),
                             "SELECT estate_id, min_nights, percent FROM long_stay_discount "
                             "WHERE ?1 IS NULL OR estate_id = ?1 ORDER BY estate_id, min_nights"};
    bindEstate(longStays);
    while (longStays.step() == sql::StepResult::Row) {
        if (EstatePricing * pricing{pricingOf(longStays.integer(0))}) {
            pricing->longStays.push_back(
                {static_cast<int>(longStays.integer(1)), static_cast<int>(longStays.integer(2))});
        }
    }
    return out;
}

std::vector<SeasonPeriod> Store::seasonCalendar() {
    const ReadLease reader{leaseReader()};
    sql::Statement query{reader.db(), "SELECT from_md, to_md, season FROM season_period ORDER BY from_md"};
    std::vector<SeasonPeriod> out{};
    while (query.step() == sql::StepResult::Row) {
        out.push_back({static_cast<int>(query.integer(0)), static_cast<int>(query.integer(1)),
                       static_cast<int>(query.integer(2))});
    }
    return out;
}

// The selected columns are in the order of the record's members, because the braces below fill it
// by position.
std::vector<GuestbookRecord> Store::guestbook(int estateId) {
    const ReadLease reader{leaseReader()};
    sql::Statement query{reader.db(),
                         "SELECT heading, guest_name, note, entry_date, body FROM guestbook_entry "
                         "WHERE estate_id = ? ORDER BY position"};
    query.bind(1, estateId);
    std::vector<GuestbookRecord> out{};
    while (query.step() == sql::StepResult::Row) {
        out.push_back({query.text(0), query.text(1), query.text(2), query.text(3), query.text(4)});
    }
    return out;
}

// Applies the overlap test of createReservation to every estate at once, seeded reservations
// included, so a stay ending on checkIn does not count. The answer may be out of date once
// returned, and createReservation therefore checks the dates again under its lock.
std::set<int> Store::estatesTakenDuring(const CivilDate& checkIn, const CivilDate& checkOut) {
    const ReadLease reader{leaseReader()};
    sql::Statement query{reader.db(),
                         "SELECT DISTINCT estate_id FROM reservation WHERE check_in < ? AND check_out > ?"};
    query.bind(1, isoDate(checkOut)).bind(2, isoDate(checkIn));
    std::set<int> out{};
    while (query.step() == sql::StepResult::Row) {
        out.insert(static_cast<int>(query.integer(0)));
    }
    return out;
}

} // namespace svc
