/*
 * Swaps one screen for another and animates the change. gotoScene() checks the name and calls
 * enter(), which runs the factory, ends the old screen's scope, puts the new group on the stage
 * and either finishes at once or starts an effect. update() then moves the effect on by the clock
 * until finishEffect() removes the old screen and unblocks the stage. Changes asked for by a
 * factory wait in a queue that the outer gotoScene() drains.
 */
#include "engine/scene/scene_manager.h"

#include "engine/device/console.h"
#include "engine/input/stage.h"
#include "engine/time/easing.h"

#include <algorithm>

namespace eng {
namespace {

// Scales a screen horizontally about the canvas centre line (from its resting x).
void squeeze(DisplayObject& o, float restX, float s) {
    // At s 0.5 a screen resting at 0 moves right by a quarter of the canvas width, so its
    // half-width picture stays centred.
    o.xScale = s;
    o.x = restX + canvasWidth / 2 * (1 - s);
}

} // namespace

SceneManager::SceneManager(Stage& stage, const Clock& clock) : stage_{stage}, clock_{clock} {}

SceneManager::~SceneManager() {
    endScope(currentScope_);
}

void SceneManager::registerScene(const std::string& name, ScopedSceneFactory factory) {
    factories_[name] = std::move(factory);
}

void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
    factories_[name] = [factory = std::move(factory)](Scope&) { return factory(); };
}

Scope* SceneManager::scope() const {
    if (buildingScope_) {
        return buildingScope_.get();
    }
    return currentScope_.get();
}

// Ends the scope now but keeps it allocated until the next update(); the caller's reference is
// left empty.
void SceneManager::endScope(ScopeRef& scope) {
    if (!scope) {
        return;
    }
    scope->end();
    endedScopes_.push_back(std::move(scope));
    scope.reset();
}

bool SceneManager::has(const std::string& name) const {
    return factories_.count(name) != 0;
}

bool SceneManager::transitioning() const {
    return running_;
}

std::optional<double> SceneManager::effectEndMs() const {
    if (!running_) {
        return std::nullopt;
    }
    return effectStartMs_ + effectDurationMs_;
}

bool SceneManager::gotoScene(const std::string& name, Effect effect, double durationMs) {
    if (!has(name)) {
        console("scene: no screen module named " + name + "; staying on " +
                (currentName_.empty() ? std::string("nothing") : currentName_));
        return false;
    }
    if (building_) {
        // A screen asked for another while it was being built: go on once this one is in place.
        pending_.push_back({name, effect, durationMs});
        return true;
    }
    bool ok = enter(name, effect, durationMs);
    while (!pending_.empty()) {
        // Copied and erased before enter(), whose factory may add further requests to the same
        // queue.
        const Pending next = pending_.front();
        pending_.erase(pending_.begin());
        ok = enter(next.name, next.effect, next.durationMs);
    }
    return ok;
}

bool SceneManager::enter(const std::string& name, Effect effect, double durationMs) {
    // Settles the running effect first, since leaving_ and restore_ hold just one change; this
    // happens even if the new factory then builds nothing.
    if (running_) {
        finishEffect();
    }
    const ScopedSceneFactory factory = factories_.at(name); // a copy: the factory may register scenes
    building_ = true;
    ScopeRef scope = std::make_shared<Scope>();
    buildingScope_ = scope;
    GroupRef screen = factory(*scope);
    buildingScope_.reset();
    building_ = false;
    if (!screen) {
        // The factory may have started things before giving up, so its scope is ended too.
        endScope(scope);
        console("scene: " + name + " built no screen; staying on " +
                (currentName_.empty() ? std::string("nothing") : currentName_));
        return false;
    }
    // Ended only now that the new screen exists; a failed build leaves the old screen's scope
    // running.
    endScope(currentScope_);
    currentScope_ = std::move(scope);
    leaving_ = current_;
    current_ = screen;
    currentName_ = name;
    stage_.sceneLayer()->insert(current_);
    if (effect == Effect::None || durationMs <= 0 || !leaving_) {
        if (leaving_) {
            leaving_->removeSelf();
            leaving_.reset();
        }
        return true;
    }
    // What the effect animates is put back as the screen had it once the effect is over.
    restore_ = {current_->x, current_->y, current_->xScale, current_->alpha, current_->isVisible};
    effect_ = effect;
    effectStartMs_ = clock_.nowMs();
    effectDurationMs_ = durationMs;
    running_ = true;
    stage_.setBlocked(true);
    // Sets the starting pose at once, so the new screen is not drawn at rest for a frame.
    applyEffect(0);
    return true;
}

void SceneManager::update() {
    endedScopes_.clear();
    if (!running_) {
        return;
    }
    // enter() starts effects only for durations above 0; 100 ms into a 400 ms effect gives 0.25.
    const double t = (clock_.nowMs() - effectStartMs_) / effectDurationMs_;
    if (t >= 1) {
        finishEffect();
        return;
    }
    applyEffect(static_cast<float>(std::max(0.0, t)));
}

// Works each pose out from the resting values and p, not from the last frame, so skipped frames
// leave no error behind.
void SceneManager::applyEffect(float p) {
    DisplayObject& in = *current_;
    DisplayObject* out = leaving_.get();
    switch (effect_) {
    case Effect::None:
        break;
    case Effect::CrossFade:
        // The new screen fades in over the old one, which stays as it is until the end.
        in.alpha = restore_.alpha * p;
        break;
    case Effect::SlideFromLeft:
    case Effect::SlideFromRight: {
        const float dir = effect_ == Effect::SlideFromRight ? 1.0f : -1.0f;
        const float e = ease(Easing::OutCubic, p);
        in.x = restore_.x + dir * canvasWidth * (1 - e);
        if (out != nullptr) {
            out->x = -dir * canvasWidth * e;
        }
        break;
    }
    case Effect::SlideFromBottom:
        in.y = restore_.y + canvasHeight * (1 - ease(Easing::OutCubic, p));
        break;
    case Effect::Flip:
        // First half: the old screen folds to a line; second half: the new one unfolds from it.
        if (p < 0.5f) {
            in.isVisible = false;
            if (out != nullptr) {
                squeeze(*out, 0, 1 - 2 * p);
            }
        } else {
            in.isVisible = true;
            if (out != nullptr) {
                out->isVisible = false;
            }
            squeeze(in, restore_.x, 2 * p - 1);
        }
        break;
    }
}

// Ended scopes stay in their list until the next update() or destruction, and running_ goes false
// so that update() does not touch the emptied current_.
void SceneManager::clear() {
    endScope(currentScope_);
    running_ = false;
    pending_.clear();
    current_.reset();
    leaving_.reset();
    currentName_.clear();
    stage_.setBlocked(false);
}

// Reached when time runs out or another change cuts in. The last pose can be anywhere, for
// instance a hidden screen in the first half of a flip, so the animated values are all written
// back.
void SceneManager::finishEffect() {
    running_ = false;
    if (leaving_) {
        leaving_->removeSelf();
        leaving_.reset();
    }
    if (current_) {
        current_->x = restore_.x;
        current_->y = restore_.y;
        current_->xScale = restore_.xScale;
        current_->alpha = restore_.alpha;
        current_->isVisible = restore_.isVisible;
    }
    stage_.setBlocked(false);
}

} // namespace eng
