/*
 * Checks the easing curves, then timers and property tweens on a clock that the tests move by
 * hand, so nothing waits for real time. Moving the clock changes nothing by itself: timers fire
 * and tweens write to their targets when update() is next called on each. Some tests advance to an
 * exact moment and update once, others play whole frames through run(). The FrameDue tests ask a
 * headless engine how long its loop may sleep, and the last tests tie timers and tweens to a Scope
 * that cancels them when it ends.
 */
#include "engine/display/group.h"
#include "engine/display/shape.h"
#include "engine/engine.h"
#include "engine/scene/scope.h"
#include "engine/time/easing.h"
#include "engine/time/timers.h"
#include "engine/time/tween.h"

#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {
namespace {

struct EaseCase {
    Easing easing;
    float atHalf;
};

class Easings : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Easings, StartAtZeroEndAtOneAndHaveTheirShapeInBetween) {
    const EaseCase c = GetParam();
    EXPECT_FLOAT_EQ(ease(c.easing, 0), 0);
    EXPECT_FLOAT_EQ(ease(c.easing, 1), 1);
    EXPECT_NEAR(ease(c.easing, 0.5f), c.atHalf, 1e-5);
    // Out of range inputs are clamped.
    EXPECT_FLOAT_EQ(ease(c.easing, -1), 0);
    EXPECT_FLOAT_EQ(ease(c.easing, 2), 1);
    // Monotonic.
    float last = 0;
    for (int i = 1; i <= 100; ++i) {
        const float v = ease(c.easing, static_cast<float>(i) / 100);
        EXPECT_GE(v, last - 1e-6f);
        last = v;
    }
}

// Half-way values by hand: InCubic 0.5^3 = 0.125, OutCubic its mirror 1 - 0.125 = 0.875, InCirc 1
// - sqrt(1 - 0.25), about 0.134, and OutExpo 1 - 2^-5 = 0.96875.
INSTANTIATE_TEST_SUITE_P(All, Easings,
                         ::testing::Values(EaseCase{Easing::Linear, 0.5f}, EaseCase{Easing::InCubic, 0.125f},
                                           EaseCase{Easing::OutCubic, 0.875f},
                                           EaseCase{Easing::InOutCubic, 0.5f},
                                           EaseCase{Easing::InCirc, 1 - std::sqrt(0.75f)},
                                           EaseCase{Easing::OutExpo, 1 - 1.0f / 32}));

class TimeTest : public ::testing::Test {
protected:
    Clock clock;
    // The clock has to be declared above these two: members are initialised in the order of
    // declaration, and both are built from it.
    Timers timers{clock};
    Animator animator{clock};
    // Frames of 1000/60 ms, like the engine's.
    void run(double ms) {
        const double end = clock.nowMs() + ms;
        // Plays whole frames until the end is reached, so 60 ms takes four frames and really moves
        // 66.7 ms. The 1e-9 absorbs rounding in the summed steps; without it a sum a hair short of
        // the end would cost one frame more.
        while (clock.nowMs() + 1e-9 < end) {
            clock.advance(1000.0 / 60.0);
            timers.update();
            animator.update();
        }
    }
    void frame() { run(1000.0 / 60.0); }
};

TEST_F(TimeTest, ATimerFiresOnceAtItsTimeAndACancelledOneNever) {
    int fired = 0, cancelledFired = 0;
    auto t = timers.after(100, [&] { ++fired; });
    auto c = timers.after(100, [&] { ++cancelledFired; });
    EXPECT_EQ(timers.pendingCount(), 2u);
    c->cancel();
    EXPECT_EQ(timers.pendingCount(), 1u);
    // 99 ms is one short of the due time and 100 ms meets it exactly: a timer whose time equals
    // the clock's is due.
    clock.advance(99);
    timers.update();
    EXPECT_EQ(fired, 0);
    clock.advance(1);
    timers.update();
    EXPECT_EQ(fired, 1);
    run(500);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelledFired, 0);
    EXPECT_TRUE(t->finished());
    EXPECT_FALSE(t->pending());
    EXPECT_TRUE(c->cancelled());
    EXPECT_EQ(timers.pendingCount(), 0u);
}

