/*
 * Gathers the demo content from its part builders into one value; only the bookings receive
 * today's date.
 */
#include "service/seed/seed_data.h"

namespace svc::seed {

SeedData buildSeedData(const CivilDate& today) {
    SeedData data{};
    data.zones = zoneSeeds();
    data.seasonCalendar = seasonCalendarSeed();
    data.estates = estateSeeds();
    data.bookings = bookingSeeds(today);
    data.cssDevices = cssDeviceSeeds();
    return data;
}

} // namespace svc::seed
