#include "engine/widgets/scroll_motion.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// How much of the extent the rubber band gives for a long pull (the classic 0.55 constant).
constexpr float kBandStiffness = 0.55f;
// A spring ends when it is this close to its limit and this slow.
constexpr float kSpringDoneDistance = 0.25f;
constexpr float kSpringDoneSpeed = 0.005f;

float bandOffset(float over, float extent) {
    const float d = std::abs(over);
    const float banded = (1.0f - 1.0f / (d * kBandStiffness / extent + 1.0f)) * extent;
    return std::copysign(banded, over);
}

float unbandOffset(float banded, float extent) {
    const float r = std::min(std::abs(banded), extent * 0.99f);
    const float d = extent / kBandStiffness * (1.0f / (1.0f - r / extent) - 1.0f);
    return std::copysign(d, banded);
}
} // namespace

void ScrollMotion::setLimits(float minPos, float maxPos, float viewExtent) {
    max_ = maxPos;
    min_ = std::min(minPos, maxPos);
    extent_ = std::max(1.0f, viewExtent);
    if (phase_ == Phase::Idle && outside()) {
        // The content shrank under a resting view: settle at the new end without a report of motion.
        pos_ = std::clamp(pos_, min_, max_);
    }
}

void ScrollMotion::jumpTo(float pos) {
    pos_ = std::clamp(pos, min_, max_);
    velocity_ = 0;
    samples_.clear();
    phase_ = Phase::Idle;
}

float ScrollMotion::banded(float raw) const {
    if (raw > max_) {
        return max_ + bandOffset(raw - max_, extent_);
    }
    if (raw < min_) {
        return min_ + bandOffset(raw - min_, extent_);
    }
    return raw;
}

float ScrollMotion::unbanded(float pos) const {
    if (pos > max_) {
        return max_ + unbandOffset(pos - max_, extent_);
    }
    if (pos < min_) {
        return min_ + unbandOffset(pos - min_, extent_);
    }
    return pos;
}

void ScrollMotion::beginDrag(float finger, double nowMs) {
    // Catching moving content stops it where it is; the drag goes on from there.
    phase_ = Phase::Dragging;
    anchorFinger_ = finger;
    anchorRaw_ = unbanded(pos_);
    velocity_ = 0;
    samples_.clear();
    samples_.push_back({nowMs, finger});
}

void ScrollMotion::dragTo(float finger, double nowMs) {
    if (phase_ != Phase::Dragging) {
        return;
    }
    pos_ = banded(anchorRaw_ + (finger - anchorFinger_));
    samples_.push_back({nowMs, finger});
    while (samples_.size() > 2 && samples_.front().t < nowMs - kVelocityWindowMs) {
        samples_.pop_front();
    }
}

float ScrollMotion::releaseSpeed(double nowMs) const {
    if (samples_.size() < 2) {
        return 0;
    }
    const Sample& last = samples_.back();
    if (nowMs - last.t > kVelocityWindowMs) {
        return 0; // the finger stood still before it lifted
    }
    const Sample* first = &samples_.front();
    for (const Sample& s : samples_) {
        if (s.t >= last.t - kVelocityWindowMs) {
            first = &s;
            break;
        }
    }
    const double span = last.t - first->t;
    if (span <= 0) {
        return 0;
    }
    return static_cast<float>((last.finger - first->finger) / span);
}

bool ScrollMotion::endDrag(double nowMs) {
    if (phase_ != Phase::Dragging) {
        return false;
    }
    const float speed = releaseSpeed(nowMs);
    samples_.clear();
    lastMs_ = nowMs;
    if (outside()) {
        // A pull beyond an end always goes back; a flick further out is absorbed by the spring.
        startSpring(speed, nowMs);
        return false;
    }
    if (std::abs(speed) >= kMinFlingSpeed) {
        velocity_ = speed;
        phase_ = Phase::Coasting;
        return false;
    }
    phase_ = Phase::Idle;
    return true;
}

void ScrollMotion::startSpring(float velocity, double nowMs) {
    target_ = nearestLimit();
    springX0_ = pos_ - target_;
    springV0_ = velocity;
    springStartMs_ = nowMs;
    phase_ = Phase::Springing;
}

bool ScrollMotion::step(double nowMs) {
    if (phase_ == Phase::Coasting) {
        const double dt = std::max(0.0, nowMs - lastMs_);
        lastMs_ = nowMs;
        // Exact integral of v(t) = v0 * d^t over the step, so the distance does not depend on the frame rate.
        const double k = -std::log(static_cast<double>(kDecelerationPerMs));
        const double keep = std::exp(-k * dt);
        pos_ += static_cast<float>(velocity_ * (1.0 - keep) / k);
        velocity_ = static_cast<float>(velocity_ * keep);
        if (outside()) {
            startSpring(velocity_, nowMs);
            return false;
        }
        if (std::abs(velocity_) < kStopSpeed) {
            velocity_ = 0;
            phase_ = Phase::Idle;
            return true;
        }
        return false;
    }
    if (phase_ == Phase::Springing) {
        const double t = std::max(0.0, nowMs - springStartMs_);
        const double w = kSpringRate;
        const double e = std::exp(-w * t);
        const double x = (springX0_ + (springV0_ + w * springX0_) * t) * e;
        const double v = (springV0_ - w * (springV0_ + w * springX0_) * t) * e;
        pos_ = target_ + static_cast<float>(x);
        if (std::abs(x) < kSpringDoneDistance && std::abs(v) < kSpringDoneSpeed) {
            pos_ = target_;
            phase_ = Phase::Idle;
            return true;
        }
        return false;
    }
    return false;
}

} // namespace eng
