/*
 * Turns one button's touch events into press, release or abandon steps. track() follows the first
 * touch by its id until it ends or is cancelled, and notify() turns the resulting step into a
 * callback.
 */
#include "engine/widgets/press_tracker.h"

namespace eng {

std::optional<PressTracker::Step> PressTracker::track(const TouchEvent& e, bool inside) {
    if (e.phase == TouchPhase::Began) {
        if (touchId_) {
            return std::nullopt; // one finger at a time presses a button
        }
        touchId_ = e.id;
        return Step{Outcome::Pressed, true};
    }
    // With no touch being followed, the empty optional equals no id, so stray moves and ends are
    // dropped here too.
    if (touchId_ != e.id) {
        return std::nullopt;
    }
    switch (e.phase) {
    case TouchPhase::Moved:
        return Step{Outcome::None, inside};
    case TouchPhase::Ended:
        touchId_.reset();
        return Step{inside ? Outcome::Released : Outcome::Abandoned, false};
    case TouchPhase::Cancelled:
    case TouchPhase::Began:
        break;
    }
    // Reached on a cancel, which abandons the press even with the finger still inside.
    touchId_.reset();
    return Step{Outcome::Abandoned, false};
}

void PressTracker::notify(const Step& step, std::function<void()> onPress, std::function<void()> onRelease) {
    if (step.outcome == Outcome::Pressed && onPress) {
        onPress();
    } else if (step.outcome == Outcome::Released && onRelease) {
        onRelease();
    }
}

} // namespace eng
