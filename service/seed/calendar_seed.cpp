#include "service/seed/seed_data.h"

namespace svc::seed {

// Season 1 is low, 2 middle, 3 high. The winter holidays cross the new year, so they are two
// ranges. Days that no range covers would count as season 1; this calendar covers every day.
std::vector<SeasonPeriod> seasonCalendarSeed() {
    return {
        {101, 106, 3},  {107, 314, 1},   {315, 531, 2},   {601, 831, 3},
        {901, 1031, 2}, {1101, 1219, 1}, {1220, 1231, 3},
    };
}

} // namespace svc::seed
