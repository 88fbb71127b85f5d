/*
 * Checks how screens are entered and what happens to pending work on the way. Timers, transitions
 * and tweens are kept by name in three stashes of the context. A standard change puts its own
 * timer there; when that fires, the stashes are disposed, an optional step runs, and then the
 * screen is entered. An immediate change disposes and enters at once, while the plain one enters
 * without disposing. The tests register recording screens, move the engine's time on with runFor
 * and compare what was entered.
 */
#include "app/navigation.h"
#include "app_fixture.h"
#include "engine/display/shape.h"

#include <string>
#include <vector>

namespace app {
namespace {

class Navigation : public testing_support::AppFixture {
protected:
    // Registers "page_<type>" as a screen that records its entry and what was pending at that moment.
    void recordScreen(const std::string& type) {
        // The type is captured by value, since the caller's string may be gone by the time the
        // screen is entered.
        engine().scenes().registerScene("page_" + type, [this, type] {
            entered.push_back(type);
            // Pushed together with the name above, so both vectors share their indices.
            stashesEmptyOnEntry.push_back(context().timerStash.empty() && context().transitionStash.empty() &&
                                          context().gtStash.empty());
            return eng::Group::create();
        });
    }

    // Gives a tween or transition something to move. Its x starts at 0, so an unchanged x later
    // shows that no movement took place.
    eng::DisplayObjectRef onStage() {
        auto box = eng::RectShape::create(10, 10);
        engine().stage().sceneLayer()->insert(box);
        return box;
    }

