#include "engine/display/group.h"
#include "engine/engine.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// A loop whose frames come when the display wants them (the browser's) fires timers when they are due,
// between frames: the clock moves on by the time passed, what a due timer starts (a screen change) is in
// place for the next frame to draw, and a timer not yet due waits.
TEST(BetweenFrames, DueTimersFireOnTheClockMovedOnAndWhatTheyStartIsReadyForTheNextFrame) {
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path())};
    engine.scenes().registerScene("page_first", [](Scope&) { return Group::create(); });
    ASSERT_TRUE(engine.scenes().gotoScene("page_first", Effect::None));
    int built = 0;
    engine.scenes().registerScene("page_next", [&built](Scope&) {
        ++built;
        return Group::create();
    });
    int early = 0, late = 0;
    engine.timers().after(500, [&] {
        ++early;
        engine.scenes().gotoScene("page_next", Effect::CrossFade, 400);
    });
    engine.timers().after(900, [&] { ++late; });
    const double start = engine.clock().nowMs();

    engine.fireDueTimers(499);
    EXPECT_EQ(early, 0) << "not due yet";
    engine.fireDueTimers(1);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(built, 1) << "the next screen is built as its timer fires, before any frame";
    EXPECT_TRUE(engine.scenes().transitioning());
    EXPECT_DOUBLE_EQ(engine.clock().nowMs(), start + 500);

    engine.step(Engine::frameStepMs); // the frame after: the effect moves on from the timer's moment
    EXPECT_EQ(early, 1) << "fired once";
    engine.fireDueTimers(400);
    EXPECT_EQ(late, 1);
}

} // namespace
} // namespace eng
