/*
 * Checks the state the application starts with. One group derives the booking dates from a start
 * moment, in a fixed time zone so that clock changes can be reproduced; the other builds a whole
 * context and inspects its tables and initial record. A start moment, possibly pinned to a given
 * day, goes into buildClConfig, which counts whole days of seconds from it and stores the results
 * as local dates.
 */
#include "app/startup.h"
#include "tests/support/time_zone.h"

#include <gtest/gtest.h>

#include <ctime>

namespace app {
namespace {

using test::FixedTimeZone;
using test::localMoment;

// Months count from 1 and weekdays from 1 for Sunday, so Tuesday 1 January 2013 has weekday 3.
void expectDate(const CalDate& d, int year, int month, int day, int hour, int minute, int weekday) {
    EXPECT_EQ(d.year, year);
    EXPECT_EQ(d.month, month);
    EXPECT_EQ(d.day, day);
    EXPECT_EQ(d.hour, hour);
    EXPECT_EQ(d.minute, minute);
    EXPECT_EQ(d.weekday, weekday);
}

TEST(StartupDates, LateOnNewYearsEveCarriesTheTimeIntoTheNewYear) {
    // Must come before localMoment, because both that conversion and the dates built from it
    // depend on the zone in force.
    FixedTimeZone rome{"Europe/Rome"};
    const ClConfig config = buildClConfig(localMoment(2012, 12, 31, 23, 30), buildZoneListLang()[1]);
    // 1, 7 and 10 January 2013 are a Tuesday, a Monday and a Thursday.
    expectDate(config.minCheckin, 2013, 1, 1, 23, 30, 3);
    // The offsets from the start are 1, 7 and 10 days: 31 December gives 1, 7 and 10 January.
    expectDate(config.dataCheckin, 2013, 1, 7, 23, 30, 2);
    expectDate(config.dataCheckout, 2013, 1, 10, 23, 30, 5);
}

TEST(StartupDates, DaysAreWholeDaysOfSecondsAcrossTheSpringClockChange) {
    FixedTimeZone rome{"Europe/Rome"};
    // 31 March 2013 loses an hour at 02:00 in Rome: one day of seconds after 12:00 on the 30th is 13:00.
    const ClConfig config = buildClConfig(localMoment(2013, 3, 30, 12, 0), buildZoneListLang()[1]);
    // Adding 24 hours to 12:00 crosses the skipped hour and lands on 13:00. Advancing the calendar
    // date instead would give 12:00 and fail.
    expectDate(config.minCheckin, 2013, 3, 31, 13, 0, 1);
}

// 02:30 on 28 October 2012 happens twice in Rome (summer time ends at 03:00). A day of seconds after each of
// the two moments is a different local time, so the dates must come from the moment itself, not from its
// local reading, which cannot tell the two apart.
TEST(StartupDates, DaysCountFromTheMomentEvenInTheHourThatHappensTwice) {
    FixedTimeZone rome{"Europe/Rome"};
    struct Case {
        std::time_t startUp;
        int checkinHour; // 7 days later, standard time
    };
    const Case cases[] = {
        {1351384200, 1}, // 00:30 UTC: the first 02:30, still summer time
        {1351387800, 2}, // 01:30 UTC: the second 02:30, standard time
    };
    for (const Case& c : cases) {
        // expectDate fails on its own lines, so the trace tells which of the two moments was being
        // tested.
        SCOPED_TRACE(c.startUp);
        const ClConfig config = buildClConfig(c.startUp, buildZoneListLang()[1]);
        // From 00:30 UTC on the 28th, a day of seconds leads to 00:30 UTC on the 29th, which is
        // 01:30 in standard time. The other moment is an hour later and gives 02:30.
        expectDate(config.minCheckin, 2012, 10, 29, c.checkinHour, 30, 2);
        expectDate(config.dataCheckin, 2012, 11, 4, c.checkinHour, 30, 1);
        expectDate(config.dataCheckout, 2012, 11, 7, c.checkinHour, 30, 4);
    }
}

TEST(StartupDates, APinnedDayStartsTheClockAtItsNoonAndAnythingElseKeepsNow) {
    FixedTimeZone rome{"Europe/Rome"};
    const std::time_t now = localMoment(2026, 12, 24, 21, 48);
    EXPECT_EQ(startMoment("20270315", now), localMoment(2027, 3, 15, 12, 0));
    // The day the clocks change keeps its date at noon.
    EXPECT_EQ(startMoment("20270328", now), localMoment(2027, 3, 28, 12, 0));
    // A pinned day needs exactly eight digits. Empty, too short, too long, dashed or ending in a
    // letter, each of these must return the given moment unchanged.
    for (const char* notADay : {"", "2027031", "202703155", "2027-3-15", "2027031x"}) {
        EXPECT_EQ(startMoment(notADay, now), now) << notADay;
    }
    const ClConfig pinned = buildClConfig(startMoment("20270315", now), buildZoneListLang()[1]);
    // Seven days after 15 March 2027 is Monday the 22nd, still at noon because the clocks change
    // only on the 28th.
    expectDate(pinned.dataCheckin, 2027, 3, 22, 12, 0, 2);
}

TEST(StartupContext, BuildsTheTablesAndTheInitialRecord) {
    AppContext context;
    // Dirties the fresh context first, so the checks below prove that initAppContext resets these
    // fields and does not just rely on their defaults.
    context.currPageType = "apt_dett";
    context.timerStash["left over"] = nullptr;
    initAppContext(context, {"http://127.0.0.1:8080", "https://reservations.example/area/"},
                   std::time(nullptr));

    EXPECT_EQ(context.requestHost, "http://127.0.0.1:8080");
    EXPECT_EQ(context.reservationAreaUrl, "https://reservations.example/area/");
    EXPECT_EQ(context.currPageType, "splash");
    EXPECT_TRUE(context.prevPageType.empty());
    EXPECT_TRUE(context.lbl.empty());
    EXPECT_TRUE(context.timerStash.empty());
    EXPECT_TRUE(context.transitionStash.empty());
    EXPECT_TRUE(context.gtStash.empty());
    EXPECT_EQ(context.css.num("defaultFontSize22"), 22);

    const char* codes[] = {"it", "en", "es", "fr", "de", "ru", "nl", "ja", "pt", "fi"};
    // ASSERT protects the loop, which indexes ten elements.
    ASSERT_EQ(context.langTBL.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        // Ids follow the table order from 1, so index 7 holds id 8, "ja".
        EXPECT_EQ(context.langTBL[i].id, static_cast<int>(i) + 1);
        EXPECT_EQ(context.langTBL[i].code, codes[i]);
    }

    ASSERT_EQ(context.zoneListLang.size(), 2u);
    // Counts from 1, so 2 selects element 1, the English list.
    EXPECT_EQ(context.zoneListIndex, 2);
    EXPECT_EQ(&context.zoneList(), &context.zoneListLang[1]);
    // Both lists hold the same ids in the same order. A selected position therefore means the same
    // zone after a language change; reordering only one list would break that.
    const int ids[] = {0, 6, 2, 5, 1, 4, 3, 17, 18, 16, 9, 19};
    for (const auto& list : context.zoneListLang) {
        ASSERT_EQ(list.size(), 12u);
        for (size_t i = 0; i < 12; ++i) {
            EXPECT_EQ(list[i].id, ids[i]);
        }
    }
    EXPECT_EQ(context.zoneListLang[0][4].title, "San Pietro");
    EXPECT_EQ(context.zoneListLang[1][4].title, "Saint Peter");
    EXPECT_EQ(context.zoneListLang[0][9].title, "Campo de'Fiori");
    EXPECT_EQ(context.zoneListLang[1][11].title, "Other zones");

    ASSERT_EQ(context.ordinaList.size(), 3u);
    EXPECT_EQ(context.ordinaList[1].orderBy, "price");
    EXPECT_EQ(context.ordinaList[1].lbl, "lblPrice");
    EXPECT_EQ(context.ordinaList[2].img_desc, "img_ico_ordina_voto-decrescente.png");
    EXPECT_EQ(context.ordinaList[0].img_asc, "img_ico_ordina_nome-crescente.png");

    const ClConfig& c = context.clConfig;
    EXPECT_EQ(c.langId, 2);
    EXPECT_EQ(c.langCode, "en");
    EXPECT_EQ(c.clId, "0");
    EXPECT_FALSE(c.loggedIn());
    EXPECT_TRUE(c.searchFirstAccess);
    // Position 1 is the first entry, the one with id 0 that stands for all zones.
    EXPECT_EQ(c.selectedZoneIndex, 1);
    EXPECT_EQ(c.selectedZone.id, 0);
    EXPECT_EQ(c.selectedZone.title, "Search all the zones");
    EXPECT_EQ(c.guestsNum, 2);
    // Agrees with the default dates, which lie 7 and 10 days after the start.
    EXPECT_EQ(c.nightsNum, 3);
    EXPECT_EQ(c.orderBy, "");
    EXPECT_EQ(c.orderHow, "");
    EXPECT_EQ(c.lastListPosition, 0);
    EXPECT_TRUE(c.selectedEstates.empty());
    EXPECT_EQ(c.currEstateID, "0");
    EXPECT_EQ(c.currEstateIndex, 0);
    EXPECT_TRUE(c.lastEstateListIds.empty());
    EXPECT_EQ(c.lastError, "");
}

TEST(StartupContext, ZoneListIndexOutOfRangeFallsBackToEnglish) {
    AppContext context;
    initAppContext(context, {}, std::time(nullptr));
    // 7 lies above and 0 below the valid positions 1 and 2. Reading through zoneList must fall
    // back in both cases.
    context.zoneListIndex = 7;
    EXPECT_EQ(&context.zoneList(), &context.zoneListLang[1]);
    context.zoneListIndex = 0;
    EXPECT_EQ(&context.zoneList(), &context.zoneListLang[1]);
    // With no lists at all there is nothing to fall back to, yet the call must still return an
    // empty list to read from.
    context.zoneListLang.clear();
    EXPECT_TRUE(context.zoneList().empty());
}

} // namespace
} // namespace app
