#pragma once
#include <vector>

namespace eng {

class Stage;

// The phone's keyboard in the browser. SDL's web back end raises none, so while a text input has the keyboard
// focus a hidden input element of the page has the page's focus (the phone shows its keyboard for it), and
// what is typed into it, IME composition included, comes back as the stage's text, editing and key events.
// When the text input loses the focus (a commit), the element is blurred and the keyboard goes down.
class PageKeyboard {
public:
    // Once a frame, before the frame's input is handled.
    void sync(Stage& stage);

private:
    const void* shownFor_{nullptr}; // the text input the element was last focused for (only compared)
    std::vector<char> buffer_;
};

} // namespace eng
