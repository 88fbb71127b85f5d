#pragma once
#include "engine/display/group.h"
#include "engine/display/shape.h"
#include "engine/display/text.h"
#include "engine/widgets/press_tracker.h"
#include "engine/widgets/widget_palette.h"

#include <functional>

namespace eng {

// The app's themed large rounded button: white bold label on the accent colour, darker while pressed. A label
// too wide for the button is narrowed to fit. Its size (for anchors and hits) is width x height.
class TextButton : public Group {
public:
    struct Options {
        std::string label;
        float width{300};
        float height{70};
        float fontSize{30};
        float cornerRadius{14};
        Color fill{widgetAccent};
        Color pressedFill{150, 60, 33, 255};
        std::function<void()> onRelease;
        std::function<void()> onPress;
    };
    static std::shared_ptr<TextButton> create(Options options);
    void setLabel(const std::string& label);
    const std::string& labelText() const { return options_.label; }
    void setEnabled(bool enabled); // disabled: greyed, claims touches, does nothing
    bool enabled() const { return enabled_; }
    bool pressedShown() const { return pressed_; }

    Vec2 size() const override { return {options_.width, options_.height}; }
    Rect localBounds() const override { return {0, 0, options_.width, options_.height}; }
    bool hitTest(Vec2 canvasPoint) const override;

protected:
    explicit TextButton(Options options);

private:
    Options options_;
    RectShapeRef shade_;
    RectShapeRef bg_;
    TextRef text_;
    PressTracker tracker_;
    bool enabled_{true};
    bool pressed_{false};
    void build();
    void placeLabel();
    void paint();
    bool handleTouch(const TouchEvent& e);
};

using TextButtonRef = std::shared_ptr<TextButton>;

} // namespace eng
