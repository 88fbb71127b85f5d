/*
 * Checks how the engine changes from one screen to the next: what is on the stage during an
 * effect, what is left after it, and when touches get through. The fixture owns a headless engine
 * whose clock moves only as the tests step it, and registers screens made of one rectangle that
 * counts its taps. A screen must be registered before the engine can go to it. Cases then change
 * screens, step part of the way or past the end, and compare the groups they held on to with what
 * the stage shows.
 */
#include "engine/device/console.h"
#include "engine/display/shape.h"
#include "engine/engine.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

class Scenes : public ::testing::Test {
protected:
    // Declared before the engine, whose config uses its path, so it is made first and destroyed
    // last.
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path())};
    std::vector<std::string> console;
    int taps = 0;

    void SetUp() override {
        // The sink captures this fixture, so TearDown has to replace it before the fixture is
        // gone.
        setConsoleSink([this](const std::string& line) { console.push_back(line); });
    }
    void TearDown() override { setConsoleSink({}); }

    // A screen: a full-canvas tappable rectangle named after the screen.
    void registerScreen(const std::string& name) {
        // The name is captured by value: the builder runs later, in gotoScene, when the caller's
        // string may no longer exist.
        engine.scenes().registerScene(name, [this, name] {
            auto g = Group::create();
            g->name = name;
            auto bg = g->add<RectShape>(640.0f, 960.0f);
            bg->setTapHandler([this](Vec2) {
                ++taps;
                return true;
            });
            return g;
        });
    }
    void run(double ms) {
        const double end = engine.clock().nowMs() + ms;
        // The small tolerance keeps rounding in the summed frame times from costing an extra step.
        // The clock may still end up to a frame past the time asked for.
        while (engine.clock().nowMs() + 1e-9 < end) {
            engine.step();
        }
    }
    // Both halves of the tap go straight to the stage with no frame between them, so whether it
    // counts depends on the stage at that moment.
    void tap(Vec2 at) {
        engine.stage().dispatchTouch({TouchPhase::Began, at, at, 0});
        engine.stage().dispatchTouch({TouchPhase::Ended, at, at, 0});
    }
    // Two while an effect has the old and the new screen up, one at rest.
    size_t screensOnStage() { return engine.stage().sceneLayer()->numChildren(); }
};

class SceneEffects : public Scenes, public ::testing::WithParamInterface<Effect> {};

TEST_P(SceneEffects, TheOldScreenGoesWhenTheEffectEndsAndTouchesWaitTillThen) {
    registerScreen("page_a");
    registerScreen("page_b");
    ASSERT_TRUE(engine.scenes().gotoScene("page_a", Effect::None));
    // Holding the group lets the test ask it about removed() after the stage has let go of it.
    GroupRef a = engine.scenes().current();
    ASSERT_TRUE(engine.scenes().gotoScene("page_b", GetParam()));
    GroupRef b = engine.scenes().current();
    EXPECT_EQ(engine.scenes().currentName(), "page_b");

    // During the effect: both screens are up, neither hears touches.
    run(200);
    // No duration was passed, so the default is bracketed here: still running after 200 ms, over
    // after 200 + 250 = 450 ms.
    EXPECT_TRUE(engine.scenes().transitioning());
    EXPECT_TRUE(engine.stage().blocked());
    EXPECT_EQ(screensOnStage(), 2u);
    EXPECT_FALSE(a->removed());
    EXPECT_FALSE(engine.idle());
    // The middle of the 640 x 960 canvas, which both screens' rectangles cover at rest; the
    // blocked stage has to swallow the tap.
    tap({320, 480});
    EXPECT_EQ(taps, 0);

    run(250);
    EXPECT_FALSE(engine.scenes().transitioning());
    EXPECT_FALSE(engine.stage().blocked());
    EXPECT_TRUE(a->removed());
    EXPECT_EQ(screensOnStage(), 1u);
    EXPECT_EQ(engine.stage().sceneLayer()->children().front(), b);
    // The new screen is at rest where it was built.
    EXPECT_FLOAT_EQ(b->x, 0);
    EXPECT_FLOAT_EQ(b->y, 0);
    // The slides work on x, the flip on xScale and the cross-fade on alpha, so whichever effect
    // ran must bring its own property back to rest.
    EXPECT_FLOAT_EQ(b->xScale, 1);
    EXPECT_FLOAT_EQ(b->alpha, 1);
    EXPECT_TRUE(b->isVisible);
    tap({320, 480});
    // Exactly one: the tap made during the effect was dropped, not kept for later.
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(engine.idle());
}

// Effect::None is left out because it has no time in which two screens are up.
INSTANTIATE_TEST_SUITE_P(Every, SceneEffects,
                         ::testing::Values(Effect::CrossFade, Effect::SlideFromLeft, Effect::SlideFromRight,
                                           Effect::SlideFromBottom, Effect::Flip));

