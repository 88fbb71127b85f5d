/*
 * Fills the database with a complete starting data set in one transaction. Store::writeSeed calls
 * the table writers in order: zones, calendar and device styles, then each estate with everything
 * that hangs on it, then the seed reservations. The writers return false at their first failed
 * insert and clean nothing up, leaving that to the transaction opened by writeSeed. A marker row
 * goes in last, just before the commit.
 */
#include "service/store.h"

#include "service/seed/seed_data.h"

namespace svc {
namespace {

// These numbers are stored in the lang columns and must agree with the queries in
// store_catalogue.cpp, which test for 1 to pick Italian titles and fall back to 2 for English.
constexpr int kItalian{1};
constexpr int kEnglish{2};

// Rows written before a failure are not removed here, so it must run inside the caller's
// transaction. The statement is created anew for each zone, so no binding carries over from the
// one before.
bool writeZones(sql::Database& db, const std::vector<seed::ZoneSeed>& zones) {
    for (const auto& zone : zones) {
        sql::Statement insert{db, "INSERT INTO zone(id, title_it, title_en) VALUES(?, ?, ?)"};
        if (!insert.bind(1, zone.id).bind(2, zone.titleIt).bind(3, zone.titleEn).run()) {
            return false;
        }
    }
    return true;
}

bool writeCalendar(sql::Database& db, const std::vector<SeasonPeriod>& calendar) {
    for (const auto& period : calendar) {
        sql::Statement insert{db, "INSERT INTO season_period(from_md, to_md, season) VALUES(?, ?, ?)"};
        if (!insert.bind(1, period.fromMonthDay).bind(2, period.toMonthDay).bind(3, period.season).run()) {
            return false;
        }
    }
    return true;
}

// Writes one row for each language, even where a text is empty. The English row is the one that
// readers of any other language fall back to.
bool writeLocalText(sql::Database& db, int estateId, const seed::EstateSeed& estate) {
    for (const int lang : {kItalian, kEnglish}) {
        const bool italian{lang == kItalian};
        sql::Statement insert{db, "INSERT INTO estate_text(estate_id, lang, description, sleeps_title) "
                                  "VALUES(?, ?, ?, ?)"};
        insert.bind(1, estateId)
            .bind(2, lang)
            .bind(3, italian ? estate.description.it : estate.description.en)
            .bind(4, italian ? estate.sleepsTitle.it : estate.sleepsTitle.en);
        if (!insert.run()) {
            return false;
        }
    }
    return true;
}

// Stores one list of lines under the given kind, in both languages. Store::lines chooses a single
// language for a whole kind, so both sets have to be complete.
bool writeLines(sql::Database& db, int estateId, const char* kind,
                const std::vector<seed::LocalText>& lines) {
    for (const int lang : {kItalian, kEnglish}) {
        // Restarts for each language, so a line and its translation share a position. Two lines
        // give four rows: positions 1 and 2 in Italian, then 1 and 2 in English.
        int position{1};
        for (const auto& line : lines) {
            sql::Statement insert{db, "INSERT INTO estate_line(estate_id, lang, kind, position, text) "
                                      "VALUES(?, ?, ?, ?, ?)"};
            insert.bind(1, estateId).bind(2, lang).bind(3, kind).bind(4, position++);
            insert.bind(5, lang == kItalian ? line.it : line.en);
            if (!insert.run()) {
                return false;
            }
        }
    }
    return true;
}

// List order becomes the position column, counted from 1. The first picture is therefore the one
// estateSummaries shows.
bool writeMedia(sql::Database& db, const seed::EstateSeed& estate) {
    int position{1};
    for (const int picture : estate.pictures) {
        sql::Statement insert{db, "INSERT INTO photo(estate_id, position, picture) VALUES(?, ?, ?)"};
        if (!insert.bind(1, estate.id).bind(2, position++).bind(3, picture).run()) {
            return false;
        }
    }
    // Amenities are numbered separately from the photos, so the counter starts again.
    position = 1;
    for (const auto& amenity : estate.amenities) {
        sql::Statement insert{db, "INSERT INTO amenity(estate_id, position, icon, title) VALUES(?, ?, ?, ?)"};
        if (!insert.bind(1, estate.id)
                 .bind(2, position++)
                 .bind(3, amenity.icon)
                 .bind(4, amenity.title)
                 .run()) {
            return false;
        }
    }
    return true;
}

// The guest number is not in the seed data: it is the place of the row, the first being the price
// for one guest. Leaving out a row would shift the prices of all larger groups.
bool writePrices(sql::Database& db, const seed::EstateSeed& estate) {
    int guests{1};
    for (const auto& row : estate.nightlyCents) {
        // Three seasons are written for each row, the range Store::pricings accepts. The third
        // row's second value is stored as guests 3, season 2, and is read back into nightly[2][1].
        for (int season = 1; season <= 3; ++season) {
            sql::Statement insert{
                db, "INSERT INTO nightly_price(estate_id, guests, season, cents) VALUES(?, ?, ?, ?)"};
            insert.bind(1, estate.id).bind(2, guests).bind(3, season);
            if (!insert.bind(4, row[static_cast<std::size_t>(season - 1)]).run()) {
                return false;
            }
        }
        ++guests;
    }
    int position{1};
    for (const auto& offer : estate.offers) {
        sql::Statement insert{db, "INSERT INTO special_offer(estate_id, position, from_md, to_md, percent) "
                                  "VALUES(?, ?, ?, ?, ?)"};
        insert.bind(1, estate.id).bind(2, position++).bind(3, offer.fromMonthDay).bind(4, offer.toMonthDay);
        if (!insert.bind(5, offer.percent).run()) {
            return false;
        }
    }
    // Discounts carry no position, since they are read back sorted by min_nights.
    for (const auto& discount : estate.longStays) {
        sql::Statement insert{
            db, "INSERT INTO long_stay_discount(estate_id, min_nights, percent) VALUES(?, ?, ?)"};
        if (!insert.bind(1, estate.id).bind(2, discount.minNights).bind(3, discount.percent).run()) {
            return false;
        }
    }
    return true;
}

bool writeGuestbook(sql::Database& db, const seed::EstateSeed& estate) {
    int position{1};
    for (const auto& entry : estate.guestbook) {
        sql::Statement insert{db,
                              "INSERT INTO guestbook_entry(estate_id, position, heading, guest_name, note, "
                              "entry_date, body) VALUES(?, ?, ?, ?, ?, ?, ?)"};
        insert.bind(1, estate.id).bind(2, position++).bind(3, entry.heading).bind(4, entry.guestName);
        if (!insert.bind(5, entry.note).bind(6, entry.date).bind(7, entry.text).run()) {
            return false;
        }
    }
    return true;
}

// Writes the estate row first, then the rows that refer to its id. The && chain stops at the first
// writer that fails, and the result does not say which one it was.
bool writeEstate(sql::Database& db, const seed::EstateSeed& estate) {
    sql::Statement insert{
        db, "INSERT INTO estate(id, list_order, name, zone_id, locality, rating, address, lat, lng, "
            "max_guests, video_path, agency_fee_cents, deposit_percent) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"};
    insert.bind(1, estate.id).bind(2, estate.listOrder).bind(3, estate.name).bind(4, estate.zoneId);
    // A locality stored as non-NULL takes the place of the zone title wherever the zone name is
    // read.
    insert.bind(5, estate.locality).bind(6, estate.rating).bind(7, estate.address).bind(8, estate.lat);
    insert.bind(9, estate.lng).bind(10, estate.maxGuests).bind(11, estate.videoPath);
    insert.bind(12, estate.agencyFeeCents).bind(13, estate.depositPercent);
    return insert.run() && writeLocalText(db, estate.id, estate) &&
           writeLines(db, estate.id, "sleeps", estate.sleeps) &&
           writeLines(db, estate.id, "info", estate.extraInfo) && writeMedia(db, estate) &&
           writePrices(db, estate) && writeGuestbook(db, estate);
}

// Seed reservations exist to occupy dates. Both overlap queries count them, while
// reservationByCode skips them because their source is 'seed'. They have no client and no price,
// and all guests are stored as adults.
bool writeBookings(sql::Database& db, const std::vector<seed::BookingSeed>& bookings) {
    int number{1};
    // Read once, so all seed reservations share the same created_at.
    const std::string now{utcTimestamp()};
    for (const auto& booking : bookings) {
        sql::Statement insert{
            db, "INSERT INTO reservation(code, estate_id, check_in, check_out, adults, "
                "children_over, children_under, client_id, name_full, email, country, phone, lang, "
                "total_cents, deposit_cents, source, created_at) "
                "VALUES(?, ?, ?, ?, ?, 0, 0, NULL, ?, ?, '', '', 2, 0, 0, 'seed', ?)"};
        // Codes are numbered in list order: SEED1, SEED2 and so on.
        insert.bind(1, "SEED" + std::to_string(number++)).bind(2, booking.estateId);
        insert.bind(3, isoDate(booking.checkIn)).bind(4, isoDate(booking.checkOut)).bind(5, booking.guests);
        if (!insert.bind(6, booking.nameFull).bind(7, booking.email).bind(8, now).run()) {
            return false;
        }
    }
    return true;
}

// Devices are numbered in list order, and that number is also the key by which css_override rows
// point to their device. Reordering the list thus renumbers both tables consistently.
bool writeCss(sql::Database& db, const std::vector<seed::CssDeviceSeed>& devices) {
    int devicePosition{1};
    for (const auto& device : devices) {
        sql::Statement insert{db, "INSERT INTO css_device(position, model, platform_name, platform_version) "
                                  "VALUES(?, ?, ?, ?)"};
        insert.bind(1, devicePosition).bind(2, device.model).bind(3, device.platformName);
        if (!insert.bind(4, device.platformVersion).run()) {
            return false;
        }
        // Overrides are counted from 1 within each device, which preserves their order.
        int position{1};
        for (const auto& [type, value] : device.overrides) {
            sql::Statement entry{db, "INSERT INTO css_override(device_position, position, type, value) "
                                     "VALUES(?, ?, ?, ?)"};
            if (!entry.bind(1, devicePosition).bind(2, position++).bind(3, type).bind(4, value).run()) {
                return false;
            }
        }
        ++devicePosition;
    }
    return true;
}

} // namespace

// Takes no lock, unlike the writes in store_bookings.cpp, so the caller has to keep other users of
// db_ away while it runs. Each error return leaves before the commit.
bool Store::writeSeed(const seed::SeedData& data) {
    sql::Transaction transaction{db_};
    if (!transaction.active()) {
        return fail("cannot start the seed");
    }
    // Zones come before the estates that name them in zone_id, and the reservations further down
    // come after the estates they book.
    if (!writeZones(db_, data.zones) || !writeCalendar(db_, data.seasonCalendar) ||
        !writeCss(db_, data.cssDevices)) {
        return fail("cannot write the agency tables");
    }
    for (const auto& estate : data.estates) {
        if (!writeEstate(db_, estate)) {
            return fail("cannot write estate " + std::to_string(estate.id));
        }
    }
    if (!writeBookings(db_, data.bookings)) {
        return fail("cannot write the seed reservations");
    }
    // Being part of the same transaction, the marker can only be committed along with all the data
    // above, so its presence means the seed is complete.
    sql::Statement marker{db_, "INSERT INTO meta(key, value) VALUES('seeded', ?)"};
    if (!marker.bind(1, utcTimestamp()).run()) {
        return fail("cannot write the seed marker");
    }
    return transaction.commit() || fail("cannot commit the seed");
}

} // namespace svc
