#pragma once
#include <deque>

namespace eng {

// The motion of a scroll view's content along one axis, free of any display object so its rules can be
// checked on their own. Positions are content offsets (0 at the top, negative when scrolled down); time is in
// ms.
//
// - A drag moves the content with the finger; beyond the limits it follows with a rubber band (ever less).
// - A release with speed coasts and slows down at a fixed rate (momentum).
// - Content beyond a limit (after a drag or when coasting across it) springs back, critically damped, so it
//   never wobbles.
// Every motion ends at rest; step() and endDrag() say when that happened.
class ScrollMotion {
public:
    enum class Phase { Idle, Dragging, Coasting, Springing };

    void setLimits(float minPos, float maxPos, float viewExtent);
    float minPos() const { return min_; }
    float maxPos() const { return max_; }

    float position() const { return pos_; }
    Phase phase() const { return phase_; }
    bool moving() const { return phase_ != Phase::Idle; }

    // Put the content at `pos` (clamped to the limits) and stop.
    void jumpTo(float pos);

    void beginDrag(float finger, double nowMs);
    void dragTo(float finger, double nowMs);
    // Returns true when the content is at rest right away (a slow release inside the limits).
    bool endDrag(double nowMs);

    // Advances a coast or a spring to nowMs. Returns true when the content came to rest during this step.
    bool step(double nowMs);

    // Tuning, in units and milliseconds.
    static constexpr float kDecelerationPerMs = 0.998f; // velocity kept after 1 ms of coasting
    static constexpr float kMinFlingSpeed = 0.05f;      // slower releases stop at once
    static constexpr float kStopSpeed = 0.01f;          // a coast ends below this speed
    static constexpr float kSpringRate = 0.012f;        // 1/ms; the spring settles in about 500 ms
    static constexpr double kVelocityWindowMs = 100;    // finger speed is measured over the last 100 ms

private:
    struct Sample {
        double t;
        float finger;
    };
    Phase phase_{Phase::Idle};
    float pos_{0};
    float min_{0};
    float max_{0};
    float extent_{960};
    // Dragging: the unbanded position follows the finger from the anchor.
    float anchorFinger_{0};
    float anchorRaw_{0};
    std::deque<Sample> samples_;
    // Coasting.
    float velocity_{0};
    double lastMs_{0};
    // Springing towards `target_`: x(t) = (x0 + (v0 + w x0) t) e^(-w t), t from springStartMs_.
    float target_{0};
    float springX0_{0};
    float springV0_{0};
    double springStartMs_{0};

    float banded(float raw) const;
    float unbanded(float pos) const;
    float releaseSpeed(double nowMs) const;
    void startSpring(float velocity, double nowMs);
    bool outside() const { return pos_ < min_ || pos_ > max_; }
    float nearestLimit() const { return pos_ < min_ ? min_ : max_; }
};

} // namespace eng
