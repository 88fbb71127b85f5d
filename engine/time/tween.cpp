/*
 * Moves properties of display objects from their current values to target values as the clock
 * advances. to registers a tween; each update adds the time since that tween was last seen, waits
 * out the delay, reads the start values once, gets the eased progress from phaseAt and writes the
 * blended values. Targets are held weakly, and a tween whose object is gone or removed ends
 * without its callback. Tweens no longer running leave the list at the end of update.
 */
#include "engine/time/tween.h"

#include <algorithm>
#include <cmath>

namespace eng {

TweenRef Animator::to(const DisplayObjectRef& target, TweenSpec spec) {
    auto tween = std::make_shared<Tween>();
    tween->target_ = target;
    tween->spec_ = std::move(spec);
    tween->lastMs_ = clock_.nowMs();
    if (!target) {
        tween->finished_ = true; // nothing to animate; never completes
        return tween;
    }
    tweens_.push_back(tween);
    return tween;
}

TweenRef Animator::to(const DisplayObjectRef& target, TweenSpec spec, Scope& owner) {
    TweenRef tween = to(target, std::move(spec));
    owner.own(tween);
    return tween;
}

float Animator::get(const DisplayObject& o, Prop p) {
    switch (p) {
    case Prop::X:
        return o.x;
    case Prop::Y:
        return o.y;
    case Prop::Alpha:
        return o.alpha;
    // Scale starts from xScale alone while set writes both axes, so a differing yScale takes on
    // the same value at the first step.
    case Prop::XScale:
    case Prop::Scale:
        return o.xScale;
    case Prop::YScale:
        return o.yScale;
    case Prop::Rotation:
        return o.rotation;
    case Prop::Width:
        return o.size().x;
    case Prop::Height:
        return o.size().y;
    }
    return 0;
}

void Animator::set(DisplayObject& o, Prop p, float v) {
    switch (p) {
    case Prop::X:
        o.x = v;
        break;
    case Prop::Y:
        o.y = v;
        break;
    case Prop::Alpha:
        o.alpha = v;
        break;
    case Prop::XScale:
        o.xScale = v;
        break;
    case Prop::YScale:
        o.yScale = v;
        break;
    case Prop::Scale:
        o.xScale = o.yScale = v;
        break;
    case Prop::Rotation:
        o.rotation = v;
        break;
    case Prop::Width:
        o.setSize(v, o.size().y);
        break;
    case Prop::Height:
        o.setSize(o.size().x, v);
        break;
    }
}

namespace {

// Progress of the run in progress, eased, and whether the tween is over.
struct Phase {
    float eased{0};
    bool done{false};
};

// Derives everything from the total run time, so a long frame may skip whole runs. With duration
// 200, repeat 1 and reflect, 250 ms is run 1 at u = 0.25, played backwards as ease(0.75); at 400
// ms run reaches runs (2) and the tween ends at 0.
Phase phaseAt(const TweenSpec& spec, double runMs) {
    const double duration = spec.durationMs;
    const bool endless = spec.repeat < 0;
    // repeat counts the extra runs: 0 plays once, 2 plays three times. For an endless tween runs
    // means nothing, so endless is tested before each use.
    const long long runs = static_cast<long long>(spec.repeat) + 1;
    // Handled apart because the code below divides by duration. An endless tween stays at its
    // target values and is never done.
    if (duration <= 0) {
        const bool backwards = spec.reflect && !endless && (runs - 1) % 2 == 1;
        return {backwards ? 0.0f : 1.0f, !endless};
    }
    const auto run = static_cast<long long>(std::floor(runMs / duration));
    if (!endless && run >= runs) {
        // The last run ends where it was heading: back at the start after an odd number of reflections.
        const bool backwards = spec.reflect && (runs - 1) % 2 == 1;
        return {backwards ? 0.0f : 1.0f, true};
    }
    const float u = static_cast<float>((runMs - static_cast<double>(run) * duration) / duration);
    const bool backwards = spec.reflect && run % 2 == 1;
    return {backwards ? ease(spec.easing, 1 - u) : ease(spec.easing, u), false};
}

} // namespace

void Animator::update() {
    const double now = clock_.nowMs();
    // A snapshot: callbacks may start tweens (they begin on the next update) or cancel them all.
    const std::vector<TweenRef> snapshot = tweens_;
    for (const TweenRef& tween : snapshot) {
        Tween& tw = *tween;
        // An earlier callback in this same pass may have cancelled it.
        if (!tw.running()) {
            continue;
        }
        const DisplayObjectRef target = tw.target_.lock();
        if (!target || target->removed()) {
            tw.finished_ = true; // ends silently with its object
            continue;
        }
        const double passed = now - tw.lastMs_;
        // Moved on before the pause check, so time spent paused is not added to elapsedMs_ on
        // resuming.
        tw.lastMs_ = now;
        if (tw.paused_) {
            continue;
        }
        tw.elapsedMs_ += passed;
        if (tw.elapsedMs_ < tw.spec_.delayMs) {
            continue;
        }
        // Start values are read when the delay is over, not when the tween is made, so changes
        // made to the object meanwhile count. from_ runs parallel to spec_.to.
        if (!tw.started_) {
            tw.started_ = true;
            tw.from_.clear();
            for (const PropTarget& pt : tw.spec_.to) {
                tw.from_.push_back(get(*target, pt.prop));
            }
        }
        // Time beyond the delay counts: with a delay of 100 and 130 elapsed, the first step is
        // already 30 ms into the run.
        const Phase phase = phaseAt(tw.spec_, tw.elapsedMs_ - tw.spec_.delayMs);
        for (size_t k = 0; k < tw.spec_.to.size(); ++k) {
            const float from = tw.from_[k];
            set(*target, tw.spec_.to[k].prop, from + (tw.spec_.to[k].to - from) * phase.eased);
        }
        if (phase.done) {
            tw.finished_ = true;
            // Moved into a local so that what the callback captured is released once it has run,
            // even if the caller keeps the tween.
            std::function<void()> done = std::move(tw.spec_.onComplete);
            tw.spec_.onComplete = nullptr;
            if (done) {
                done();
            }
        }
    }
    // Works on tweens_, not the snapshot, so tweens started by callbacks stay for the next update.
    std::erase_if(tweens_, [](const TweenRef& t) { return !t->running(); });
}

size_t Animator::runningFiniteCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const TweenRef& t) {
        if (!t->running() || t->endless() || t->paused()) {
            return false;
        }
        // A tween whose object has gone stays listed until the next update, so it is left out
        // here.
        const DisplayObjectRef target = t->target_.lock();
        return target && !target->removed();
    }));
}

bool Animator::animating() const {
    return std::any_of(tweens_.begin(), tweens_.end(), [](const TweenRef& t) {
        if (!t->running() || t->paused()) {
            return false;
        }
        const DisplayObjectRef target = t->target_.lock();
        // An endless tween counts only while its object can be seen; a finite one counts even when
        // hidden, since it will still complete.
        return target && !target->removed() && (!t->endless() || target->effectivelyVisible());
    });
}

void Animator::cancelAll() {
    for (const TweenRef& t : tweens_) {
        // Clearing the list is not enough: a running update still holds these tweens in its
        // snapshot and skips them only once cancelled.
        t->cancel();
    }
    tweens_.clear();
}

} // namespace eng
