/*
 * Builds the world a UI test runs in: a fixed zone, then the engine, then an app context with
 * English labels, then the registered screens. Tests enter a screen with show and touch it through
 * tap. recordScreen and registerHeaderScreen put a simpler screen under an existing name, so they
 * have to be called before that screen is entered.
 */
#include "tests/support/ui_fixture.h"

#include "app/header.h"
#include "app/navigation.h"

namespace test {

void UiFixture::SetUp() {
    AppHarness::SetUp();
    zone_ = std::make_unique<FixedTimeZone>("Europe/Rome");
    startEngine();
    // localMoment reads the zone in force, so the zone is set first: 10:00 in Rome on 1 March is
    // 09:00 UTC.
    startContext({"http://127.0.0.1:9", ""}, localMoment(2013, 3, 1, 10, 0));
    app::AppContext& c = context();
    c.lbl = {
        {"lblZone", "Zone"},
        {"lblDay", "Day"},
        {"lblMonth", "Month"},
        {"lblYear", "Year"},
        {"mobileNumOfNights", "Nights"},
        {"mobileNumOfGuests", "Guests"},
        {"mobileSearchAccomodation", "Search apartments"},
        {"mobileCheckInDate", "Check-in"},
        {"mobileCheckOutDate", "Check-out"},
        {"mobileSetDate", "Confirm"},
        {"mobileDateFrom", "From"},
        {"mobileDateTo", "to"},
        {"mobileFor", "for"},
        {"mobileWelcome", "Welcome"},
        {"mobileSearchAllZones", "Search all the zones"},
    };
    c.zoneList().front().title = "Search all the zones";
    c.clConfig.selectedZone = c.zoneList().front();
    app::registerScreens(engine().scenes());
}

void UiFixture::TearDown() {
    AppHarness::TearDown();
    // Restored last, so the harness tears down in the same zone.
    zone_.reset();
}

void UiFixture::recordScreen(const std::string& type) {
    engine().scenes().registerScene("page_" + type, [this, type] {
        entered.push_back(type);
        const app::AppContext& c = context();
        // Read while the new screen is being built, so an entry is true only if all three stashes
        // were emptied before that.
        stashesEmptyOnEntry.push_back(c.timerStash.empty() && c.transitionStash.empty() && c.gtStash.empty());
        app::ctx().currPageType = type;
        return eng::Group::create();
    });
}

void UiFixture::registerHeaderScreen(const std::string& type) {
    engine().scenes().registerScene("page_" + type, [type] {
        app::ctx().currPageType = type;
        eng::GroupRef screen = eng::Group::create();
        app::getMainMenu(screen);
        return screen;
    });
}

void UiFixture::show(const std::string& type) {
    // A failed ASSERT leaves only this helper, skipping the step; the calling test goes on.
    ASSERT_TRUE(engine().scenes().gotoScene("page_" + type, eng::Effect::None));
    engine().step();
}

void UiFixture::tap(const eng::DisplayObjectRef& object) {
    ASSERT_TRUE(object);
    tapAt(centreOf(*object));
}

std::vector<std::shared_ptr<eng::Image>> UiFixture::imagesOnScreen(const std::string& file) {
    std::vector<std::shared_ptr<eng::Image>> found;
    for (auto& image : onScreen<eng::Image>()) {
        if (image->fileName() == file) {
            found.push_back(image);
        }
    }
    return found;
}

} // namespace test
