#pragma once
#include "engine/display/group.h"
#include "engine/display/image.h"

#include <functional>
#include <string>

namespace eng {

// A button of two images, normal and pressed (the pressed one may have its own size), centred on one point.
// It claims every touch that begins on it, so nothing beneath reacts.
class ImageButton : public Group {
public:
    struct Options {
        std::string normal;
        std::string pressed;              // "" = the normal image
        float width{0};
        float height{0};
        float pressedWidth{0};            // 0 = width / height
        float pressedHeight{0};
        std::function<void()> onPress;    // the touch began on it
        std::function<void()> onRelease;  // a touch that began on it ended on it
        std::function<void(const TouchEvent&)> onEvent; // every phase, for callers that need them all
        bool inert{false};                // "does nothing": claims touches, never reacts, never shows pressed
    };
    static std::shared_ptr<ImageButton> create(Options options);

    void setInert(bool inert) { options_.inert = inert; }
    bool inert() const { return options_.inert; }
    void setOnRelease(std::function<void()> fn) { options_.onRelease = std::move(fn); }
    bool pressedShown() const;

protected:
    explicit ImageButton(Options options);

private:
    Options options_;
    ImageRef normal_;
    ImageRef pressed_;
    void showPressed(bool on);
};

using ImageButtonRef = std::shared_ptr<ImageButton>;

} // namespace eng