    std::vector<std::string> entered;
    std::vector<bool> stashesEmptyOnEntry;
};

// Ten seconds is far longer than the tests using it run, so the movement is still unfinished when
// they cancel or inspect it.
eng::TweenSpec slowMove() {
    eng::TweenSpec spec;
    spec.to = {{eng::Prop::X, 300}};
    spec.durationMs = 10000;
    return spec;
}

TEST_F(Navigation, DisposeTweensOnEmptyStashesLeavesThreeEmptyStashes) {
    disposeTweens();
    EXPECT_TRUE(context().timerStash.empty());
    EXPECT_TRUE(context().transitionStash.empty());
    EXPECT_TRUE(context().gtStash.empty());
    EXPECT_EQ(engine().timers().pendingCount(), 0u);
}

TEST_F(Navigation, CancellingEmptiesEachStashAndStopsWhatWasInIt) {
    int fired = 0;
    auto timer = stashTimer("t", 100, [&] { ++fired; });
    auto target = onStage();
    auto transition = stashTransition("move", target, slowMove());
    auto tween = stashTween("spin", target, slowMove());

    disposeTweens();
    EXPECT_TRUE(context().timerStash.empty());
    EXPECT_TRUE(context().transitionStash.empty());
    EXPECT_TRUE(context().gtStash.empty());
    EXPECT_TRUE(timer->cancelled());
    EXPECT_TRUE(transition->cancelled());
    // Tweens are paused, not cancelled.
    EXPECT_TRUE(tween->paused());
    EXPECT_FALSE(tween->cancelled());
    // 200 ms is well past the timer's 100 ms, so a count of 0 means it was really cancelled and
    // not merely still waiting.
    runFor(200);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(target->x, 0);
}

TEST_F(Navigation, AReplacedStashEntryIsNotCancelledAndStillFires) {
    std::vector<std::string> fired;
    stashTimer("return", 100, [&] { fired.push_back("first"); });
    // Storing under a used name replaces the handle but leaves the first timer running. The stash
    // then knows only the second, so cancelling stops that one and "first" still fires.
    stashTimer("return", 100, [&] { fired.push_back("second"); });
    EXPECT_EQ(context().timerStash.size(), 1u);
    cancelAllTimers();
    runFor(200);
    EXPECT_EQ(fired, std::vector<std::string>{"first"});

    auto target = onStage();
    auto lost = stashTween("spin", target, slowMove());
    auto kept = stashTween("spin", target, slowMove());
    cancelAllTweens();
    // The same holds for tweens: the replaced one can no longer be reached through the stash and
    // keeps moving.
    EXPECT_FALSE(lost->paused());
    EXPECT_TRUE(kept->paused());
}

TEST_F(Navigation, StandardScreenChangeWaitsForItsTimerAndDisposesFirst) {
    recordScreen("target");
    stashTimer("pending return", 5000, [] {});
    stashTween("glow", onStage(), slowMove());
    standardScreenChange("target", eng::Effect::CrossFade, 300);
    EXPECT_TRUE(entered.empty());
    // 200 ms is short of the 300 ms delay; the second run brings the total to 400 ms and passes
    // it.
    runFor(200);
    EXPECT_TRUE(entered.empty());
    runFor(200);
    // ASSERT guards the index below, which would be out of bounds if nothing had been entered.
    ASSERT_EQ(entered, std::vector<std::string>{"target"});
    EXPECT_TRUE(stashesEmptyOnEntry[0]);
    EXPECT_EQ(engine().scenes().currentName(), "page_target");
}

TEST_F(Navigation, TwoQuickScreenChangesEnterOnlyTheFirstScreen) {
    recordScreen("a");
    recordScreen("b");
    // Even without a delay the change goes through a timer. Both are pending until runFor; the
    // first to fire disposes the stashes and takes the second with it.
    standardScreenChange("a", eng::Effect::None);
    standardScreenChange("b", eng::Effect::None);
    runFor(100);
    EXPECT_EQ(entered, std::vector<std::string>{"a"});
}

// A slower change started first (a language flag's 500 ms) must die with the screen when a quicker one
// (a header button's 0 ms) leaves it first: nothing of the left screen may fire on the next one.
TEST_F(Navigation, AQuickerLaterChangeCancelsTheSlowerPendingOne) {
    recordScreen("slow");
    recordScreen("quick");
    standardScreenChange("slow", eng::Effect::CrossFade, 500);
    standardScreenChange("quick", eng::Effect::SlideFromRight);
    // Long enough for the 500 ms change to have fired too, had the quicker one not cancelled it.
    runFor(1000);
    EXPECT_EQ(entered, std::vector<std::string>{"quick"});
    EXPECT_EQ(engine().scenes().currentName(), "page_quick");
    EXPECT_TRUE(context().timerStash.empty());
}

// One screen starting the same timed change twice (a second error answer within the delay, say) keeps both
// in the stash: a header button that leaves the screen meanwhile cancels both, and left alone they enter the
// screen once. Under one shared name the first would drop out of the stash and fire on the next screen.
TEST_F(Navigation, TheSameChangeStartedTwiceIsCancelledWhole) {
    recordScreen("cl_login");
    recordScreen("lista_favoriti");
    standardScreenChange("cl_login", eng::Effect::CrossFade, 2000);
    runFor(500);
    standardScreenChange("cl_login", eng::Effect::CrossFade, 2000);
    // Two entries for one target show that each start gets its own name in the stash.
    EXPECT_EQ(context().timerStash.size(), 2u);
    gotoScreenNow("lista_favoriti", eng::Effect::None);
    // The two timers were due 2000 and 2500 ms after the first start, so this run passes both.
    runFor(3000);
    EXPECT_EQ(entered, std::vector<std::string>{"lista_favoriti"});
    EXPECT_EQ(engine().scenes().currentName(), "page_lista_favoriti");

    standardScreenChange("cl_login", eng::Effect::CrossFade, 2000);
    runFor(500);
    standardScreenChange("cl_login", eng::Effect::CrossFade, 2000);
    // Here the first timer fires at 2000 ms and cancels the one due at 2500 ms, which is why the
    // login screen is entered only once.
    runFor(3000);
    EXPECT_EQ(entered, (std::vector<std::string>{"lista_favoriti", "cl_login"}));
    EXPECT_TRUE(context().timerStash.empty());
}

TEST_F(Navigation, TheStepBeforeEnteringRunsAfterDisposeTweensAndBeforeTheScreen) {
    recordScreen("target");
    stashTween("glow", onStage(), slowMove());
    int steps = 0;
    bool disposedAtStep = false;
    // 99 cannot be a real count here, so reading 0 afterwards proves that the step ran and saw no
    // screen entered yet.
    std::size_t enteredAtStep = 99;
    standardScreenChange(
        "target", eng::Effect::None,
        [&] {
            ++steps;
            // The change's own timer has left the stash with everything else.
            disposedAtStep = context().timerStash.empty() && context().gtStash.empty();
            enteredAtStep = entered.size();
        },
        300);
    runFor(200);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(entered.empty());
    runFor(200);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(disposedAtStep);
    EXPECT_EQ(enteredAtStep, 0u);
    EXPECT_EQ(entered, std::vector<std::string>{"target"});
}

TEST_F(Navigation, OfTwoQuickChangesWithStepsOnlyTheFirstStepAndScreenHappen) {
    recordScreen("a");
    recordScreen("b");
    std::vector<std::string> steps;
    // The step belongs to its change's timer, so cancelling the second timer also drops its step.
    standardScreenChange("a", eng::Effect::None, [&] { steps.push_back("a"); });
    standardScreenChange("b", eng::Effect::None, [&] { steps.push_back("b"); });
    runFor(100);
    EXPECT_EQ(steps, std::vector<std::string>{"a"});
    EXPECT_EQ(entered, std::vector<std::string>{"a"});
}

TEST_F(Navigation, GotoScreenNowIsImmediateButCancelsTheStashesFirst) {
    recordScreen("lista_favoriti");
    int fired = 0;
    stashTimer("booking browser", 5000, [&] { ++fired; });
    gotoScreenNow("lista_favoriti", eng::Effect::CrossFade);
    ASSERT_EQ(entered, std::vector<std::string>{"lista_favoriti"});
    EXPECT_TRUE(stashesEmptyOnEntry[0]);
    // Runs past the 5000 ms of the stashed timer to show that it was cancelled and not just late.
    runFor(6000);
    EXPECT_EQ(fired, 0);
}

TEST_F(Navigation, GotoScreenEntersWithoutCancelling) {
    recordScreen("plain");
    stashTimer("kept", 5000, [] {});
    gotoScreen("plain", eng::Effect::None);
    ASSERT_EQ(entered, std::vector<std::string>{"plain"});
    // The kept timer is still stashed on entry, which is the difference from gotoScreenNow.
    EXPECT_FALSE(stashesEmptyOnEntry[0]);
}

TEST_F(Navigation, UnknownScreenStaysOnTheCurrentOne) {
    recordScreen("here");
    gotoScreen("here", eng::Effect::None);
    // An unregistered name leaves the current screen in place.
    gotoScreen("nowhere", eng::Effect::None);
    EXPECT_EQ(engine().scenes().currentName(), "page_here");
}

} // namespace
} // namespace app
