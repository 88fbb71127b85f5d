/*
 * Puts image buttons on the fixture's scene, plays touches at them and checks which handlers ran
 * and which image is drawn. A press and a release are separate events: a release acts only when
 * the touch began on the button and also ends on it, while the pressed look follows the finger in
 * between. Most tests read the results from a Log that the button's handlers fill. The last test
 * drives PressTracker directly with touch ids, without a scene.
 */
#include "engine/widgets/image_button.h"
#include "engine/widgets/press_tracker.h"
#include "tests/unit/widgets/widget_fixture.h"

#include <string>
#include <vector>

namespace widgets_test {
namespace {

using eng::ImageButton;
using eng::TouchPhase;
using eng::Vec2;

class ImageButtonTest : public WidgetFixture {
protected:
    // Shared between the test and the button's handlers, so it stays valid for as long as either
    // still uses it. `phases` holds the phase of each event passed to onEvent, which also covers
    // touches that end without a release.
    struct Log {
        int presses{0};
        int releases{0};
        std::vector<TouchPhase> phases;
    };

    // A 80 x 60 button whose top-left corner is at (100, 200): centre (140, 230).
    std::shared_ptr<ImageButton> addButton(std::shared_ptr<Log> log, bool inert = false) {
        ImageButton::Options o;
        o.normal = "img_btn_piu.png";
        o.pressed = "img_btn_piu_hov.png";
        o.width = 80;
        o.height = 60;
        o.inert = inert;
        o.onPress = [log] { ++log->presses; };
        o.onRelease = [log] { ++log->releases; };
        o.onEvent = [log](const eng::TouchEvent& e) { log->phases.push_back(e.phase); };
        auto b = ImageButton::create(std::move(o));
        b->setPosition(100, 200);
        scene().insert(b);
        return b;
    }
};

TEST_F(ImageButtonTest, PressShowsThePressedImageAndReleaseOnItActs) {
    auto log = std::make_shared<Log>();
    auto button = addButton(log);
    press({140, 230});
    EXPECT_EQ(log->presses, 1);
    EXPECT_EQ(log->releases, 0);
    EXPECT_TRUE(button->pressedShown());
    EXPECT_EQ(visible("image", "img_btn_piu_hov.png").size(), 1u);
    EXPECT_TRUE(visible("image", "img_btn_piu.png").empty());
    // Ten units from where the finger went down, but still inside the button, which spans 100 to
    // 180 by 200 to 260.
    release({150, 240});
    EXPECT_EQ(log->presses, 1);
    EXPECT_EQ(log->releases, 1);
    EXPECT_FALSE(button->pressedShown());
    EXPECT_EQ(visible("image", "img_btn_piu.png").size(), 1u);
    EXPECT_EQ(log->phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

TEST_F(ImageButtonTest, ReleaseOffTheButtonDoesNotActAndThePressedLookFollowsTheFinger) {
    auto log = std::make_shared<Log>();
    auto button = addButton(log);
    press({140, 230});
    // 300 is right of the button's edge at 180, so the pressed look goes although the finger is
    // still down.
    moveTo({300, 230});
    EXPECT_FALSE(button->pressedShown());
    moveTo({120, 210});
    EXPECT_TRUE(button->pressedShown());
    moveTo({300, 500});
    release({300, 500});
    EXPECT_EQ(log->releases, 0);
    EXPECT_FALSE(button->pressedShown());
    // The button keeps receiving the touch it claimed while the finger is off it: one Began, three
    // moves and the Ended at (300, 500).
    EXPECT_EQ(log->phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                                    TouchPhase::Moved, TouchPhase::Ended}));
}

TEST_F(ImageButtonTest, SlidingBackOntoTheButtonBeforeLiftingStillReleases) {
    auto log = std::make_shared<Log>();
    addButton(log);
    press({140, 230});
    moveTo({400, 230});
    // Five units inside the right and bottom edges; where the touch went in between does not
    // matter.
    moveTo({175, 255});
    release({175, 255});
    EXPECT_EQ(log->releases, 1);
}

TEST_F(ImageButtonTest, ACancelledTouchNeverReleases) {
    auto log = std::make_shared<Log>();
    auto button = addButton(log);
    press({140, 230});
    cancel({140, 230});
    EXPECT_EQ(log->releases, 0);
    EXPECT_FALSE(button->pressedShown());
    // onEvent still hears of the cancel, so a handler that tracks the touch can clean up.
    EXPECT_EQ(log->phases.back(), TouchPhase::Cancelled);
    // The next touch works as usual.
    tap({140, 230});
    EXPECT_EQ(log->releases, 1);
}

TEST_F(ImageButtonTest, ATouchThatBeganElsewhereDoesNotReleaseIt) {
    auto log = std::make_shared<Log>();
    addButton(log);
    // The touch begins outside, so sliding onto the button and lifting there gives neither a press
    // nor a release.
    press({400, 600});
    moveTo({140, 230});
    release({140, 230});
    EXPECT_EQ(log->presses, 0);
    EXPECT_EQ(log->releases, 0);
}

TEST_F(ImageButtonTest, AClaimedTouchDoesNotReachWhatLiesBeneath) {
    auto below = std::make_shared<Counter>();
    addCatcher(scene(), {0, 0, 640, 960}, below);
    auto log = std::make_shared<Log>();
    // Inserted after the catcher, so the button lies on top of it and gets the touch first.
    addButton(log);
    tap({140, 230});
    EXPECT_EQ(log->releases, 1);
    EXPECT_EQ(below->began, 0);
    EXPECT_EQ(below->taps, 0);
    // Beside the button the touch does reach the background: the check above can fail.
    tap({300, 230});
    EXPECT_EQ(below->began, 1);
    EXPECT_EQ(log->releases, 1);
}

TEST_F(ImageButtonTest, AnInertButtonClaimsTouchesAndDoesNothing) {
    auto below = std::make_shared<Counter>();
    addCatcher(scene(), {0, 0, 640, 960}, below);
    auto log = std::make_shared<Log>();
    // Inert differs from absent: the touch is still claimed, so the catcher below sees nothing,
    // but no handler runs, not even onEvent.
    auto button = addButton(log, true);
    press({140, 230});
    EXPECT_FALSE(button->pressedShown());
    release({140, 230});
    EXPECT_EQ(log->presses, 0);
    EXPECT_EQ(log->releases, 0);
    EXPECT_TRUE(log->phases.empty());
    EXPECT_EQ(below->began, 0);
    EXPECT_EQ(below->taps, 0);

    // The same button works again at once; it need not be created anew.
    button->setInert(false);
    tap({140, 230});
    EXPECT_EQ(log->releases, 1);
}

TEST_F(ImageButtonTest, TurningInertWhilePressedDropsThePress) {
    auto log = std::make_shared<Log>();
    auto button = addButton(log);
    press({140, 230});
    // The finger is still down here. The press is dropped at this moment, so the later release
    // finds nothing to complete.
    button->setInert(true);
    EXPECT_FALSE(button->pressedShown());
    release({140, 230});
    EXPECT_EQ(log->releases, 0);
}

TEST_F(ImageButtonTest, AReleaseHandlerMayRemoveTheButtonsScreen) {
    auto holder = eng::Group::create();
    scene().insert(holder);
    int releases = 0;
    ImageButton::Options o;
    o.normal = "img_btn_piu.png";
    o.width = 80;
    o.height = 60;
    // The group holds the button and the button holds this handler. A strong pointer here would
    // close that circle and keep both alive for good.
    std::weak_ptr<eng::Group> weakHolder = holder;
    o.onRelease = [weakHolder, &releases] {
        ++releases;
        if (auto h = weakHolder.lock()) {
            h->removeSelf();
        }
    };
    auto button = ImageButton::create(std::move(o));
    holder->insert(button);
    // With the local pointers gone, the test no longer keeps the group or the button alive.
    // Removing the group in the handler may therefore destroy the button while its own release is
    // still being handled, which is the case under test.
    holder.reset();
    button.reset();
    // Neither the group nor the button was given a position, so the button covers 0 to 80 by 0 to
    // 60 and this is its centre.
    tap({40, 30});
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(visible("image", "img_btn_piu.png").empty());
    tap({40, 30});
    EXPECT_EQ(releases, 1);
}

// w and h are the normal size, pw and ph the size drawn while pressed.
struct PressedSizeCase {
    float w, h, pw, ph;
};

class PressedImageSize : public WidgetFixture, public ::testing::WithParamInterface<PressedSizeCase> {};

TEST_P(PressedImageSize, ThePressedImageSharesTheNormalImagesCentre) {
    const PressedSizeCase c = GetParam();
    ImageButton::Options o;
    // No pressed image is named, so the normal one is drawn while pressed too, at the pressed
    // size. That is why the same name is looked up again after the press.
    o.normal = "lang_close.png";
    o.width = c.w;
    o.height = c.h;
    o.pressedWidth = c.pw;
    o.pressedHeight = c.ph;
    auto button = ImageButton::create(std::move(o));
    // With the anchor in the middle, the position is the centre that both sizes must share.
    button->setAnchor(0.5f, 0.5f);
    button->setPosition(300, 400);
    scene().insert(button);

    auto shown = visible("image", "lang_close.png");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown[0].bounds.w, c.w);
    EXPECT_FLOAT_EQ(shown[0].bounds.h, c.h);
    EXPECT_FLOAT_EQ(centreOf(shown[0].bounds).x, 300);
    EXPECT_FLOAT_EQ(centreOf(shown[0].bounds).y, 400);

