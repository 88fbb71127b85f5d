#pragma once
#include "engine/input/touch.h"

#include <functional>
#include <optional>

namespace eng {

// The press / release rules every button shares: a press is a touch that began on the button; it is a release
// only when that same touch ends on the button. A touch the system cancels is never a release. The pressed
// look follows the finger: it shows while the finger is over the button and hides when it slides off.
class PressTracker {
public:
    enum class Outcome { None, Pressed, Released, Abandoned };
    struct Step {
        Outcome outcome{Outcome::None};
        bool showPressed{false};
    };

    // `inside` says whether the event's position lies on the button (not consulted for Began: the stage hands
    // a Began only to what lies under the finger). Empty when the event belongs to a touch this button is not
    // following (a second finger, or the rest of a touch that began elsewhere).
    std::optional<Step> track(const TouchEvent& e, bool inside);
    // Calls what the step's outcome asks for: onPress for a press, onRelease for a release (either may be
    // empty). Takes copies, because a callback may replace the button's callbacks, or drop the button, while
    // it runs.
    static void notify(const Step& step, std::function<void()> onPress, std::function<void()> onRelease);
    bool active() const { return touchId_.has_value(); }
    void reset() { touchId_.reset(); }

private:
    std::optional<int> touchId_;
};

} // namespace eng
