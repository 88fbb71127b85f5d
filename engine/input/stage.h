#pragma once
#include "engine/display/group.h"
#include "engine/input/touch.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// What receives keyboard and text input (a native-style text field).
class TextInputTarget {
public:
    virtual ~TextInputTarget() = default;
    virtual void onTextInput(const std::string& utf8) = 0;   // committed text (typed, pasted)
    virtual void onTextEditing(const std::string& utf8) = 0; // IME composition in progress ("" when done)
    virtual void onKey(Key key) = 0;
    virtual void onFocusLost() = 0;
    // Whether the key is the input's own (editing, submitting); the others go to the screen's key handlers
    // first and come back to onKey only when none takes them.
    virtual bool takesKey(const KeyPress& /*press*/) const { return true; }
    // A password: a phone keyboard offers no suggestions for it and learns nothing from it.
    virtual bool secureEntry() const { return false; }
};

// The root of the display tree and the touch dispatcher. Layers, bottom to top: scenes, then overlays
// (alerts, keyboards, anything modal). Touches go to the topmost object under the point whose listener claims
// them.
//
// Dispatch rules (what widgets can rely on):
// - Only the canvas is aimed at: a touch that begins outside it (in a letterbox band, where a closed panel
//   may rest in view) is not delivered at all, in none of its phases. One that begins on the canvas is
//   followed wherever the finger goes.
// - Began: offered to the objects under the point that have a touch listener, topmost first (hidden, fully
//   transparent and masked-away objects are skipped). The first whose handler returns true claims the touch
//   and receives every later phase of it wherever the finger goes (focus). Returning false lets it fall
//   through.
// - A touch nobody claimed keeps being offered, phase by phase, to whatever lies under the finger.
// - Taps: when a touch ends within tapSlop units of where it began (never having strayed further), the tap
//   listeners that were under the start point above the claimant (and the claimant itself) are offered the
//   tap, topmost first, if the end point is still on them; the first returning true takes it.
// - setFocus(id, obj) hands the rest of a touch to obj (the old receiver gets Cancelled): how a scroll view
// takes
//   a drag over from a row. A removed object never receives anything.
// - Mouse wheel: dispatchWheel(pos, dy) offers the wheel to the topmost object under the pointer with a wheel
//   handler (DisplayObject::setWheelHandler); dy is in canvas units, positive when the wheel turns away from
//   the user (content moves down). The window loop calls it; a scroll view sets a wheel handler and scrolls
//   by dy.
class Stage {
public:
    Stage();
    Group& root() { return *root_; }
    GroupRef sceneLayer() const { return sceneLayer_; }
    GroupRef overlayLayer() const { return overlayLayer_; }

    // Touch dispatch. While blocked (a scene effect runs) touches are dropped; a touch in progress gets
    // Cancelled.
    void dispatchTouch(const TouchEvent& e);
    // True when a wheel handler took it.
    bool dispatchWheel(Vec2 pos, float dy);
    void setBlocked(bool blocked);
    bool blocked() const { return blocked_; }
    // Gives the rest of touch `touchId` to `obj`; the previous receiver gets a Cancelled phase.
    void setFocus(int touchId, const DisplayObjectRef& obj);
    void clearFocus(int touchId);
    DisplayObjectRef focus(int touchId) const;

    // Keyboard focus (one text input at a time). Setting a new one tells the old one onFocusLost().
    void setKeyboardFocus(std::weak_ptr<TextInputTarget> target);
    void clearKeyboardFocus();
    // The focused input, unless it is gone or its display object has been removed.
    std::shared_ptr<TextInputTarget> keyboardFocus() const;
    bool keyboardActive() const { return keyboardFocus() != nullptr; }
    // The keyboard a touch beginning at this canvas point would bring up: that of the topmost object there
    // that takes touches or taps, when it is a text input or says so itself
    // (DisplayObject::setKeyboardOnTouch); none while blocked. Lets a page raise the phone's keyboard from
    // the touch's own event handler, before the frame that handles the touch.
    TouchKeyboard keyboardForTouchAt(Vec2 pos) const;
    void dispatchText(const std::string& utf8);
    void dispatchEditing(const std::string& utf8);
    // A key: to the focused input when it takes it, otherwise to the visible objects with a key handler,
    // topmost first (the overlay layer over the screens, later children over earlier ones), and back to the
    // focused input when none takes it. Dropped while blocked, except by the focused input. True when someone
    // took it.
    bool dispatchKey(KeyPress press);
    bool dispatchKey(Key key) { return dispatchKey(KeyPress{key, false}); }

    // Every visible object with its clipped canvas bounds, bottom to top (for `dump`, `expect`, taps on
    // texts).
    struct VisibleObject {
        DisplayObjectRef object;
        Rect bounds;
    };
    // Groups are looked into; a group of another kind (a text input, a map) is listed as one object.
    std::vector<VisibleObject> visibleObjects() const;

    // Objects under a canvas point that `want` accepts, topmost first (visibility, alpha and masks
    // respected).
    std::vector<DisplayObjectRef> objectsAt(Vec2 pos,
                                            const std::function<bool(const DisplayObject&)>& want) const;

    // The alerts on this stage, bottom to top (weak: an alert lives in the overlay layer). Kept here, not in
    // the alert module, so an alert of one engine is never seen by another.
    std::vector<std::weak_ptr<Group>>& shownAlerts() { return alerts_; }

    static constexpr float tapSlop = 10;

private:
    struct TouchState {
        std::weak_ptr<DisplayObject> focus;
        bool claimed{false}; // some object took it (even if it is gone now)
        std::vector<std::weak_ptr<DisplayObject>> tapCandidates;
        Vec2 start;
        Vec2 last;
        float strayed{0}; // the furthest the touch went from its start
        bool dead{false}; // began while blocked or was cancelled by blocking: the rest of it is dropped
    };
    GroupRef root_;
    GroupRef sceneLayer_;
    GroupRef overlayLayer_;
    bool blocked_{false};
    std::map<int, TouchState> touches_;
    uint64_t focusChanges_{0};
    std::weak_ptr<TextInputTarget> keyboard_;
    std::vector<std::weak_ptr<Group>> alerts_;

    void touchBegan(const TouchEvent& e);
    void offerToObjectsUnder(const TouchEvent& e);
    void offerTap(const TouchEvent& e, const std::vector<std::weak_ptr<DisplayObject>>& candidates);
};

} // namespace eng
