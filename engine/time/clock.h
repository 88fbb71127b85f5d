#pragma once
#include <cstdint>

namespace eng {

// The one source of time. Windowed runs advance it by real time each frame; headless runs advance it by
// exactly the frame step the automation driver asks for (virtual time), so long timers cost no real time.
class Clock {
public:
    double nowMs() const { return nowMs_; }
    void advance(double ms) { nowMs_ += ms; }
    uint64_t frame() const { return frame_; }
    void nextFrame() { ++frame_; }

private:
    double nowMs_{0};
    uint64_t frame_{0};
};

} // namespace eng
