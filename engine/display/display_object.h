#pragma once
#include "engine/display/geometry.h"
#include "engine/input/touch.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace eng {

class Group;
class RenderContext;
class Stage;

// Which keyboard a touch brings up: none, one for text, one for a password.
enum class TouchKeyboard { None, Text, Secure };

// One node of the display tree. Owned by its parent group (shared_ptr); anything that may outlive it
// (timers, tweens, HTTP completions) holds a weak_ptr or checks removed().
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    virtual ~DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // Transform relative to the parent. The anchor is a fraction of the object's own size: (x, y) places that
    // point. Scale and rotation (degrees, clockwise) turn about the anchor point.
    float x{0};
    float y{0};
    float anchorX{0};
    float anchorY{0};
    float xScale{1};
    float yScale{1};
    float rotation{0};
    float alpha{1};
    bool isVisible{true};
    std::string name; // for diagnostics and automation only

    // Content size in local units before scaling. Images and shapes: their drawn size; text: its measured
    // box; groups: the bounds of their children (from their local origin).
    virtual Vec2 size() const = 0;
    // Size can be set on images and shapes (animatable); texts and groups ignore it.
    virtual void setSize(float w, float h);
    void setPosition(float px, float py) { x = px, y = py; }
    void setAnchor(float ax, float ay) { anchorX = ax, anchorY = ay; }
    void setScale(float s) { xScale = yScale = s; }

    Group* parent() const { return parent_; }
    // Detaches from the parent; the object and its subtree are marked removed: touches and animations stop.
    void removeSelf();
    bool removed() const { return removed_; }
    void toFront();
    void toBack();

    // Clipping rectangle in this object's local coordinates: drawing and touches of this object and its
    // subtree are limited to it (a mask image is reduced to the bounding rectangle of its white area by the
    // caller).
    void setMask(std::optional<Rect> localRect) { mask_ = localRect; }
    const std::optional<Rect>& mask() const { return mask_; }

    // Touch listener: called for each phase; returning true claims the touch (it goes no further, and on
    // Began this object keeps receiving that touch). Tap listener: a touch that began and ended on the object
    // without moving more than a few units; returning true claims it.
    void setTouchHandler(TouchHandler h) { touch_ = std::move(h); }
    void setTapHandler(TapHandler h) { tap_ = std::move(h); }
    const TouchHandler& touchHandler() const { return touch_; }
    const TapHandler& tapHandler() const { return tap_; }
    bool hasListeners() const { return touch_ || tap_; }
    // The keyboard a touch on this object brings up, for an object whose touch opens a text input later (a
    // form field that slides an input in). A phone raises its keyboard only from the touch's own event
    // handler, so a page asks for this while the finger is down (Stage::keyboardForTouchAt); text inputs
    // answer for themselves.
    void setKeyboardOnTouch(TouchKeyboard keyboard) { keyboardOnTouch_ = keyboard; }
    TouchKeyboard keyboardOnTouch() const { return keyboardOnTouch_; }
    // Mouse wheel (desktop): offered to the topmost visible object under the pointer that has a wheel handler
    // (Stage::dispatchWheel). Scroll views set one.
    void setWheelHandler(WheelHandler h) { wheel_ = std::move(h); }
    const WheelHandler& wheelHandler() const { return wheel_; }
    // Keys (desktop): offered to the visible objects that have a key handler, topmost first, when the focused
    // text input does not take the key itself (Stage::dispatchKey). Screens, overlays and menus set one.
    void setKeyHandler(KeyHandler h) { key_ = std::move(h); }
    const KeyHandler& keyHandler() const { return key_; }

    // The transform from local units to canvas units, through every parent.
    Affine localTransform() const;
    Affine canvasTransform() const;
    Vec2 localToCanvas(Vec2 p) const { return canvasTransform().apply(p); }
    Vec2 canvasToLocal(Vec2 p) const { return canvasTransform().inverse().apply(p); }
    // The area the object covers in its own content units: (0, 0, width, height) for most objects.
    virtual Rect localBounds() const;
    // In the same units, an area outside which the object draws nothing (for skipping what lies outside the
    // clip); by default localBounds().
    virtual Rect drawnBounds() const { return localBounds(); }
    // Axis-aligned bounds on the canvas, before clipping.
    Rect canvasBounds() const;
    // The visible part of canvasBounds after every ancestor's mask; empty when clipped away.
    Rect clippedCanvasBounds() const;
    // Visible for touches and automation: attached to the stage, this and every ancestor visible, effective
    // alpha > 0, not clipped away.
    bool effectivelyVisible() const;
    float effectiveAlpha() const;
    // Hit test in canvas units against this object's own area (and the masks above it).
    virtual bool hitTest(Vec2 canvasPoint) const;

    // For `dump`: kind ("image", "text", "rect", "line", "input", "map", "group") and shown text or file
    // name.
    virtual std::string kind() const = 0;
    virtual std::string label() const { return {}; }

    virtual void draw(RenderContext& ctx, const Affine& parentTransform, float parentAlpha) const = 0;

    // True for the root group of a Stage (what "attached to the stage" means).
    bool isStageRoot() const { return stageRoot_; }

protected:
    DisplayObject() = default;

    // The common start of draw(): false when nothing is to be drawn (hidden, transparent). Otherwise gives
    // this object's canvas transform and alpha and pushes its mask; every true return is paired with
    // endDraw().
    bool beginDraw(RenderContext& ctx, const Affine& parentTransform, float parentAlpha, Affine& transform,
                   float& alphaOut) const;
    void endDraw(RenderContext& ctx) const;

    // For shared_ptr creation through protected constructors in the create() functions.
    template <class T, class... Args> static std::shared_ptr<T> makeShared(Args&&... args) {
        struct Enabler : T {
            explicit Enabler(Args&&... a) : T(std::forward<Args>(a)...) {}
        };
        return std::make_shared<Enabler>(std::forward<Args>(args)...);
    }

private:
    friend class Group;
    friend class Stage;
    Group* parent_{nullptr};
    bool removed_{false};
    bool stageRoot_{false};
    std::optional<Rect> mask_;
    TouchHandler touch_;
    TapHandler tap_;
    WheelHandler wheel_;
    KeyHandler key_;
    TouchKeyboard keyboardOnTouch_{TouchKeyboard::None};
    void setRemovedTree(bool removed);
};

using DisplayObjectRef = std::shared_ptr<DisplayObject>;

} // namespace eng