TEST_F(TimeTest, TimersFireInDueOrderAndZeroDelayWaitsForTheNextUpdate) {
    std::vector<std::string> order;
    timers.after(50, [&] { order.push_back("50"); });
    timers.after(10, [&] {
        order.push_back("10");
        // Made while an update is running and due at that very moment, yet left for the next one;
        // otherwise a callback that keeps setting zero-delay timers would never let update()
        // return.
        timers.after(0, [&] { order.push_back("0 from 10"); });
    });
    timers.after(10, [&] { order.push_back("10 second"); });
    clock.advance(100); // one long frame: everything due at once
    timers.update();
    // Sorted by due time, and by order of creation where that is equal: the 50 ms timer was made
    // first but fires last.
    EXPECT_EQ(order, (std::vector<std::string>{"10", "10 second", "50"}));
    timers.update();
    EXPECT_EQ(order.back(), "0 from 10");
}

TEST_F(TimeTest, ATimerCancelledByAnEarlierCallbackInTheSameUpdateDoesNotFire) {
    TimerRef second;
    bool secondFired = false;
    timers.after(10, [&] { second->cancel(); });
    second = timers.after(20, [&] { secondFired = true; });
    run(100);
    EXPECT_FALSE(secondFired);
}

TEST_F(TimeTest, RepeatingTimersCountTheirRunsAndEndlessOnesAreNotPending) {
    int three = 0, endless = 0;
    timers.every(
        100, [&] { ++three; }, 3);
    auto forever = timers.every(100, [&] { ++endless; });
    EXPECT_EQ(timers.pendingCount(), 1u); // the endless one does not hold `idle` back
    run(1000);
    EXPECT_EQ(three, 3);
    EXPECT_GE(endless, 9);
    EXPECT_TRUE(forever->pending());
    forever->cancel();
    const int before = endless;
    run(500);
    EXPECT_EQ(endless, before);
}

TEST_F(TimeTest, ATimerReplacedInANamedStashKeepsRunningAndOnlyTheStashedOneIsCancelled) {
    // What the app does: name -> timer; storing under a used name replaces the entry.
    std::map<std::string, TimerRef> stash;
    std::vector<std::string> fired;
    stash["return"] = timers.after(2000, [&] { fired.push_back("first"); });
    // Assigning drops the stash's handle to the first timer without cancelling it. The Timers
    // object still runs that one, so it fires at 2000 ms although nothing in the stash can reach
    // it any more.
    stash["return"] = timers.after(2000, [&] { fired.push_back("second"); });
    ASSERT_EQ(stash.size(), 1u);
    for (auto& [name, timer] : stash) {
        timer->cancel();
    }
    stash.clear();
    run(2100);
    EXPECT_EQ(fired, std::vector<std::string>{"first"});
}

TEST_F(TimeTest, CancelAllStopsEveryTimer) {
    int fired = 0;
    auto a = timers.after(10, [&] { ++fired; });
    timers.every(10, [&] { ++fired; });
    timers.cancelAll();
    run(100);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(a->cancelled());
}

// The tests below count on a new shape standing at x 0, y 0 and rotation 0 with alpha 1, since
// tweens start from the values they find. It has no parent, and tweens run on it all the same.
RectShapeRef target() {
    auto r = RectShape::create(10, 10);
    return r;
}

TEST_F(TimeTest, ATransitionMovesWithItsEasingAndCompletesOnce) {
    auto r = target();
    int completed = 0;
    TweenSpec spec;
    spec.to = {{Prop::X, 100}, {Prop::Alpha, 0}};
    spec.durationMs = 1000;
    spec.easing = Easing::Linear;
    spec.onComplete = [&] { ++completed; };
    auto tw = animator.to(r, spec);
    EXPECT_EQ(animator.runningFiniteCount(), 1u);
    clock.advance(500);
    animator.update();
    EXPECT_NEAR(r->x, 50, 1e-3);
    EXPECT_NEAR(r->alpha, 0.5f, 1e-3);
    // Now 1100 ms in, 100 past the end: the values stop on the targets exactly and do not
    // overshoot.
    clock.advance(600);
    animator.update();
    EXPECT_FLOAT_EQ(r->x, 100);
    EXPECT_FLOAT_EQ(r->alpha, 0);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(tw->finished());
    run(1000);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(animator.runningFiniteCount(), 0u);
}

