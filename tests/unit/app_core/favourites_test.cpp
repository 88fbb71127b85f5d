/*
 * Tests the favourites list together with the header that shows it. The list lives in the
 * context's clConfig, and adding or removing an id also updates the badge and button that
 * drawHeader stores in the context's header. A counting scene takes the place of the favourites
 * screen, so the effect of a tap is read from favouritesScreensBuilt. Tests that check the header
 * must call drawHeader before changing the list; the others run without one.
 */
#include "app/favourites.h"
#include "app/navigation.h"
#include "app_fixture.h"
#include "engine/display/text.h"
#include "engine/widgets/image_button.h"

#include <string>
#include <vector>

namespace app {
namespace {

class Favourites : public testing_support::AppFixture {
protected:
    void SetUp() override {
        // Creates the engine, so it has to run before the scene is registered.
        AppFixture::SetUp();
        engine().scenes().registerScene("page_lista_favoriti", [this] {
            ++favouritesScreensBuilt;
            return eng::Group::create();
        });
    }

    // The header as drawn with no favourites: an inert button and a hidden badge, remembered app-wide.
    void drawHeader() {
        eng::ImageButton::Options options;
        options.normal = "img_head_favoriteadd.png";
        options.width = 76;
        options.height = 73;
        options.inert = true;
        button = eng::ImageButton::create(options);
        button->setPosition(400, 60);
        // On the scene layer the button can receive the touches that tapButton dispatches.
        engine().stage().sceneLayer()->insert(button);
        badge = eng::Text::create("0", eng::TextStyle{});
        badge->isVisible = false;
        engine().stage().sceneLayer()->insert(badge);
        context().header.favouritesButton = button;
        context().header.favouritesBadge = badge;
    }

    void tapButton() {
        // The point where drawHeader places the button; the two have to change together.
        const eng::Vec2 at{400, 60};
        engine().stage().dispatchTouch({eng::TouchPhase::Began, at, at, 0});
        engine().stage().dispatchTouch({eng::TouchPhase::Ended, at, at, 0});
    }

    const std::vector<std::string>& list() { return context().clConfig.selectedEstates; }

