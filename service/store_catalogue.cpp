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

std::vector<EstateSummary> Store::estateSummaries(int lang) {
    std::scoped_lock lock{mutex_};
    const std::string sqlText{
        std::string{"SELECT e.id, e.list_order, e.name, e.rating, e.address, "} + kZoneNameSql +
        ", e.zone_id, (SELECT picture FROM photo p WHERE p.estate_id = e.id ORDER BY position "
        "LIMIT 1) FROM estate e JOIN zone z ON z.id = e.zone_id ORDER BY e.list_order"};
    sql::Statement query{db_, sqlText.c_str()};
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
        summary.firstPicture = query.isNull(7) ? 0 : static_cast<int>(query.integer(7));
        out.push_back(std::move(summary));
    }
    return out;
}

std::optional<EstateRecord> Store::estate(int id, int lang) {
    std::scoped_lock lock{mutex_};
    const std::string sqlText{
        std::string{"SELECT e.id, e.name, e.rating, e.address, e.max_guests, "} + kZoneNameSql +
        ", COALESCE((SELECT description FROM estate_text t WHERE t.estate_id = e.id AND t.lang IN (?, ?) "
        "ORDER BY t.lang = ? DESC LIMIT 1), ''), e.lat, e.lng, e.video_path, "
        "EXISTS(SELECT 1 FROM guestbook_entry g WHERE g.estate_id = e.id) "
        "FROM estate e JOIN zone z ON z.id = e.zone_id WHERE e.id = ?"};
    sql::Statement query{db_, sqlText.c_str()};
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
    record.hasGuestbook = query.integer(10) != 0;
    return record;
}

bool Store::estateExists(int id) {
    std::scoped_lock lock{mutex_};
    sql::Statement query{db_, "SELECT 1 FROM estate WHERE id = ?"};
    query.bind(1, id);
    return query.step() == sql::StepResult::Row;
}

bool Store::zoneExists(int id) {
    std::scoped_lock lock{mutex_};
    sql::Statement query{db_, "SELECT 1 FROM zone WHERE id = ?"};
    query.bind(1, id);
    return query.step() == sql::StepResult::Row;
}

std::vector<int> Store::pictures(int estateId) {
    std::scoped_lock lock{mutex_};
    sql::Statement query{db_, "SELECT picture FROM photo WHERE estate_id = ? ORDER BY position"};
    query.bind(1, estateId);
    std::vector<int> out{};
    while (query.step() == sql::StepResult::Row) {
        out.push_back(static_cast<int>(query.integer(0)));
    }
    return out;
}

std::vector<AmenityRecord> Store::amenities(int estateId) {
    std::scoped_lock lock{mutex_};
    sql::Statement query{db_, "SELECT icon, title FROM amenity WHERE estate_id = ? ORDER BY position"};
    query.bind(1, estateId);
    std::vector<AmenityRecord> out{};
    while (query.step() == sql::StepResult::Row) {
        out.push_back({query.text(0), query.text(1)});
    }
    return out;
}

EstateLines Store::lines(int estateId, int lang) {
    std::scoped_lock lock{mutex_};
    EstateLines out{};
    sql::Statement title{db_, "SELECT sleeps_title FROM estate_text WHERE estate_id = ? AND lang IN (?, ?) "
                              "ORDER BY lang = ? DESC LIMIT 1"};
    title.bind(1, estateId).bind(2, lang).bind(3, kFallbackLang).bind(4, lang);
    if (title.step() == sql::StepResult::Row) {
        out.sleepsTitle = title.text(0);
    }
    for (const char* kind : {"sleeps", "info"}) {
        sql::Statement query{db_,
                             "SELECT text FROM estate_line WHERE estate_id = ? AND kind = ? AND lang = "
                             "(CASE WHEN EXISTS(SELECT 1 FROM estate_line WHERE estate_id = ? AND kind = ? "
                             "AND lang = ?) THEN ? ELSE ? END) ORDER BY position"};
        query.bind(1, estateId).bind(2, kind).bind(3, estateId).bind(4, kind).bind(5, lang).bind(6, lang);
        query.bind(7, kFallbackLang);
        auto& target = std::string_view{kind} == "sleeps" ? out.sleeps : out.extraInfo;
        while (query.step() == sql::StepResult::Row) {
            target.push_back(query.text(0));
        }
    }
    return out;
}

