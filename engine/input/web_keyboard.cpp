#include "engine/input/web_keyboard.h"

#include "engine/input/stage.h"

#include <emscripten.h>

#include <string>

// The page side is Module.soggiornoKeyboard (web_keyboard.pre.js): the hidden input element, its queue of
// typed events and the touch handlers that focus it inside the user's own tap.
// clang-format off
EM_JS(void, soggiornoKeyboardShow, (int secure), {
    Module.soggiornoKeyboard.show(secure !== 0);
});

EM_JS(void, soggiornoKeyboardHide, (), {
    Module.soggiornoKeyboard.hide();
});

EM_JS(int, soggiornoKeyboardTakeTouchFocus, (), {
    return Module.soggiornoKeyboard.takeTouchFocus() ? 1 : 0;
});

EM_JS(int, soggiornoKeyboardNext, (char* buffer, int size), {
    var event = Module.soggiornoKeyboard.next();
    if (!event) return 0;
    stringToUTF8(event[1], buffer, size);
    return event[0];
});
// clang-format on

namespace eng {
namespace {

bool keyNamed(const std::string& name, Key& key) {
    static constexpr struct {
        const char* name;
        Key key;
    } keys[] = {{"return", Key::Return}, {"backspace", Key::Backspace}, {"delete", Key::Delete},
                {"left", Key::Left},     {"right", Key::Right},         {"home", Key::Home},
                {"end", Key::End},       {"escape", Key::Escape},       {"tab", Key::Tab}};
    for (const auto& k : keys) {
        if (name == k.name) {
            key = k.key;
            return true;
        }
    }
    return false;
}

} // namespace

void PageKeyboard::sync(Stage& stage, double nowMs) {
    if (soggiornoKeyboardTakeTouchFocus() != 0) {
        up_ = true;
        awaitedUntilMs_ = nowMs + touchFocusWaitMs;
    }
    const std::shared_ptr<TextInputTarget> target = stage.keyboardFocus();
    if (target) {
        awaitedUntilMs_ = 0;
        if (target.get() != shownFor_) {
            // Shown again for another field: a password field and a plain one want different keyboards.
            soggiornoKeyboardShow(target->secureEntry() ? 1 : 0);
            up_ = true;
        }
    } else if (up_ && nowMs >= awaitedUntilMs_) {
        // Committed, or the input a tap raised the keyboard for never came.
        soggiornoKeyboardHide();
        up_ = false;
    }
    shownFor_ = target.get();
    if (!target && up_) {
        return; // typed before the input a tap opened has the focus: kept for it
    }
    // A field's text is capped at 64 KB; one event carries at most this much of a paste.
    buffer_.resize(65536 + 4);
    const int size = static_cast<int>(buffer_.size());
    for (int kind = soggiornoKeyboardNext(buffer_.data(), size); kind != 0;
         kind = soggiornoKeyboardNext(buffer_.data(), size)) {
        const std::string text{buffer_.data()};
        Key key{};
        if (kind == 1) {
            stage.dispatchText(text);
        } else if (kind == 2) {
            stage.dispatchEditing(text);
        } else if (kind == 3 && keyNamed(text, key)) {
            stage.dispatchKey(key);
        }
    }
}

} // namespace eng