// Four changes in a row on one engine. Each is stepped partway to look at the movement, then 400
// ms more so that it is over before the next begins; otherwise the next change would cut it short.
TEST_F(Scenes, SlidesAndFadesMoveTheScreensTheirWay) {
    registerScreen("page_a");
    registerScreen("page_b");
    engine.scenes().gotoScene("page_a", Effect::None);
    GroupRef a = engine.scenes().current();
    engine.scenes().gotoScene("page_b", Effect::SlideFromRight);
    GroupRef b = engine.scenes().current();
    run(100);
    EXPECT_GT(b->x, 0);
    EXPECT_LT(b->x, 640);
    EXPECT_LT(a->x, 0); // the old one leaves to the left

    run(400);
    // Going back runs the builder again, so this is a new group and not the one held in a.
    engine.scenes().gotoScene("page_a", Effect::SlideFromLeft);
    GroupRef a2 = engine.scenes().current();
    run(100);
    EXPECT_LT(a2->x, 0);
    EXPECT_GT(b->x, 0);

    run(400);
    engine.scenes().gotoScene("page_b", Effect::CrossFade);
    GroupRef b2 = engine.scenes().current();
    run(200);
    // The bounds are wide so that the check depends on neither the exact duration nor the easing.
    // The old screen stays opaque while the new one fades in.
    EXPECT_GT(b2->alpha, 0.2f);
    EXPECT_LT(b2->alpha, 0.8f);
    EXPECT_FLOAT_EQ(a2->alpha, 1);

    run(400);
    engine.scenes().gotoScene("page_a", Effect::Flip);
    GroupRef a3 = engine.scenes().current();
    run(100);
    EXPECT_FALSE(a3->isVisible); // first half: the old screen folds
    EXPECT_LT(b2->xScale, 1);
    // Now 300 ms in, past the middle: the new screen has become visible and is still unfolding.
    run(200);
    EXPECT_TRUE(a3->isVisible);
    EXPECT_LT(a3->xScale, 1);
}

TEST_F(Scenes, NoEffectReplacesAtOnce) {
    registerScreen("page_a");
    registerScreen("page_b");
    engine.scenes().gotoScene("page_a", Effect::None);
    GroupRef a = engine.scenes().current();
    engine.scenes().gotoScene("page_b", Effect::None);
    // No frame has been stepped since the change, so the removal happened inside gotoScene.
    EXPECT_TRUE(a->removed());
    EXPECT_EQ(screensOnStage(), 1u);
    EXPECT_FALSE(engine.stage().blocked());
}

TEST_F(Scenes, AnUnknownScreenWritesOneLineAndTheCurrentOneStays) {
    registerScreen("page_a");
    engine.scenes().gotoScene("page_a", Effect::None);
    GroupRef a = engine.scenes().current();
    // Drops anything written so far, so that the count below covers the failed call alone.
    console.clear();
    EXPECT_FALSE(engine.scenes().gotoScene("page_nowhere", Effect::CrossFade));
    ASSERT_EQ(console.size(), 1u);
    EXPECT_NE(console[0].find("page_nowhere"), std::string::npos);
    EXPECT_EQ(engine.scenes().current(), a);
    EXPECT_EQ(engine.scenes().currentName(), "page_a");
    EXPECT_FALSE(engine.scenes().transitioning());
    EXPECT_FALSE(a->removed());
}

TEST_F(Scenes, AChangeDuringAnEffectEndsItFirst) {
    registerScreen("page_a");
    registerScreen("page_b");
    registerScreen("page_c");
    engine.scenes().gotoScene("page_a", Effect::None);
    GroupRef a = engine.scenes().current();
    engine.scenes().gotoScene("page_b", Effect::CrossFade);
    GroupRef b = engine.scenes().current();
    run(100);
    // At 100 ms the cross-fade is not over. It is ended on the spot, which removes page_a, and
    // page_b becomes the screen that leaves.
    engine.scenes().gotoScene("page_c", Effect::SlideFromBottom);
    EXPECT_TRUE(a->removed());
    EXPECT_FALSE(b->removed());
    run(500);
    EXPECT_TRUE(b->removed());
    EXPECT_EQ(screensOnStage(), 1u);
    EXPECT_EQ(engine.scenes().currentName(), "page_c");
}

TEST_F(Scenes, AScreenThatAsksForAnotherWhileBeingBuiltIsFollowedByIt) {
    registerScreen("page_target");
    engine.scenes().registerScene("page_bounce", [this] {
        // This call runs inside the outer gotoScene, before the bouncing screen's own group
        // exists. The group returned afterwards must not replace the target or stay on the stage
        // beside it.
        engine.scenes().gotoScene("page_target", Effect::None);
        return Group::create();
    });
    engine.scenes().gotoScene("page_bounce", Effect::None);
    EXPECT_EQ(engine.scenes().currentName(), "page_target");
    EXPECT_EQ(screensOnStage(), 1u);
}

TEST_F(Scenes, TheAnimationsOfALeftScreenEnd) {
    registerScreen("page_b");
    engine.scenes().registerScene("page_a", [this] {
        auto g = Group::create();
        auto spinner = g->add<RectShape>(10.0f, 10.0f);
        TweenSpec spin;
        spin.to = {{Prop::Rotation, 360}};
        // Far longer than the 600 ms this test steps, so the count can reach 0 only because the
        // screen was left, not because the tween finished.
        spin.durationMs = 5000;
        engine.animator().to(spinner, spin);
        return g;
    });
    engine.scenes().gotoScene("page_a", Effect::None);
    run(100);
    EXPECT_EQ(engine.animator().runningFiniteCount(), 1u);
    engine.scenes().gotoScene("page_b", Effect::CrossFade);
    run(500);
    EXPECT_EQ(engine.animator().runningFiniteCount(), 0u);
    EXPECT_TRUE(engine.idle());
}

TEST_F(Scenes, TheTestSceneGoesToItsSecondScreenAndBack) {
    test::TestScene scene;
    scene.registerWith(engine.scenes());
    engine.scenes().gotoScene(test::TestScene::home, Effect::None);
    engine.step();
    // The script tests' dump puts the tile at 40, 780 with a size of 80 x 80, so this is its
    // centre.
    tap({80, 820}); // the tile
    run(500);
    EXPECT_EQ(engine.scenes().currentName(), test::TestScene::next);
    tap({140, 275}); // "Back"
    run(500);
    EXPECT_EQ(engine.scenes().currentName(), test::TestScene::home);
    // Once for the first visit and once for the return: a left screen is built anew, not kept.
    EXPECT_EQ(scene.homeBuilds(), 2);
}

} // namespace
} // namespace eng
