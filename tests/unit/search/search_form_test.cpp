/*
 * Builds the search form in a UI fixture, taps its controls and checks both the visible texts and
 * the shared clConfig. show("init_search") builds the form from clConfig and taps write back to
 * it, so a test that needs another date or language sets it before show. Screens the form leaves
 * for are recorded, and their names appear in entered. A tap alone does not finish a change of
 * screen: engine().step() must follow, and animations move on through runFor.
 */
#include "app/dates/date_text.h"
#include "app/navigation.h"
#include "engine/display/group.h"
#include "tests/support/ui_fixture.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

using test::localMoment;

// Finds the controls by image file and position on the canvas. The helpers look at the current
// screen, so show has to come before them.
class SearchForm : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        recordScreen("select_date");
        recordScreen("lista_search");
        recordScreen("cl_login");
    }

    // The stepper buttons of a kind ("meno" or "piu"), nights first, then guests.
    std::vector<std::shared_ptr<eng::Image>> steppers(const char* kind) {
        auto found = visibleImages(std::string{"img_btn_"} + kind + ".png");
        // Sorting by the top edge makes the result independent of the order in which the images
        // are found. The nights row stands above the guests row, which is why index 0 means nights
        // and index 1 guests.
        std::sort(found.begin(), found.end(),
                  [](const auto& a, const auto& b) { return a->canvasBounds().y < b->canvasBounds().y; });
        return found;
    }
    // The buttons are looked up again at each tap, so no pointer from an earlier build is kept.
    // at() throws if the row is not visible, and the test fails there instead of tapping something
    // else.
    void tapNights(const char* kind) { tap(steppers(kind).at(0)); }
    void tapGuests(const char* kind) { tap(steppers(kind).at(1)); }

    std::string longDate(const CalDate& date) {
        return dateText::formatCustom(date, "#d# #MM# #yy#", context().clConfig.langCode, "");
    }

    // Gives an empty pointer when the button is not visible, so a test can assert on it before
    // tapping.
    std::shared_ptr<eng::DisplayObject> zoneButton() {
        const auto image = visibleImage("img_btn_zona.png");
        return image ? std::static_pointer_cast<eng::DisplayObject>(image) : nullptr;
    }
    // The zone drop-down's panel: the group that holds the panel background.
    eng::Group* zonePanel() {
        // Searches the images on screen rather than the visible ones, because a test fetches the
        // panel while it is still closed.
        const auto backgrounds = imagesOnScreen("img_bg_tendina.png");
        if (backgrounds.empty() || backgrounds.front()->parent() == nullptr) {
            return nullptr;
        }
        // Two levels up from the background image. The first parent was checked above because this
        // step goes through it; the second may still be null, so callers check the result.
        return backgrounds.front()->parent()->parent();
    }
};

TEST_F(SearchForm, BuildingShowsTheFieldsAndMovesTheCheckoutWithTheCheckin) {
    ClConfig& config = context().clConfig;
    config.dataCheckin = calDateFromTime(localMoment(2013, 3, 5, 10, 0));
    config.nightsNum = 4;
    show("init_search");
    EXPECT_EQ(context().currPageType, "init_search");
    // The test sets no check-out: building the form works it out from check-in and nights, 5 March
    // plus 4 giving 9 March.
    EXPECT_EQ(config.dataCheckout.day, 9);
    EXPECT_EQ(config.dataCheckout.month, 3);
    EXPECT_TRUE(visibleText("Zone:"));
    EXPECT_TRUE(visibleText("Check-in:"));
    EXPECT_TRUE(visibleText("Nights:"));
    EXPECT_TRUE(visibleText("Check-out:"));
    EXPECT_TRUE(visibleText("Guests:"));
    EXPECT_TRUE(visibleText("Search all the zones"));
    EXPECT_TRUE(visibleText("5 March 2013"));
    EXPECT_TRUE(visibleText("9 March 2013"));
    EXPECT_TRUE(visibleText("4"));
    EXPECT_TRUE(visibleText("2"));
    EXPECT_TRUE(visibleText("Search apartments"));
    // The header bar is drawn first, the form below it.
    EXPECT_TRUE(visibleImage("img_bg_head.png"));
    EXPECT_GE(visibleText("Zone:")->canvasBounds().y, 166);
}

