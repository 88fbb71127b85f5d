#pragma once

#include "service/civil_date.h"
#include "service/stay_quote.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The demo agency's content, built in memory and written by the store in one transaction when
// the database is new. Everything here is invented; the same day gives the same data.
namespace svc::seed {

// A text in English with its Italian version; other languages read the English one.
struct LocalText {
    std::string en{};
    std::string it{};
};

struct ZoneSeed {
    int id{0};
    std::string titleIt{};
    std::string titleEn{};
    double lat{0};
    double lng{0};
};

struct AmenitySeed {
    std::string icon{};
    std::string title{};
};

struct GuestbookSeed {
    std::string heading{};
    std::string guestName{};
    std::string note{};
    std::string date{};
    std::string text{};
};

struct EstateSeed {
    int id{0};
    int listOrder{0};
    std::string name{};
    int zoneId{0};
    std::optional<std::string> locality{};
    int rating{0};
    std::string address{};
    double lat{0};
    double lng{0};
    int maxGuests{2};
    std::string videoPath{};
    long agencyFeeCents{0};
    int depositPercent{30};
    LocalText description{};
    LocalText sleepsTitle{};
    std::vector<LocalText> sleeps{};
    std::vector<LocalText> extraInfo{};
    std::vector<int> pictures{};
    std::vector<AmenitySeed> amenities{};
    std::vector<std::array<long, 3>> nightlyCents{};
    std::vector<SpecialOffer> offers{};
    std::vector<LongStayDiscount> longStays{};
    std::vector<GuestbookSeed> guestbook{};
};

struct BookingSeed {
    int estateId{0};
    CivilDate checkIn{};
    CivilDate checkOut{};
    int guests{2};
    std::string nameFull{};
    std::string email{};
};

struct CssDeviceSeed {
    std::string model{};
    std::optional<std::string> platformName{};
    std::optional<std::string> platformVersion{};
    std::vector<std::pair<std::string, std::string>> overrides{};
};

struct SeedData {
    std::vector<ZoneSeed> zones{};
    std::vector<SeasonPeriod> seasonCalendar{};
    std::vector<EstateSeed> estates{};
    std::vector<BookingSeed> bookings{};
    std::vector<CssDeviceSeed> cssDevices{};
};

// Reservations of the seed are placed relative to `today`, so that a search in the next weeks
// shows some estates as taken.
SeedData buildSeedData(const CivilDate& today);

// The parts, one file each.
std::vector<ZoneSeed> zoneSeeds();
std::vector<SeasonPeriod> seasonCalendarSeed();
std::vector<CssDeviceSeed> cssDeviceSeeds();
std::vector<EstateSeed> estateSeeds();
std::vector<BookingSeed> bookingSeeds(const CivilDate& today);

// The 22 amenity icons the app carries, with their names.
const std::vector<AmenitySeed>& amenityCatalogue();

} // namespace svc::seed
