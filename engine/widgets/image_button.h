#pragma once
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/widgets/press_tracker.h"

#include <functional>
#include <string>

namespace eng {

// A button of two images, normal and pressed (the pressed one may have its own size), centred on one point.
// It claims every touch that begins on it, so nothing beneath reacts. Its size (for anchors and hits) is
// always the normal image's size.
class ImageButton : public Group {
public:
    struct Options {
        std::string normal;
        std::string pressed; // "" = the normal image
        float width{0};
        float height{0};
        float pressedWidth{0}; // 0 = width / height
        float pressedHeight{0};
        std::function<void()> onPress;                  // the touch began on it
        std::function<void()> onRelease;                // a touch that began on it ended on it
        std::function<void(const TouchEvent&)> onEvent; // every phase, for callers that need them all
        bool inert{false}; // "does nothing": claims touches, never reacts, never shows pressed
    };
    static std::shared_ptr<ImageButton> create(Options options);

    void setInert(bool inert);
    bool inert() const { return options_.inert; }
    void setOnRelease(std::function<void()> fn) { options_.onRelease = std::move(fn); }
    bool pressedShown() const;

    Vec2 size() const override { return {options_.width, options_.height}; }
    Rect localBounds() const override { return {0, 0, options_.width, options_.height}; }
    bool hitTest(Vec2 canvasPoint) const override;

protected:
    explicit ImageButton(Options options);

private:
    Options options_;
    ImageRef normal_;
    ImageRef pressed_;
    PressTracker tracker_;
    void build();
    bool handleTouch(const TouchEvent& e);
    void showPressed(bool on);
};

using ImageButtonRef = std::shared_ptr<ImageButton>;

} // namespace eng