TEST_F(TimeTest, EasedTransitionsFollowTheirCurve) {
    auto r = target();
    TweenSpec spec;
    spec.to = {{Prop::Y, 200}};
    spec.durationMs = 400;
    spec.easing = Easing::OutCubic;
    animator.to(r, spec);
    clock.advance(200);
    animator.update();
    // 200 of 400 ms is half way, where OutCubic has covered 0.875 of the distance: y = 175, not
    // 100.
    EXPECT_NEAR(r->y, 200 * 0.875f, 1e-3);
}

TEST_F(TimeTest, ADelayHoldsTheStartAndStartValuesAreReadWhenItEnds) {
    auto r = target();
    TweenSpec spec;
    spec.to = {{Prop::X, 100}};
    spec.durationMs = 100;
    // Timeline: 0 to 300 ms waiting, 300 to 400 ms moving. The start value is read at 300 ms, so
    // the x of 50 set during the wait becomes the start.
    spec.delayMs = 300;
    animator.to(r, spec);
    clock.advance(200);
    animator.update();
    r->x = 50; // moved before the delay ended: the tween starts from here
    EXPECT_FLOAT_EQ(r->x, 50);
    clock.advance(100); // delay over, progress 0
    animator.update();
    EXPECT_FLOAT_EQ(r->x, 50);
    // Half way from 50 to 100 gives 75; a start read at creation would give 50. No easing is set
    // here, and the numbers count on the default being even in pace.
    clock.advance(50);
    animator.update();
    EXPECT_NEAR(r->x, 75, 1e-3);
}

TEST_F(TimeTest, RepeatWithReflectGoesBackAndForthAndEndsWhereTheLastRunHeads) {
    auto r = target();
    int completed = 0;
    TweenSpec spec;
    spec.to = {{Prop::X, 100}};
    spec.durationMs = 100;
    spec.repeat = 1; // two runs: out and back
    spec.reflect = true;
    spec.onComplete = [&] { ++completed; };
    animator.to(r, spec);
    // Total time after each step is 50, 100, 125 and 150 ms: the first run reaches 100, then the
    // second heads back through 75 and 50.
    const double steps[] = {50, 50, 25, 25};
    const float expected[] = {50, 100, 75, 50};
    for (int i = 0; i < 4; ++i) {
        clock.advance(steps[i]);
        animator.update();
        EXPECT_NEAR(r->x, expected[i], 1e-3) << "step " << i;
    }
    // 250 ms is past the 200 ms of both runs. The second heads for the start, so x ends at 0 and
    // not at `to`, and onComplete has run once for the whole, not once per run.
    clock.advance(100);
    animator.update();
    EXPECT_FLOAT_EQ(r->x, 0);
    EXPECT_EQ(completed, 1);
}

TEST_F(TimeTest, RepeatWithoutReflectStartsEachRunAgain) {
    auto r = target();
    TweenSpec spec;
    spec.to = {{Prop::X, 100}};
    spec.durationMs = 100;
    spec.repeat = 2;
    animator.to(r, spec);
    // Repeats come on top of the first run, so three runs make 300 ms. At 150 the second run is
    // half way, having begun again at 0.
    clock.advance(150);
    animator.update();
    EXPECT_NEAR(r->x, 50, 1e-3);
    clock.advance(200);
    animator.update();
    EXPECT_FLOAT_EQ(r->x, 100);
}

