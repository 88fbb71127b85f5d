#pragma once
#include "engine/display/group.h"
#include "engine/scene/scope.h"
#include "engine/time/clock.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Stage;
class Animator;

enum class Effect { None, CrossFade, SlideFromLeft, SlideFromRight, SlideFromBottom, Flip };

// Builds a screen and returns its display group (the screen module's `create`). The scope is the screen's
// own: what the screen starts is made with it as owner and its state is kept in it.
using ScopedSceneFactory = std::function<GroupRef(Scope& scope)>;
// A screen that starts nothing of its own.
using SceneFactory = std::function<GroupRef()>;

// Replaces the current screen by a registered screen module with an effect. The old screen's objects are
// removed when the effect ends; touches reach neither screen while it runs. A scene change asked for while a
// factory is building a screen runs right after it; one asked for during an effect ends that effect first.
// Each screen entered gets a scope of its own, which ends the moment the screen is left: when the next screen
// is in place (before any effect between them runs), or at clear(). So nothing the left screen started runs
// while it fades or slides away, or after.
class SceneManager {
public:
    SceneManager(Stage& stage, const Clock& clock);
    ~SceneManager();
    void registerScene(const std::string& name, ScopedSceneFactory factory);
    void registerScene(const std::string& name, SceneFactory factory);
    bool has(const std::string& name) const;
    // Unknown name (or a factory that builds nothing): one console line, the current screen stays; returns
    // false.
    bool gotoScene(const std::string& name, Effect effect, double durationMs = defaultDurationMs);
    static constexpr double defaultDurationMs = 400;
    GroupRef current() const { return current_; }
    const std::string& currentName() const { return currentName_; }
    // The scope of the screen being built, else of the screen shown; nullptr when there is neither.
    Scope* scope() const;
    bool transitioning() const;
    // While an effect runs: the clock time it ends at, when the new screen starts to take touches.
    std::optional<double> effectEndMs() const;
    void update(); // advances a running effect; called once a frame
    // Forgets the screens (engine shutdown); the stage's layers are emptied by the caller.
    void clear();

private:
    Stage& stage_;
    const Clock& clock_;
    std::map<std::string, ScopedSceneFactory> factories_;
    GroupRef current_;
    ScopeRef currentScope_;
    ScopeRef buildingScope_;
    // Ended scopes are freed at the next update, from the frame loop: a handler of the left screen may still
    // be running (it asked for the change) and may still use its scope.
    std::vector<ScopeRef> endedScopes_;
    GroupRef leaving_;
    std::string currentName_;
    Effect effect_{Effect::None};
    double effectStartMs_{0};
    double effectDurationMs_{0};
    bool running_{false};
    bool building_{false};
    struct Pending {
        std::string name;
        Effect effect;
        double durationMs;
    };
    std::vector<Pending> pending_;
    struct Restore {
        float x{0}, y{0}, xScale{1}, alpha{1};
        bool isVisible{true};
    };
    Restore restore_;
    void finishEffect();
    void endScope(ScopeRef& scope);
    bool enter(const std::string& name, Effect effect, double durationMs);
    void applyEffect(float progress);
};

} // namespace eng