std::optional<EstatePricing> Store::pricing(int estateId) {
    std::scoped_lock lock{mutex_};
    EstatePricing pricing{};
    sql::Statement estate{db_,
                          "SELECT max_guests, agency_fee_cents, deposit_percent FROM estate WHERE id = ?"};
    estate.bind(1, estateId);
    if (estate.step() != sql::StepResult::Row) {
        return std::nullopt;
    }
    pricing.maxGuests = static_cast<int>(estate.integer(0));
    pricing.agencyFeeCents = static_cast<long>(estate.integer(1));
    pricing.depositPercent = static_cast<int>(estate.integer(2));
    sql::Statement prices{db_, "SELECT guests, season, cents FROM nightly_price WHERE estate_id = ? "
                               "ORDER BY guests, season"};
    prices.bind(1, estateId);
    while (prices.step() == sql::StepResult::Row) {
        const auto guests = static_cast<std::size_t>(prices.integer(0));
        const auto season = static_cast<std::size_t>(prices.integer(1));
        if (guests < 1 || season < 1 || season > 3) {
            continue;
        }
        if (pricing.nightly.size() < guests) {
            pricing.nightly.resize(guests, {0, 0, 0});
        }
        pricing.nightly[guests - 1][season - 1] = static_cast<long>(prices.integer(2));
    }
    sql::Statement offers{
        db_, "SELECT from_md, to_md, percent FROM special_offer WHERE estate_id = ? ORDER BY position"};
    offers.bind(1, estateId);
    while (offers.step() == sql::StepResult::Row) {
        pricing.offers.push_back({static_cast<int>(offers.integer(0)), static_cast<int>(offers.integer(1)),
                                  static_cast<int>(offers.integer(2))});
    }
    sql::Statement longStays{db_, "SELECT min_nights, percent FROM long_stay_discount WHERE estate_id = ? "
                                  "ORDER BY min_nights"};
    longStays.bind(1, estateId);
    while (longStays.step() == sql::StepResult::Row) {
        pricing.longStays.push_back(
            {static_cast<int>(longStays.integer(0)), static_cast<int>(longStays.integer(1))});
    }
    return pricing;
}

std::vector<SeasonPeriod> Store::seasonCalendar() {
    std::scoped_lock lock{mutex_};
    sql::Statement query{db_, "SELECT from_md, to_md, season FROM season_period ORDER BY from_md"};
    std::vector<SeasonPeriod> out{};
    while (query.step() == sql::StepResult::Row) {
        out.push_back({static_cast<int>(query.integer(0)), static_cast<int>(query.integer(1)),
                       static_cast<int>(query.integer(2))});
    }
    return out;
}

std::vector<GuestbookRecord> Store::guestbook(int estateId) {
    std::scoped_lock lock{mutex_};
    sql::Statement query{db_, "SELECT heading, guest_name, note, entry_date, body FROM guestbook_entry "
                              "WHERE estate_id = ? ORDER BY position"};
    query.bind(1, estateId);
    std::vector<GuestbookRecord> out{};
    while (query.step() == sql::StepResult::Row) {
        out.push_back({query.text(0), query.text(1), query.text(2), query.text(3), query.text(4)});
    }
    return out;
}

std::set<int> Store::estatesTakenDuring(const CivilDate& checkIn, const CivilDate& checkOut) {
    std::scoped_lock lock{mutex_};
    sql::Statement query{db_,
                         "SELECT DISTINCT estate_id FROM reservation WHERE check_in < ? AND check_out > ?"};
    query.bind(1, isoDate(checkOut)).bind(2, isoDate(checkIn));
    std::set<int> out{};
    while (query.step() == sql::StepResult::Row) {
        out.insert(static_cast<int>(query.integer(0)));
    }
    return out;
}

} // namespace svc
