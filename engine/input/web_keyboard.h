#pragma once
#include <vector>

namespace eng {

class Stage;

// The phone's keyboard in the browser. SDL's web back end raises none, so while a text input has the keyboard
// focus a hidden input element of the page has the page's focus (the phone shows its keyboard for it), and
// what is typed into it, IME composition included, comes back as the stage's text, editing and key events.
// When the text input loses the focus (a commit), the element is blurred and the keyboard goes down.
// A phone raises its keyboard only for a focus given inside the touch's own event handler, so a tap that
// brings up a keyboard (on a text input, or on a field that opens one) focuses the element from there already
// (web_keyboard.pre.js); it stays up until the input the tap opened has the focus, or goes down when none
// takes it in time.
class PageKeyboard {
public:
    // Once a frame before the frame's input is handled, and once after it (nowMs: the page's clock).
    void sync(Stage& stage, double nowMs);

    // How long the element keeps the focus a tap's own handler gave it while no text input has the keyboard
    // focus yet: a form field's input slides in and takes the focus some 700 ms after the tap.
    static constexpr double touchFocusWaitMs = 1500;

private:
    const void* shownFor_{nullptr}; // the text input the element was last focused for (only compared)
    bool up_{false};                // the element has the page's focus
    double awaitedUntilMs_{0};      // a tap raised the keyboard: kept up this long for its input
    std::vector<char> buffer_;
};

} // namespace eng
