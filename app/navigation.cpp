#include "app/navigation.h"

#include "app/app_context.h"
#include "engine/engine.h"

namespace app {
namespace {

// The timer name of the standard screen change: a second change started before the first fires replaces the
// entry, so the first one's disposeTweens cancels the second and only one screen is entered.
constexpr const char* screenChangeTimer = "screenChange";

} // namespace

eng::TimerRef stashTimer(const std::string& name, double delayMs, std::function<void()> fn) {
    eng::TimerRef timer = eng::Engine::current().timers().after(delayMs, std::move(fn));
    ctx().timerStash[name] = timer;
    return timer;
}

eng::TweenRef stashTransition(const std::string& name, const eng::DisplayObjectRef& target,
                              eng::TweenSpec spec) {
    eng::TweenRef tween = eng::Engine::current().animator().to(target, std::move(spec));
    ctx().transitionStash[name] = tween;
    return tween;
}

eng::TweenRef stashTween(const std::string& name, const eng::DisplayObjectRef& target, eng::TweenSpec spec) {
    eng::TweenRef tween = eng::Engine::current().animator().to(target, std::move(spec));
    ctx().gtStash[name] = tween;
    return tween;
}

void cancelAllTimers() {
    // Swap first: a cancelled timer never runs, but the stash must be fresh even if one were to store again.
    Stash<eng::Timer> timers;
    timers.swap(ctx().timerStash);
    for (auto& [name, timer] : timers) {
        if (timer) {
            timer->cancel();
        }
    }
}

void cancelAllTransitions() {
    Stash<eng::Tween> transitions;
    transitions.swap(ctx().transitionStash);
    for (auto& [name, transition] : transitions) {
        if (transition) {
            transition->cancel();
        }
    }
}

void cancelAllTweens() {
    Stash<eng::Tween> tweens;
    tweens.swap(ctx().gtStash);
    for (auto& [name, tween] : tweens) {
        if (tween) {
            tween->pause();
        }
    }
}

void disposeTweens() {
    cancelAllTweens();
    cancelAllTimers();
    cancelAllTransitions();
}

void gotoScreen(const std::string& type, eng::Effect effect) {
    eng::Engine::current().scenes().gotoScene("page_" + type, effect);
}

void standardScreenChange(const std::string& type, eng::Effect effect, double delayMs) {
    standardScreenChange(type, effect, {}, delayMs);
}

void standardScreenChange(const std::string& type, eng::Effect effect, std::function<void()> beforeEnter,
                          double delayMs) {
    stashTimer(screenChangeTimer, delayMs, [type, effect, beforeEnter = std::move(beforeEnter)] {
        disposeTweens();
        if (beforeEnter) {
            beforeEnter();
        }
        gotoScreen(type, effect);
    });
}

void gotoScreenNow(const std::string& type, eng::Effect effect) {
    disposeTweens();
    gotoScreen(type, effect);
}

eng::GroupRef newScreenGroup() {
    eng::GroupRef group = eng::Group::create();
    ctx().screenGroup = group;
    return group;
}

} // namespace app