    eng::ImageButtonRef button;
    eng::TextRef badge;
    int favouritesScreensBuilt{0};
};

TEST_F(Favourites, AddingTwiceKeepsOneEntryAndLeavesTheBadge) {
    drawHeader();
    EXPECT_TRUE(selectedEstatesAddNew("12"));
    EXPECT_EQ(badge->text(), "1");
    EXPECT_TRUE(badge->isVisible);
    // A marker text: if a refused duplicate rewrote the badge, the marker would be gone.
    badge->setText("as drawn");
    EXPECT_FALSE(selectedEstatesAddNew("12"));
    EXPECT_FALSE(selectedEstatesAddNew(12));
    EXPECT_EQ(list(), std::vector<std::string>{"12"});
    EXPECT_EQ(badge->text(), "as drawn");
}

TEST_F(Favourites, IdsAreComparedAsText) {
    // A number is compared by its text, so 12 and "12" are one id, while "012" is another.
    EXPECT_TRUE(selectedEstatesAddNew(12));
    EXPECT_TRUE(selectedEstatesContains("12"));
    EXPECT_TRUE(selectedEstatesContains(12));
    EXPECT_FALSE(selectedEstatesContains("012"));
    EXPECT_FALSE(selectedEstatesContains("1"));
    EXPECT_TRUE(selectedEstatesAddNew("012"));
    EXPECT_EQ(list(), (std::vector<std::string>{"12", "012"}));
}

TEST_F(Favourites, ToStringJoinsInOrder) {
    EXPECT_EQ(selectedEstatesToString(), "");
    EXPECT_EQ(selectedEstatesToString(","), "");
    selectedEstatesAddNew("12");
    EXPECT_EQ(selectedEstatesToString(), "12");
    selectedEstatesAddNew(7);
    EXPECT_EQ(selectedEstatesToString(), "12|7");
    EXPECT_EQ(selectedEstatesToString(","), "12,7");
    EXPECT_EQ(selectedEstatesToString(""), "127");
    EXPECT_EQ(selectedEstatesToString(" - "), "12 - 7");
}

TEST_F(Favourites, RemovingUpdatesTheBadgeAndLeavesTheButton) {
    drawHeader();
    selectedEstatesAddNew("12");
    selectedEstatesAddNew("7");
    selectedEstatesAddNew("30");
    EXPECT_EQ(badge->text(), "3");

    // Removing an id that is not in the list changes nothing.
    selectedEstatesRemove("99");
    EXPECT_EQ(list(), (std::vector<std::string>{"12", "7", "30"}));
    selectedEstatesRemove(7);
    EXPECT_EQ(list(), (std::vector<std::string>{"12", "30"}));
    EXPECT_EQ(badge->text(), "2");
    EXPECT_TRUE(badge->isVisible);

    selectedEstatesRemove("12");
    selectedEstatesRemove("30");
    EXPECT_TRUE(list().empty());
    // At zero the badge is hidden but its text is still updated, and the button stays live.
    EXPECT_EQ(badge->text(), "0");
    EXPECT_FALSE(badge->isVisible);
    EXPECT_FALSE(button->inert());
}

// No drawHeader here, so the fresh context has no button or badge to update.
TEST_F(Favourites, WithoutAHeaderTheListStillChanges) {
    EXPECT_TRUE(selectedEstatesAddNew("5"));
    selectedEstatesRemove("5");
    EXPECT_TRUE(list().empty());
}

TEST_F(Favourites, FirstFavouriteArmsTheButtonOfTheHeaderShownNow) {
    drawHeader();
    // The button is still inert, so the touch opens nothing.
    tapButton();
    EXPECT_EQ(favouritesScreensBuilt, 0);

    selectedEstatesAddNew("12");
    EXPECT_EQ(badge->text(), "1");
    EXPECT_TRUE(badge->isVisible);
    EXPECT_FALSE(button->inert());
    tapButton();
    EXPECT_EQ(favouritesScreensBuilt, 1);
    EXPECT_EQ(engine().scenes().currentName(), "page_lista_favoriti");
}

TEST_F(Favourites, OpeningCancelsWhatTheLeftScreenLeftPending) {
    drawHeader();
    int fired = 0;
    // Due after 5000; the run of 5500 below passes that, so fired staying 0 shows the timer was
    // cancelled and not just late.
    stashTimer("open browser", 5000, [&] { ++fired; });
    selectedEstatesAddNew("12");
    tapButton();
    EXPECT_EQ(favouritesScreensBuilt, 1);
    EXPECT_TRUE(context().timerStash.empty());
    runFor(5500);
    EXPECT_EQ(fired, 0);
}

TEST_F(Favourites, OnTheFavouritesScreenTheButtonStaysInert) {
    drawHeader();
    // Set before adding, because the add goes by the current page type when it decides whether to
    // arm the button.
    context().currPageType = "lista_favoriti";
    selectedEstatesAddNew("12");
    EXPECT_TRUE(button->inert());
    EXPECT_EQ(badge->text(), "1");
    tapButton();
    EXPECT_EQ(favouritesScreensBuilt, 0);
}

TEST_F(Favourites, OpenActsOnTheEndOfTheTouch) {
    const eng::Vec2 at{1, 1};
    // Began returns true yet opens nothing; the Ended below opens the screen.
    EXPECT_TRUE(selectedEstatesOpen(eng::TouchEvent{eng::TouchPhase::Began, at, at, 0}));
    EXPECT_EQ(favouritesScreensBuilt, 0);
    EXPECT_TRUE(selectedEstatesOpen(eng::TouchEvent{eng::TouchPhase::Ended, at, at, 0}));
    EXPECT_EQ(favouritesScreensBuilt, 1);
}

} // namespace
} // namespace app