TEST_F(SearchForm, DatesAreShownInTheInterfaceLanguage) {
    context().clConfig.dataCheckin = calDateFromTime(localMoment(2013, 3, 5, 10, 0));
    // Set before show, since the form takes its language when it is built. Nights keep their
    // default of 3, so the check-out reads 8 March.
    context().clConfig.langCode = "it";
    show("init_search");
    EXPECT_TRUE(visibleText("5 Marzo 2013"));
    EXPECT_TRUE(visibleText("8 Marzo 2013"));
}

TEST_F(SearchForm, NightsOneStaysOneAndTheCheckoutFollowsEveryStep) {
    ClConfig& config = context().clConfig;
    config.dataCheckin = calDateFromTime(localMoment(2013, 3, 5, 10, 0));
    show("init_search");
    // Nights start at 3, so two taps reach 1 and the check-out 6 March; the third tap below must
    // change neither.
    tapNights("meno");
    tapNights("meno");
    EXPECT_EQ(config.nightsNum, 1);
    EXPECT_TRUE(visibleText("6 March 2013"));
    tapNights("meno");
    EXPECT_EQ(config.nightsNum, 1);
    EXPECT_TRUE(visibleText("1"));
    EXPECT_TRUE(visibleText("6 March 2013"));
    for (int i = 0; i < 42; ++i) {
        tapNights("piu");
    }
    // 1 plus 42 taps is 43. From 5 March, 26 days reach the end of the month and the other 17 lead
    // to 17 April.
    EXPECT_EQ(config.nightsNum, 43);
    EXPECT_TRUE(visibleText("43"));
    EXPECT_TRUE(visibleText("17 April 2013"));
    // Compared in seconds, so the time of day has to match as well as the date.
    EXPECT_EQ(calDateToTime(config.dataCheckout) - calDateToTime(config.dataCheckin), 43 * 86400);
}

TEST_F(SearchForm, GuestsStepWithoutTouchingTheDates) {
    ClConfig& config = context().clConfig;
    show("init_search");
    // Read after show, because building the form recomputes the check-out; an earlier value could
    // differ for that reason alone.
    const std::time_t checkout = calDateToTime(config.dataCheckout);
    tapGuests("meno");
    tapGuests("meno");
    EXPECT_EQ(config.guestsNum, 1);
    tapGuests("piu");
    tapGuests("piu");
    tapGuests("piu");
    EXPECT_EQ(config.guestsNum, 4);
    // Nights still stand at 3, so this 4 is not theirs.
    EXPECT_TRUE(visibleText("4"));
    EXPECT_EQ(calDateToTime(config.dataCheckout), checkout);
}

