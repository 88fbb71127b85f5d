#pragma once
#include "engine/display/group.h"
#include "engine/input/touch.h"

#include <map>
#include <memory>
#include <string>

namespace eng {

enum class Key { Return, Backspace, Delete, Left, Right, Home, End, Escape, Tab };

// What receives keyboard and text input (a native-style text field).
class TextInputTarget {
public:
    virtual ~TextInputTarget() = default;
    virtual void onTextInput(const std::string& utf8) = 0;  // committed text (typed, pasted)
    virtual void onTextEditing(const std::string& utf8) = 0; // IME composition in progress ("" when done)
    virtual void onKey(Key key) = 0;
    virtual void onFocusLost() = 0;
};

// The root of the display tree and the touch dispatcher. Layers, bottom to top: scenes, then overlays (alerts,
// keyboards, anything modal). Touches go to the topmost object under the point whose listener claims them.
class Stage {
public:
    Stage();
    Group& root() { return *root_; }
    GroupRef sceneLayer() const { return sceneLayer_; }
    GroupRef overlayLayer() const { return overlayLayer_; }

    // Touch dispatch. While blocked (a scene effect runs) touches are dropped; a touch in progress gets Cancelled.
    void dispatchTouch(const TouchEvent& e);
    void setBlocked(bool blocked);
    bool blocked() const { return blocked_; }
    // Gives the rest of touch `touchId` to `obj`; the previous receiver gets a Cancelled phase.
    void setFocus(int touchId, const DisplayObjectRef& obj);
    void clearFocus(int touchId);
    DisplayObjectRef focus(int touchId) const;

    // Keyboard focus (one text input at a time). Setting a new one tells the old one onFocusLost().
    void setKeyboardFocus(std::weak_ptr<TextInputTarget> target);
    void clearKeyboardFocus();
    std::shared_ptr<TextInputTarget> keyboardFocus() const { return keyboard_.lock(); }
    bool keyboardActive() const { return !keyboard_.expired(); }
    void dispatchText(const std::string& utf8);
    void dispatchEditing(const std::string& utf8);
    void dispatchKey(Key key);

    // Every visible object with its clipped canvas bounds, bottom to top (for `dump`, `expect`, taps on texts).
    struct VisibleObject {
        DisplayObjectRef object;
        Rect bounds;
    };
    std::vector<VisibleObject> visibleObjects() const;

private:
    GroupRef root_;
    GroupRef sceneLayer_;
    GroupRef overlayLayer_;
    bool blocked_{false};
    std::map<int, std::weak_ptr<DisplayObject>> focus_;
    std::map<int, std::weak_ptr<DisplayObject>> tapCandidate_;
    std::weak_ptr<TextInputTarget> keyboard_;
};

} // namespace eng