TEST_F(TimeTest, AnEndlessReflectingTweenNeverCompletesAndDoesNotCountForIdle) {
    auto r = target();
    bool completed = false;
    TweenSpec spec;
    spec.to = {{Prop::Rotation, 360}};
    spec.durationMs = 100;
    spec.repeat = -1;
    spec.reflect = true;
    spec.onComplete = [&] { completed = true; };
    auto tw = animator.to(r, spec);
    EXPECT_TRUE(tw->endless());
    EXPECT_EQ(animator.runningFiniteCount(), 0u);
    // 10,050 ms is run 100 at half way, counting from 0; runs with even numbers go out. One
    // advance may jump over many runs.
    clock.advance(10'000 + 50); // an even run, half way
    animator.update();
    EXPECT_NEAR(r->rotation, 180, 1e-2);
    clock.advance(100); // the odd run going back, half way
    animator.update();
    EXPECT_NEAR(r->rotation, 180, 1e-2);
    // 10,175 ms: run 101 is three quarters of its way back, so 360 * (1 - 0.75) = 90.
    clock.advance(25);
    animator.update();
    EXPECT_NEAR(r->rotation, 90, 1e-2);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(tw->running());
}

TEST_F(TimeTest, APausedTweenHoldsStillAndResumesWhereItWas) {
    auto r = target();
    TweenSpec spec;
    spec.to = {{Prop::X, 100}};
    spec.durationMs = 100;
    auto tw = animator.to(r, spec);
    clock.advance(25);
    animator.update();
    tw->pause();
    EXPECT_EQ(animator.runningFiniteCount(), 0u);
    run(1000);
    EXPECT_NEAR(r->x, 25, 1e-3);
    tw->resume();
    // 25 ms before the pause and 25 after make 50 of 100 ms; the 1000 ms in between are not
    // counted.
    clock.advance(25);
    animator.update();
    EXPECT_NEAR(r->x, 50, 1e-3);
}

TEST_F(TimeTest, ACancelledTweenStopsWithoutCompleting) {
    auto r = target();
    bool completed = false;
    TweenSpec spec;
    spec.to = {{Prop::X, 100}};
    spec.durationMs = 100;
    spec.onComplete = [&] { completed = true; };
    auto tw = animator.to(r, spec);
    clock.advance(50);
    animator.update();
    tw->cancel();
    run(200);
    EXPECT_NEAR(r->x, 50, 1e-3);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tw->running());
}

TEST_F(TimeTest, ATweenOnARemovedOrFreedTargetEndsSilently) {
    auto parent = Group::create();
    auto removed = parent->add<RectShape>(10.0f, 10.0f);
    auto freed = RectShape::create(10, 10);
    bool completed = false;
    TweenSpec spec;
    spec.to = {{Prop::X, 100}};
    spec.durationMs = 100;
    spec.onComplete = [&] { completed = true; };
    auto onRemoved = animator.to(removed, spec);
    auto onFreed = animator.to(freed, spec);
    // One frame first, so that x has left 0 and a tween that went on or went back would show.
    frame();
    removed->removeSelf();
    const float xAtRemoval = removed->x;
    // This shape never had a parent, so it is the lost reference that ends its tween. For that the
    // animator must not keep the target alive itself.
    freed.reset();
    run(500);
    EXPECT_FLOAT_EQ(removed->x, xAtRemoval);
    EXPECT_FALSE(onRemoved->running());
    EXPECT_FALSE(onFreed->running());
    EXPECT_FALSE(completed);
    EXPECT_EQ(animator.runningFiniteCount(), 0u);
}

TEST_F(TimeTest, SizeAndScaleAreAnimatable) {
    auto r = target();
    TweenSpec spec;
    spec.to = {{Prop::Width, 110}, {Prop::Height, 20}, {Prop::Scale, 3}};
    spec.durationMs = 100;
    animator.to(r, spec);
    run(200);
    EXPECT_FLOAT_EQ(r->size().x, 110);
    EXPECT_FLOAT_EQ(r->size().y, 20);
    EXPECT_FLOAT_EQ(r->xScale, 3);
    EXPECT_FLOAT_EQ(r->yScale, 3);
}

TEST_F(TimeTest, ACompletionMayStartTheNextTween) {
    auto r = target();
    TweenSpec back;
    back.to = {{Prop::X, 0}};
    back.durationMs = 100;
    TweenSpec out;
    out.to = {{Prop::X, 100}};
    out.durationMs = 100;
    // Runs inside animator.update(), so a new tween has to be accepted while the animator is going
    // through its tweens. `r` and `back` are captured by reference and outlive the runs below.
    out.onComplete = [&] { animator.to(r, back); };
    animator.to(r, out);
    run(150);
    EXPECT_GT(r->x, 0);
    EXPECT_LT(r->x, 100);
    run(200);
    EXPECT_FLOAT_EQ(r->x, 0);
}

} // namespace
} // namespace eng

