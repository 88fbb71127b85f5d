#pragma once
#include "engine/display/display_object.h"
#include "engine/display/group.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/timers.h"
#include "engine/time/tween.h"

#include <functional>
#include <string>
#include <vector>

namespace app {

// Stash helpers: every timer, transition and tween is kept under a name so one call cancels them all. Each
// also belongs to the scope of the screen being built or shown, so it never runs once that screen is left.
eng::TimerRef stashTimer(const std::string& name, double delayMs, std::function<void()> fn);
eng::TweenRef stashTransition(const std::string& name, const eng::DisplayObjectRef& target,
                              eng::TweenSpec spec);
eng::TweenRef stashTween(const std::string& name, const eng::DisplayObjectRef& target, eng::TweenSpec spec);

void cancelAllTimers();
void cancelAllTransitions();
void cancelAllTweens(); // pauses every tween of the stash
void disposeTweens();   // cancelAllTweens, cancelAllTimers, cancelAllTransitions, in this order

// Enters the module "page_" + type at once with the effect.
void gotoScreen(const std::string& type, eng::Effect effect);
// The standard screen change: a timer (kept in timerStash) that calls disposeTweens and then enters the
// screen. Each change has a timer of its own in the stash, so of several started before one fires, the first
// to fire cancels the others and only one screen is entered.
void standardScreenChange(const std::string& type, eng::Effect effect, double delayMs = 0);
// The same with a step of the caller's between disposeTweens and entering the screen (what the next screen
// must find in the app state, written only once the change really happens).
void standardScreenChange(const std::string& type, eng::Effect effect, std::function<void()> beforeEnter,
                          double delayMs = 0);
// A screen change inside touch handling (the header's logo and favourites button): at once, but the stashes
// are cancelled first, so nothing left pending by the screen being left fires on the next one.
void gotoScreenNow(const std::string& type, eng::Effect effect);

// The screen an object is drawn on: its top-most ancestor below the stage's scene layer (or the root of the
// screen still being built). nullptr for an object that stands on nothing.
eng::GroupRef screenOf(const eng::DisplayObject& object);

// Registers every screen module "page_<type>" with the scene manager.
void registerScreens(eng::SceneManager& scenes);
// The pictures the first screen shows (the splash artwork): decoded while the window opens.
std::vector<std::string> firstScreenPictures();

} // namespace app
