#pragma once
#include "app/app_context.h"

#include <ctime>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace app {

struct StartupSettings {
    std::string requestHost;        // scheme and host of the service, no trailing "/"
    std::string reservationAreaUrl; // opened in the browser after a booking
};

// The moment the app's dates count from: noon of `today` (YYYYMMDD, local time) when it is given and valid,
// otherwise `now`. Noon keeps the day whole whatever the summer-time rules of the zone.
std::time_t startMoment(const std::string& today, std::time_t now);

// The fixed tables.
std::vector<LangEntry> buildLangTBL();
std::vector<std::vector<ZoneEntry>> buildZoneListLang(); // [0] Italian, [1] English
std::vector<SortKey> buildOrdinaList();
// The app-state record with its initial values; the three dates are `now` plus 1, 7 and 10 days in local
// time.
ClConfig buildClConfig(std::time_t now, const std::vector<ZoneEntry>& englishZones);

// Start-up steps 2-4 and 6 on a context: style metrics, requestHost, currPageType "splash", the tables,
// clConfig, empty stashes.
void initAppContext(AppContext& context, const StartupSettings& settings, std::time_t now);

// The whole start-up on an engine: display configuration, screen modules, the context (made current), the
// status bar, and the splash screen entered with no effect. The dates count from `start` (see startMoment).
void startApp(eng::Engine& engine, AppContext& context, const StartupSettings& settings,
              std::time_t start = std::time(nullptr));

} // namespace app
