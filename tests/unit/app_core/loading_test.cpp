#include "app/loading.h"
#include "app/navigation.h"
#include "app_fixture.h"
#include "engine/display/image.h"
#include "engine/display/text.h"

#include <cmath>
#include <string>

namespace app {
namespace {

class Loading : public testing_support::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        screen = eng::Group::create();
        engine().stage().sceneLayer()->insert(screen);
    }

    // Objects of the indicator (the image by file name, the text by its caption) in a group, recursively.
    static int countIndicatorParts(const eng::Group& group) {
        int count = 0;
        for (const auto& child : group.children()) {
            if (child->label() == "loading.png" || child->label() == "loading...") {
                ++count;
            }
            if (const auto* inner = dynamic_cast<const eng::Group*>(child.get())) {
                count += countIndicatorParts(*inner);
            }
        }
        return count;
    }

    eng::GroupRef screen;
};

// Where one turn every 500 ms from `startMs` has got to by now, in degrees within a turn (one frame is 12
// degrees).
double expectedTurn(double startMs, double nowMs) {
    return std::fmod((nowMs - startMs) / 500.0 * 360.0, 360.0);
}

TEST_F(Loading, ShowsTheTurningImageAndTextAtTheCentre) {
    const double startMs = engine().clock().nowMs();
    showLoading(*screen);
    ASSERT_TRUE(loadingShown());
    EXPECT_EQ(countIndicatorParts(*screen), 2);
    const auto image = std::dynamic_pointer_cast<eng::Image>(context().loading.image.lock());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size().x, 200);
    EXPECT_EQ(image->size().y, 200);
    const eng::Rect bounds = image->canvasBounds();
    EXPECT_NEAR(bounds.x + bounds.w / 2, 320, 0.5);
    EXPECT_NEAR(bounds.y + bounds.h / 2, 480, 0.5);
    const auto text = std::dynamic_pointer_cast<eng::Text>(context().loading.text.lock());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->style().weight, eng::FontWeight::Bold);
    EXPECT_EQ(text->style().fontSize, context().css.num("defaultFontSize23"));

    // One turn clockwise every half second, kept in gtStash so a screen change stops it.
    ASSERT_EQ(context().gtStash.count("loading"), 1u);
    runFor(125);
    EXPECT_NEAR(image->rotation, expectedTurn(startMs, engine().clock().nowMs()), 13);
    EXPECT_GT(image->rotation, 45);
    runFor(250);
    EXPECT_NEAR(image->rotation, expectedTurn(startMs, engine().clock().nowMs()), 13);
    EXPECT_GT(image->rotation, 225);
    runFor(300); // into the second turn: it starts again from 0
    EXPECT_LT(image->rotation, 180);
    cancelAllTweens();
    const float stopped = image->rotation;
    runFor(200);
    EXPECT_EQ(image->rotation, stopped);
}

TEST_F(Loading, ShowingTwiceAndHidingOnceLeavesNoIndicator) {
    showLoading(*screen);
    showLoading(*screen);
    EXPECT_EQ(countIndicatorParts(*screen), 2);
    hideLoading();
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(countIndicatorParts(*screen), 0);
}

TEST_F(Loading, HidingWhenNoneIsShownChangesNothing) {
    const size_t before = screen->numChildren();
    hideLoading();
    EXPECT_EQ(screen->numChildren(), before);
    EXPECT_FALSE(loadingShown());
}

TEST_F(Loading, FormIndicatorLivesInItsGroupAtTheSubmitButton) {
    auto form = eng::Group::create();
    screen->insert(form);
    showLoadingForm(*form);
    EXPECT_EQ(countIndicatorParts(*form), 2);
    const auto image = context().loading.image.lock();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size().x, 120);
    const eng::Rect bounds = image->canvasBounds();
    EXPECT_NEAR(bounds.x + bounds.w / 2, formSubmitButtonCentre.x, 0.5);
    EXPECT_NEAR(bounds.y + bounds.h / 2, formSubmitButtonCentre.y, 0.5);

    // A form indicator replaces the screen's one, and removing the form removes it.
    form->removeSelf();
    EXPECT_FALSE(loadingShown());
    hideLoading();
}

TEST_F(Loading, ShowingTheFormIndicatorReplacesTheLargeOne) {
    showLoading(*screen);
    auto form = eng::Group::create();
    screen->insert(form);
    showLoadingForm(*form);
    EXPECT_EQ(countIndicatorParts(*screen), 2);
    EXPECT_EQ(countIndicatorParts(*form), 2);
}

} // namespace
} // namespace app