TEST_F(SearchForm, TheZoneButtonOpensAndClosesTheDropDownWithoutChangingTheZone) {
    show("init_search");
    // A plain pointer into the current build of the form. It serves both before and after the
    // panel opens, as long as show is not called in between.
    eng::Group* panel = zonePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(visibleText("Trevi Fountain"));
    const auto button = zoneButton();
    ASSERT_TRUE(button);
    tap(button);
    // Long enough for the opening to finish: the checks below expect the full height, full opacity
    // and the button's half turn.
    runFor(350);
    EXPECT_NEAR(panel->yScale, 1, 0.001);
    EXPECT_NEAR(panel->alpha, 1, 0.001);
    // The rotation sits on the button's parent, so the button image itself reports no turn.
    EXPECT_NEAR(button->parent()->rotation, 180, 0.01);
    // Every zone of the list is on the open panel, in list order, 10 units apart.
    std::vector<float> tops;
    for (const ZoneEntry& zone : context().zoneList()) {
        const auto title = visibleTexts(zone.title);
        ASSERT_FALSE(title.empty()) << zone.title;
        // The chosen zone's title can be visible twice, in the field and in the list, so the last
        // match is taken as the list's. The values are centres, which is enough for comparing the
        // order.
        tops.push_back(centreOf(*title.back()).y);
    }
    for (size_t i = 1; i < tops.size(); ++i) {
        EXPECT_GT(tops[i], tops[i - 1]);
    }
    const auto items = visibleImages("img_voce_tendina.png");
    ASSERT_EQ(items.size(), context().zoneList().size());
    // The gap is the second item's top minus the first item's bottom: with tops at 300 and 370 and
    // a height of 60, it is 370 - 360 = 10.
    EXPECT_NEAR(items[1]->canvasBounds().y - (items[0]->canvasBounds().y + items[0]->canvasBounds().h), 10,
                0.01);

    tap(button);
    runFor(350);
    EXPECT_FALSE(visibleText("Trevi Fountain"));
    EXPECT_NEAR(button->parent()->rotation, 0, 0.01);
    // Opening and closing leaves the starting choice, index 1 with id 0, as it was.
    EXPECT_EQ(context().clConfig.selectedZoneIndex, 1);
    EXPECT_EQ(context().clConfig.selectedZone.id, 0);
}

TEST_F(SearchForm, ChoosingAZoneSetsItClosesThePanelAndSwellsTheTitle) {
    show("init_search");
    tap(zoneButton());
    runFor(350);
    const auto item = visibleText("Trastevere area");
    ASSERT_TRUE(item);
    tap(item);
    // Position and id are separate numbers: this zone has index 7 and id 3, and a choice has to
    // set both along with the title.
    EXPECT_EQ(context().clConfig.selectedZoneIndex, 7);
    EXPECT_EQ(context().clConfig.selectedZone.id, 3);
    EXPECT_EQ(context().clConfig.selectedZone.title, "Trastevere area");
    runFor(200);
    // The zone field's title (above the panel, which is folding away).
    std::shared_ptr<eng::Text> fieldTitle;
    // The same title is visible in the field and in the folding panel, so the position on the
    // canvas tells them apart.
    for (const auto& text : visibleTexts("Trastevere area")) {
        if (centreOf(*text).y < 300) {
            fieldTitle = text;
        }
    }
    ASSERT_TRUE(fieldTitle);
    // Checked in the middle of the swelling, 200 after the tap; after 400 more the title must be
    // back at its normal size.
    EXPECT_NEAR(fieldTitle->xScale, 1.1, 0.02);
    runFor(400);
    EXPECT_NEAR(fieldTitle->xScale, 1, 0.001);
    // One match is left, the field's own title, which shows that the list entry has gone with the
    // panel.
    EXPECT_EQ(visibleTexts("Trastevere area").size(), 1u);
    EXPECT_NEAR(zoneButton()->parent()->rotation, 0, 0.01);
    EXPECT_FALSE(visibleText("Trevi Fountain"));
}

TEST_F(SearchForm, AClosedPanelTakesNoTouchesAndAnOpenOneKeepsThemFromTheRowsBeneath) {
    show("init_search");
    const auto plus = steppers("piu").at(0);
    // Keeps the point, not the button, because the second tap must land on the same place when the
    // panel covers it.
    const eng::Vec2 nightsPlus = centreOf(*plus);
    // With the panel closed the tap reaches the button beneath, and nights go from 3 to 4.
    tap(nightsPlus);
    EXPECT_EQ(context().clConfig.nightsNum, 4);

    tap(zoneButton());
    runFor(350);
    const int zoneBefore = context().clConfig.selectedZoneIndex;
    tap(nightsPlus);
    EXPECT_EQ(context().clConfig.nightsNum, 4);
    // The tap chose the zone under the finger instead.
    EXPECT_NE(context().clConfig.selectedZoneIndex, zoneBefore);
}

