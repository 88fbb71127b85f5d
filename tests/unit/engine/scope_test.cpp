/*
 * Checks how long a screen's scope lasts and what goes with it. The engine passes a scope to the
 * screen's builder, and the fixture notes its address so that a case can ask about it after the
 * screen is left. Cases tie timers and kept objects to that scope, change or clear the screens,
 * and step past the time at which the timers would have fired.
 */
#include "engine/display/group.h"
#include "engine/engine.h"
#include "engine/scene/scope.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace eng {
namespace {

// Each screen's scope ends the moment the next screen is in place, before the effect between them runs.
class SceneScopes : public ::testing::Test {
protected:
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path())};
    // Borrowed pointers in the order of building. A left screen's scope is freed at the next
    // frame, so it may be read after a change only until the engine steps.
    std::vector<Scope*> built;
    void SetUp() override {
        for (const char* name : {"page_a", "page_b"}) {
            engine.scenes().registerScene(name, [this](Scope& scope) {
                built.push_back(&scope);
                EXPECT_EQ(engine.scenes().scope(), &scope) << "the scope of the screen being built";
                return Group::create();
            });
        }
        // An empty group means no screen was built: gotoScene then returns false and the shown
        // screen stays.
        engine.scenes().registerScene("page_none", [](Scope&) { return GroupRef{}; });
    }
    void run(double ms) {
        const double end = engine.clock().nowMs() + ms;
        while (engine.clock().nowMs() + 1e-9 < end) {
            engine.step();
        }
    }
};

TEST_F(SceneScopes, TheLeftScreensScopeEndsWhenTheNextIsInPlaceAndItsTimersNeverFire) {
    ASSERT_TRUE(engine.scenes().gotoScene("page_a", Effect::None));
    ASSERT_EQ(built.size(), 1u);
    Scope* a = built[0];
    EXPECT_EQ(engine.scenes().scope(), a);
    int fired = 0;
    engine.timers().after(
        100, [&] { ++fired; }, *a);
    // Only a weak pointer is held here, so the scope is the sole owner and expired() shows that it
    // let the object go.
    std::weak_ptr<int> state = a->keep(std::make_shared<int>(1));

    ASSERT_TRUE(engine.scenes().gotoScene("page_b", Effect::CrossFade, 400));
    // Read before run(), while the ended scope still exists.
    EXPECT_TRUE(a->ended()) << "ended as the effect begins, not when it is over";
    EXPECT_TRUE(state.expired());
    EXPECT_TRUE(engine.scenes().transitioning());
    EXPECT_EQ(engine.scenes().scope(), built[1]);
    // Past both the 400 ms effect and the timer's 100 ms, so a timer that had survived would have
    // fired.
    run(600);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(built[1]->ended());
}

TEST_F(SceneScopes, AScreenThatBuildsNothingKeepsTheShownScreensScope) {
    ASSERT_TRUE(engine.scenes().gotoScene("page_a", Effect::None));
    Scope* a = built[0];
    EXPECT_FALSE(engine.scenes().gotoScene("page_none", Effect::CrossFade));
    EXPECT_FALSE(a->ended());
    EXPECT_EQ(engine.scenes().scope(), a);
}

TEST_F(SceneScopes, ClearingTheScreensEndsTheShownOnesScope) {
    ASSERT_TRUE(engine.scenes().gotoScene("page_a", Effect::None));
    int fired = 0;
    engine.timers().after(
        100, [&] { ++fired; }, *built[0]);
    engine.scenes().clear();
    // With no screen shown there is no current scope.
    EXPECT_EQ(engine.scenes().scope(), nullptr);
    run(200);
    EXPECT_EQ(fired, 0);
}

TEST_F(SceneScopes, AHandlerThatLeavesItsScreenMayStillUseItsScopeTillTheNextFrame) {
    // Set only inside the handler, so it also shows that the handler ran at all.
    bool endedSeen = false;
    engine.scenes().registerScene("page_leaving", [this, &endedSeen](Scope& scope) {
        auto screen = Group::create();
        auto leave = scope.guard([this, &scope, &endedSeen] {
            engine.scenes().gotoScene("page_a", Effect::None); // the screen is left at once, no effect
            endedSeen = scope.ended(); // still there: freed at the next frame, not under this handler
            int fired = 0;
            engine.timers().after(
                0, [&fired] { ++fired; }, scope);
            EXPECT_EQ(fired, 0);
        });
        // This timer is given no scope of its own; the handler is tied to the screen by the guard
        // around it.
        engine.timers().after(10, leave);
        return screen;
    });
    ASSERT_TRUE(engine.scenes().gotoScene("page_leaving", Effect::None));
    run(100);
    EXPECT_TRUE(endedSeen);
    EXPECT_EQ(engine.scenes().currentName(), "page_a");
}

} // namespace
} // namespace eng