    press({300, 400});
    shown = visible("image", "lang_close.png");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown[0].bounds.w, c.pw);
    EXPECT_FLOAT_EQ(shown[0].bounds.h, c.ph);
    EXPECT_FLOAT_EQ(centreOf(shown[0].bounds).x, 300);
    EXPECT_FLOAT_EQ(centreOf(shown[0].bounds).y, 400);
    // Anchoring and hits keep the normal size while pressed.
    EXPECT_FLOAT_EQ(button->size().x, c.w);
    // One unit inside the normal left edge. For the 38-wide case that is x = 282, while the
    // 33-wide pressed image only begins at 283.5, so a hit test on the pressed size would miss it.
    EXPECT_TRUE(button->hitTest({300 - c.w / 2 + 1, 400}));
}

INSTANTIATE_TEST_SUITE_P(CloseAndFlagButtons, PressedImageSize,
                         ::testing::Values(PressedSizeCase{38, 37, 33, 32}, PressedSizeCase{71, 52, 60, 44}));

TEST(PressTracker, OnlyTheTouchThatPressedCanRelease) {
    eng::PressTracker t;
    auto ev = [](TouchPhase p, int id) {
        eng::TouchEvent e;
        e.phase = p;
        e.id = id;
        return e;
    };
    EXPECT_EQ(t.track(ev(TouchPhase::Began, 1), true)->outcome, eng::PressTracker::Outcome::Pressed);
    // While touch 1 holds the press, touch 2 can neither take it over nor end it; touch 1 still
    // gets its Released afterwards.
    EXPECT_FALSE(t.track(ev(TouchPhase::Began, 2), true).has_value());
    EXPECT_FALSE(t.track(ev(TouchPhase::Ended, 2), true).has_value());
    EXPECT_EQ(t.track(ev(TouchPhase::Ended, 1), true)->outcome, eng::PressTracker::Outcome::Released);
    EXPECT_FALSE(t.active());
    // The release ended the press, so a second Ended with the same id gives nothing.
    EXPECT_FALSE(t.track(ev(TouchPhase::Ended, 1), true).has_value());
}

} // namespace
} // namespace widgets_test
