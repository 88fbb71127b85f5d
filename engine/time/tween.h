#pragma once
#include "engine/display/display_object.h"
#include "engine/scene/scope.h"
#include "engine/time/clock.h"
#include "engine/time/easing.h"

#include <functional>
#include <memory>
#include <vector>

namespace eng {

enum class Prop { X, Y, Alpha, XScale, YScale, Scale, Rotation, Width, Height };

struct PropTarget {
    Prop prop;
    float to;
};

struct TweenSpec {
    std::vector<PropTarget> to;
    double durationMs{0};
    double delayMs{0};
    Easing easing{Easing::Linear};
    int repeat{0};                    // extra runs after the first; -1 = endless
    bool reflect{false};              // with repeat: every other run goes back to the start values
    std::function<void()> onComplete; // after the last run (never for endless or cancelled tweens)
};

// A running property animation (a transition is a tween that plays once). Start values are read when the
// delay ends. A tween whose target has been removed or freed ends silently.
class Tween : public Cancellable {
public:
    void cancel() override { cancelled_ = true; }
    bool over() const override { return !running(); }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool paused() const { return paused_; }
    bool cancelled() const { return cancelled_; }
    bool finished() const { return finished_; }
    bool running() const { return !cancelled_ && !finished_; }
    bool endless() const { return spec_.repeat < 0; }

private:
    friend class Animator;
    std::weak_ptr<DisplayObject> target_;
    TweenSpec spec_;
    std::vector<float> from_;
    double elapsedMs_{0};
    double lastMs_{0};
    bool started_{false};
    bool paused_{false};
    bool cancelled_{false};
    bool finished_{false};
};
using TweenRef = std::shared_ptr<Tween>;

class Animator {
public:
    explicit Animator(const Clock& clock) : clock_(clock) {}
    TweenRef to(const DisplayObjectRef& target, TweenSpec spec);
    // The same, owned by a scope: cancelled when it ends (no more changes, no onComplete).
    TweenRef to(const DisplayObjectRef& target, TweenSpec spec, Scope& owner);
    // Advances every tween to the clock's time (paused tweens do not advance).
    void update();
    size_t runningFiniteCount() const; // for automation `idle`: running, not endless, not paused
    // True while a tween will change something on the next frame: a finite one running (its end may do
    // anything), or an endless one on an object that can be seen.
    bool animating() const;
    void cancelAll();

    static float get(const DisplayObject& o, Prop p);
    static void set(DisplayObject& o, Prop p, float v);

private:
    const Clock& clock_;
    std::vector<TweenRef> tweens_;
};

} // namespace eng
