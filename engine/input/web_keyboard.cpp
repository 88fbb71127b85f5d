#include "engine/input/web_keyboard.h"

#include "engine/input/stage.h"

#include <emscripten.h>

#include <string>

// The page side: one hidden input element, made on first use. Everything typed into it is turned into events
// in a queue and kept out of the element (so it never holds the text, a password included); the frame loop
// drains the queue. Kinds: 1 committed text, 2 composition text ("" when it ends), 3 a key by name.
// clang-format off
EM_JS(void, soggiornoKeyboardShow, (int secure), {
    var field = Module.soggiornoKeyboardField;
    if (!field) {
        var queue = Module.soggiornoKeyboardQueue = [];
        field = Module.soggiornoKeyboardField = document.createElement("input");
        field.id = "soggiorno-keyboard";
        field.setAttribute("autocomplete", "off");
        field.setAttribute("autocorrect", "off");
        field.setAttribute("autocapitalize", "off");
        field.setAttribute("spellcheck", "false");
        field.setAttribute("aria-hidden", "true");
        // Fixed and 16 px: the page neither scrolls nor zooms to it; invisible but focusable.
        field.style.cssText = "position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;" +
                              "padding:0;margin:0;font-size:16px;background:transparent;color:transparent;";
        var composing = false;
        var keys = { Enter: "return", Backspace: "backspace", Delete: "delete", ArrowLeft: "left",
                     ArrowRight: "right", Home: "home", End: "end", Escape: "escape", Tab: "tab" };
        field.addEventListener("keydown", function(e) {
            if (composing || e.isComposing) return;
            var name = keys[e.key];
            if (name) {
                queue.push([3, name]);
                e.preventDefault();
            }
        });
        field.addEventListener("beforeinput", function(e) {
            if (composing || e.isComposing || e.inputType === "insertCompositionText") return;
            var text = e.data;
            if ((text === null || text === undefined) && e.dataTransfer) text = e.dataTransfer.getData("text/plain");
            if (e.inputType === "deleteContentBackward") queue.push([3, "backspace"]);
            else if (e.inputType === "deleteContentForward") queue.push([3, "delete"]);
            else if (e.inputType === "insertLineBreak" || e.inputType === "insertParagraph") queue.push([3, "return"]);
            else if (text) queue.push([1, text]);
            e.preventDefault();
        });
        field.addEventListener("compositionstart", function() { composing = true; });
        field.addEventListener("compositionupdate", function(e) { queue.push([2, e.data || ""]); });
        field.addEventListener("compositionend", function(e) {
            composing = false;
            queue.push([2, ""]);
            if (e.data) queue.push([1, e.data]);
            field.value = "";
        });
        document.body.appendChild(field);
    }
    field.type = secure ? "password" : "text";
    field.value = "";
    field.focus({ preventScroll: true });
});

EM_JS(void, soggiornoKeyboardHide, (), {
    var field = Module.soggiornoKeyboardField;
    if (field) {
        field.value = "";
        field.blur();
    }
});

EM_JS(int, soggiornoKeyboardNext, (char* buffer, int size), {
    var queue = Module.soggiornoKeyboardQueue;
    if (!queue || queue.length === 0) return 0;
    var event = queue.shift();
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

void PageKeyboard::sync(Stage& stage) {
    const std::shared_ptr<TextInputTarget> target = stage.keyboardFocus();
    if (target.get() != shownFor_) {
        // Shown again for another field: a password field and a plain one want different keyboards.
        if (target) {
            soggiornoKeyboardShow(target->secureEntry() ? 1 : 0);
        } else {
            soggiornoKeyboardHide();
        }
        shownFor_ = target.get();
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
