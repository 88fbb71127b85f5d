#include "app/navigation.h"

#include "app/app_context.h"
#include "engine/device/console.h"
#include "engine/engine.h"

#include <cstdint>

namespace app {
namespace {

// Each standard screen change keeps its timer under a name of its own. A shared name would replace an earlier
// entry, and a slower change replaced so (a language flag's 500 ms) would escape the disposeTweens of a
// quicker one and fire on the next screen. With every change in the stash, whichever fires first cancels
// all the others, so only one screen is entered.
std::string nextScreenChangeTimerName() {
    return "screenChange" + std::to_string(++ctx().screenChangeSerial);
}

// What is stashed belongs to the screen being built or shown: its scope cancels it when the screen is left,
// whatever the stash holds by then.
template <class Thing> std::shared_ptr<Thing> ownedByScreen(std::shared_ptr<Thing> thing) {
    if (eng::Scope* scope = eng::Engine::current().scenes().scope()) {
        scope->own(thing);
    }
    return thing;
}

} // namespace

eng::TimerRef stashTimer(const std::string& name, double delayMs, std::function<void()> fn) {
    eng::TimerRef timer = ownedByScreen(eng::Engine::current().timers().after(delayMs, std::move(fn)));
    ctx().timerStash[name] = timer;
    return timer;
}

eng::TweenRef stashTransition(const std::string& name, const eng::DisplayObjectRef& target,
                              eng::TweenSpec spec) {
    eng::TweenRef tween = ownedByScreen(eng::Engine::current().animator().to(target, std::move(spec)));
    ctx().transitionStash[name] = tween;
    return tween;
}

eng::TweenRef stashTween(const std::string& name, const eng::DisplayObjectRef& target, eng::TweenSpec spec) {
    eng::TweenRef tween = ownedByScreen(eng::Engine::current().animator().to(target, std::move(spec)));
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
    stashTimer(nextScreenChangeTimerName(), delayMs, [type, effect, beforeEnter = std::move(beforeEnter)] {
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

eng::GroupRef screenOf(const eng::DisplayObject& object) {
    const eng::Group* sceneLayer =
        eng::Engine::exists() ? eng::Engine::current().stage().sceneLayer().get() : nullptr;
    const eng::DisplayObject* at = &object;
    while (at->parent() != nullptr && at->parent() != sceneLayer) {
        at = at->parent();
    }
    if (at == &object) {
        return nullptr;
    }
    return std::static_pointer_cast<eng::Group>(const_cast<eng::DisplayObject*>(at)->shared_from_this());
}

} // namespace app
