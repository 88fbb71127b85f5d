#pragma once
#include "engine/display/group.h"
#include "engine/time/clock.h"

#include <functional>
#include <map>
#include <string>

namespace eng {

class Stage;
class Animator;

enum class Effect { None, CrossFade, SlideFromLeft, SlideFromRight, SlideFromBottom, Flip };

// Builds a screen and returns its display group (the screen module's `create`).
using SceneFactory = std::function<GroupRef()>;

// Replaces the current screen by a registered screen module with an effect. The old screen's objects are removed
// when the effect ends; touches reach neither screen while it runs.
class SceneManager {
public:
    SceneManager(Stage& stage, const Clock& clock);
    void registerScene(const std::string& name, SceneFactory factory);
    bool has(const std::string& name) const;
    // Unknown name: one console line, the current screen stays; returns false.
    bool gotoScene(const std::string& name, Effect effect, double durationMs = 400);
    GroupRef current() const { return current_; }
    const std::string& currentName() const { return currentName_; }
    bool transitioning() const;
    void update(); // advances a running effect; called once a frame

private:
    Stage& stage_;
    const Clock& clock_;
    std::map<std::string, SceneFactory> factories_;
    GroupRef current_;
    GroupRef leaving_;
    std::string currentName_;
    Effect effect_{Effect::None};
    double effectStartMs_{0};
    double effectDurationMs_{0};
    bool running_{false};
    void finishEffect();
};

} // namespace eng
