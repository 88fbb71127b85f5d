/*
 * Prepares the app's context and enters the first screen. startApp applies the display
 * configuration, registers the screens, makes the context current, fills it through initAppContext
 * and only then goes to the splash screen, so that the tables and dates are in place by then. The
 * fixed tables are built afresh on each call and returned by value. The dates in clConfig are all
 * derived from one start moment, which a caller can pin to a given day with startMoment.
 */
#include "app/startup.h"

#include "app/config.h"
#include "app/css_metrics.h"
#include "app/navigation.h"
#include "engine/engine.h"

namespace app {
namespace {

constexpr std::time_t secondsPerDay = 86400;

} // namespace

std::vector<LangEntry> buildLangTBL() {
    return {{1, "it"}, {2, "en"}, {3, "es"}, {4, "fr"}, {5, "de"},
            {6, "ru"}, {7, "nl"}, {8, "ja"}, {9, "pt"}, {10, "fi"}};
}

// Both lists hold the same ids in the same order, so a position means the same zone in either
// language. The entry with id 0 must stay first: buildClConfig takes the front of the English list
// as the initial selection.
std::vector<std::vector<ZoneEntry>> buildZoneListLang() {
    std::vector<ZoneEntry> italian{
        {0, "Ricerca per tutte le zone"},
        {6, "Fontana di Trevi"},
        {2, "Piazza Navona"},
        {5, "Piazza di Spagna"},
        {1, "San Pietro"},
        {4, "Colosseo"},
        {3, "Trastevere"},
        {17, "Parioli"},
        {18, "Termini"},
        {16, "Campo de'Fiori"},
        {9, "Colosseo - Olmata"},
        {19, "Altre zone"},
    };
    std::vector<ZoneEntry> english{
        {0, "Search all the zones"}, {6, "Trevi Fountain"},  {2, "Piazza Navona"},      {5, "Spanish steps"},
        {1, "Saint Peter"},          {4, "Colosseum"},       {3, "Trastevere area"},    {17, "Rome Parioli"},
        {18, "Termini station"},     {16, "Campo de'Fiori"}, {9, "Colosseum - Olmata"}, {19, "Other zones"},
    };
    return {std::move(italian), std::move(english)};
}

std::vector<SortKey> buildOrdinaList() {
    return {
        {"title", "lblName", "img_ico_ordina_nome-crescente.png", "img_ico_ordina_nome-decrescente.png"},
        {"price", "lblPrice", "img_ico_ordina_prezzo-crescente.png", "img_ico_ordina_prezzo-decrescente.png"},
        {"vote", "lblRating", "img_ico_ordina_voto-crescente.png", "img_ico_ordina_voto-decrescente.png"},
    };
}

ClConfig buildClConfig(std::time_t now, const std::vector<ZoneEntry>& englishZones) {
    ClConfig config;
    if (!englishZones.empty()) {
        config.selectedZone = englishZones.front();
    }
    // From the moment itself: its local reading is ambiguous in the hour that the autumn clock change
    // repeats.
    const auto daysLater = [now](int days) {
        // Adds days of 86400 seconds, so across a clock change the local hour moves by one: from
        // noon it lands on 11:00 or 13:00, still within the intended day.
        return calDateFromTime(now + static_cast<std::time_t>(days) * secondsPerDay);
    };
    config.minCheckin = daysLater(1);
    config.dataCheckin = daysLater(7);
    config.dataCheckout = daysLater(10);
    return config;
}

std::time_t startMoment(const std::string& today, std::time_t now) {
    // Exactly eight digits pass, so std::stoi below meets neither a sign nor a letter and does not
    // throw: "20130305" gives 2013, 3 and 5.
    if (today.size() != 8 || today.find_first_not_of("0123456789") != std::string::npos) {
        return now;
    }
    CalDate noon;
    noon.year = std::stoi(today.substr(0, 4));
    noon.month = std::stoi(today.substr(4, 2));
    noon.day = std::stoi(today.substr(6, 2));
    noon.hour = 12;
    const std::time_t moment = calDateToTime(noon);
    // A result of -1 counts as a failed conversion and falls back to now.
    return moment == static_cast<std::time_t>(-1) ? now : moment;
}

void initAppContext(AppContext& context, const StartupSettings& settings, std::time_t now) {
    context.css = builtInCss();
    context.requestHost = settings.requestHost;
    context.reservationAreaUrl = settings.reservationAreaUrl;
    context.currPageType = "splash";
    context.zoneListLang = buildZoneListLang();
    context.zoneListIndex = 2;
    context.ordinaList = buildOrdinaList();
    // Reads the English list, so zoneListLang has to be filled before this line.
    context.clConfig = buildClConfig(now, context.zoneListLang[1]);
    context.langTBL = buildLangTBL();
    context.timerStash.clear();
    context.transitionStash.clear();
    context.gtStash.clear();
}

void startApp(eng::Engine& engine, AppContext& context, const StartupSettings& settings, std::time_t start) {
    applyDisplayConfig(engine, readDisplayConfig(engine.device().info()));
    registerScreens(engine.scenes());
    setContext(&context);
    initAppContext(context, settings, start);
    gotoScreen("splash", eng::Effect::None);
}

} // namespace app