namespace eng {
namespace {

// What the native loop sleeps on: when the next frame has anything to do.
TEST(FrameDue, NothingAtRestTheNextTimerOrNowWhileSomethingMoves) {
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path())};
    engine.step();
    EXPECT_FALSE(engine.nextFrameDueMs().has_value()) << "nothing but an event can change the screen";

    const double now = engine.clock().nowMs();
    auto timer = engine.timers().after(500, [] {});
    ASSERT_TRUE(engine.nextFrameDueMs().has_value());
    EXPECT_DOUBLE_EQ(*engine.nextFrameDueMs(), now + 500);
    engine.requestFrameAt(now + 200);
    EXPECT_DOUBLE_EQ(*engine.nextFrameDueMs(), now + 200) << "a widget's frame comes first";
    engine.step();
    EXPECT_DOUBLE_EQ(*engine.nextFrameDueMs(), now + 500) << "a request lasts one frame";

    auto box = RectShape::create(10, 10);
    engine.stage().sceneLayer()->insert(box);
    TweenSpec spin;
    spin.to = {{Prop::Rotation, 360}};
    spin.durationMs = 1000;
    spin.repeat = -1;
    auto tween = engine.animator().to(box, spin);
    EXPECT_DOUBLE_EQ(*engine.nextFrameDueMs(), engine.clock().nowMs()) << "a visible spinner moves";
    box->isVisible = false;
    EXPECT_DOUBLE_EQ(*engine.nextFrameDueMs(), now + 500) << "a hidden one shows nothing";
    TweenSpec fade;
    fade.to = {{Prop::Alpha, 0}};
    fade.durationMs = 300;
    engine.animator().to(box, fade);
    EXPECT_DOUBLE_EQ(*engine.nextFrameDueMs(), engine.clock().nowMs())
        << "a finite tween's end may do anything";
}

// How long the native loop rests after a frame: a frame step while something moves, unless a screen effect
// ends sooner, whose last frame then comes as it ends; the next timer at rest.
TEST(FrameDue, TheLoopRestsAFrameStepOrUntilAScreenEffectEnds) {
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path())};
    engine.scenes().registerScene("page_a", [] { return Group::create(); });
    engine.scenes().registerScene("page_b", [] { return Group::create(); });
    ASSERT_TRUE(engine.scenes().gotoScene("page_a", Effect::None));
    engine.step();
    EXPECT_FALSE(engine.restAfterFrameMs().has_value());
    auto timer = engine.timers().after(500, [] {});
    ASSERT_TRUE(engine.restAfterFrameMs().has_value());
    // A span to wait, counted from now, where nextFrameDueMs() gives a moment on the clock.
    EXPECT_DOUBLE_EQ(*engine.restAfterFrameMs(), 500);

    ASSERT_TRUE(engine.scenes().gotoScene("page_b", Effect::CrossFade, 40));
    EXPECT_DOUBLE_EQ(*engine.restAfterFrameMs(), Engine::frameStepMs) << "40 ms to go";
    engine.step();
    EXPECT_DOUBLE_EQ(*engine.restAfterFrameMs(), Engine::frameStepMs) << "23.3 ms to go";
    engine.step();
    EXPECT_NEAR(*engine.restAfterFrameMs(), 40 - 2 * Engine::frameStepMs, 1e-9) << "it ends before a step";
    // Two steps of 16.7 ms leave 6.7 of the 40. Stepping by just that puts the clock on the
    // effect's end; a full step would show it 10 ms late.
    engine.step(*engine.restAfterFrameMs());
    EXPECT_FALSE(engine.scenes().transitioning()) << "the frame at its end ended it";
    // The three steps moved the clock 40 ms in all, so the timer has 460 left.
    EXPECT_NEAR(*engine.restAfterFrameMs(), 500 - 40, 1e-9);
}