TEST_F(SearchForm, TheFirstVisitGlowTurnsUntilTheCalendarButtonIsUsed) {
    show("init_search");
    const auto glow = visibleImage("light_cal.png");
    ASSERT_TRUE(glow);
    EXPECT_NEAR(centreOf(*glow).x, centreOf(*visibleImage("img_btn_calendario.png")).x, 0.5);
    const float before = glow->rotation;
    runFor(350);
    // Adding 360 keeps the difference positive when the angle has wrapped: from 350 to 170 gives
    // 170 - 350 + 360 = 180. The wide tolerance allows for the length of the frames.
    EXPECT_NEAR(std::fmod(glow->rotation - before + 360, 360), 180, 12);

    tap(visibleImage("img_btn_calendario.png"));
    EXPECT_FALSE(context().clConfig.searchFirstAccess);
    EXPECT_FALSE(visibleImage("light_cal.png"));
    engine().step();
    EXPECT_EQ(entered, std::vector<std::string>{"select_date"});
    EXPECT_TRUE(stashesEmptyOnEntry.back());

    runFor(1000);
    // The form is built anew, so the glow stays away because of the flag in clConfig and not
    // because of anything left from the first build.
    show("init_search");
    EXPECT_FALSE(visibleImage("light_cal.png"));
}

TEST_F(SearchForm, LeavingByTheHeaderKeepsTheGlowForTheNextVisit) {
    show("init_search");
    tap(visibleImage("img_head_omino1.png"));
    engine().step();
    EXPECT_EQ(entered, std::vector<std::string>{"cl_login"});
    // The counterpart of the calendar test: the header button does not clear the flag, so the next
    // build shows the glow again.
    EXPECT_TRUE(context().clConfig.searchFirstAccess);
    runFor(1000);
    show("init_search");
    EXPECT_TRUE(visibleImage("light_cal.png"));
}

TEST_F(SearchForm, TheSearchButtonOpensTheResultsAtTheTop) {
    context().clConfig.lastListPosition = -850;
    context().clConfig.orderBy = "price";
    context().clConfig.orderHow = "desc";
    // Starts at a value that is neither the old position nor the expected 0, so a builder that did
    // not run would be noticed.
    float positionOnEntry = 1;
    // Reads the list position at the moment the results screen is built, which is when the reset
    // has to be in place. The lambda refers to a local variable, so it must not run after this
    // test ends.
    engine().scenes().registerScene("page_lista_search", [&] {
        positionOnEntry = ctx().clConfig.lastListPosition;
        entered.push_back("lista_search");
        return eng::Group::create();
    });
    show("init_search");
    tap(visibleText("Search apartments"));
    EXPECT_FALSE(context().clConfig.searchFirstAccess);
    EXPECT_FALSE(visibleImage("light_cal.png"));
    EXPECT_FLOAT_EQ(context().clConfig.lastListPosition, -850); // set in the timer, not in the touch
    engine().step();
    EXPECT_EQ(entered, std::vector<std::string>{"lista_search"});
    EXPECT_FLOAT_EQ(positionOnEntry, 0);
    // A new search resets the position but keeps the chosen sort order.
    EXPECT_EQ(context().clConfig.orderBy, "price");
    EXPECT_EQ(context().clConfig.orderHow, "desc");
}

TEST_F(SearchForm, TheFormShowsTheSameValuesWhenBuiltAgain) {
    show("init_search");
    tap(zoneButton());
    runFor(350);
    tap(visibleText("Colosseum"));
    runFor(350); // the panel has folded away
    // An open panel would take these taps for a zone, so they have to wait until it has closed.
    tapNights("piu");
    tapGuests("piu");
    runFor(600);
    show("init_search");
    EXPECT_TRUE(visibleText("Colosseum"));
    // Nights go from 3 to 4 and guests from 2 to 3. The two numbers differ, so neither text can
    // stand in for the other.
    EXPECT_TRUE(visibleText("4"));
    EXPECT_TRUE(visibleText("3"));
    // The drop-down is closed on every build.
    EXPECT_FALSE(visibleText("Trevi Fountain"));
}

} // namespace
} // namespace app