TEST_F(TimeTest, EndingCancelsItsTimersAndTweensAndLeavesTheOthersRunning) {
    Scope scope;
    int ownedFired = 0, otherFired = 0, ownedCompleted = 0, repeats = 0;
    auto box = Group::create();
    TimerRef owned = timers.after(
        100, [&] { ++ownedFired; }, scope);
    TimerRef repeating = timers.every(
        50, [&] { ++repeats; }, 0, scope);
    TimerRef other = timers.after(100, [&] { ++otherFired; });
    TweenSpec move;
    move.to = {{Prop::X, 100}};
    move.durationMs = 200;
    move.onComplete = [&] { ++ownedCompleted; };
    TweenRef tween = animator.to(box, move, scope);
    // Four frames, 66.7 ms: the repeating timer has run once at 50, the 100 ms timers are still
    // waiting and the tween is about a third of its way.
    run(60);
    EXPECT_EQ(repeats, 1);
    const float xWhenEnded = box->x;
    EXPECT_GT(xWhenEnded, 0);
    EXPECT_EQ(scope.ownedCount(), 3u);

    scope.end();
    run(500);

    EXPECT_EQ(ownedFired, 0);
    EXPECT_EQ(repeats, 1);
    EXPECT_EQ(ownedCompleted, 0);
    EXPECT_FLOAT_EQ(box->x, xWhenEnded) << "a tween of an ended scope changed its target";
    EXPECT_EQ(otherFired, 1);
    EXPECT_TRUE(owned->cancelled());
    EXPECT_TRUE(tween->cancelled());
    EXPECT_EQ(timers.pendingCount(), 0u);
    EXPECT_EQ(animator.runningFiniteCount(), 0u);
}

TEST_F(TimeTest, WhatIsMadeWithAnEndedScopeIsCancelledAtOnce) {
    Scope scope;
    scope.end();
    int fired = 0;
    TimerRef timer = timers.after(
        0, [&] { ++fired; }, scope);
    TweenSpec fade;
    fade.to = {{Prop::Alpha, 0}};
    fade.durationMs = 100;
    TweenRef tween = animator.to(Group::create(), fade, scope);
    // Asked before any update: the calls that made them already cancelled them, so neither gets a
    // turn.
    EXPECT_TRUE(timer->cancelled());
    EXPECT_TRUE(tween->cancelled());
    run(200);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(scope.ended());
}

TEST_F(TimeTest, KeptStateLivesTillTheEndAndGuardedHandlersStopThen) {
    auto scope = std::make_unique<Scope>();
    std::weak_ptr<int> state = scope->keep(std::make_shared<int>(7));
    int handled = 0;
    // guard() wraps a handler so that it is skipped once the scope has ended; a handler that
    // returns bool then answers false.
    auto onTap = scope->guard([&](int by) { handled += by; });
    auto onKey = scope->guard([](int) { return true; });
    onTap(2);
    EXPECT_TRUE(onKey(0));
    EXPECT_FALSE(state.expired()) << "the scope alone keeps the state";
    EXPECT_FALSE(scope->token().expired());

    scope->end();
    onTap(5);
    EXPECT_EQ(handled, 2);
    EXPECT_FALSE(onKey(0)) << "a guarded handler of an ended scope answers not handled";
    EXPECT_TRUE(state.expired());
    EXPECT_TRUE(scope->token().expired());
    std::weak_ptr<const void> none;
    // owner_before compares ownership, not whether the object lives: an empty weak_ptr has no
    // owner, while an expired one still has its own. Code that holds a token can thus tell `owner
    // gone` from `never had one`.
    EXPECT_TRUE(scope->token().owner_before(none) || none.owner_before(scope->token()))
        << "an ended scope's token must not read as no owner at all";
    scope.reset(); // ended twice (by hand, then by the destructor) is harmless
}

TEST_F(TimeTest, ALongLivedScopeForgetsWhatIsOver) {
    Scope scope;
    for (int i = 0; i < 1000; ++i) {
        timers.after(
            0, [] {}, scope);
        // One frame fires the timer, after which the scope must let go of it. If it kept them, a
        // scope living as long as the app would grow with each timer, and the count below would be
        // 1001.
        run(1000.0 / 60.0);
    }
    TimerRef last = timers.after(
        1000, [] {}, scope);
    EXPECT_EQ(scope.ownedCount(), 1u);
    scope.end();
    EXPECT_TRUE(last->cancelled());
}

} // namespace
} // namespace eng
