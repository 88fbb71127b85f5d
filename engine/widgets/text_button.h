#pragma once
#include "engine/display/group.h"
#include "engine/display/shape.h"
#include "engine/display/text.h"

#include <functional>

namespace eng {

// The app's themed large rounded button: white bold label on the accent colour, darker while pressed.
class TextButton : public Group {
public:
    struct Options {
        std::string label;
        float width{300};
        float height{70};
        float fontSize{30};
        float cornerRadius{14};
        Color fill{196, 83, 47, 255};
        Color pressedFill{150, 60, 33, 255};
        std::function<void()> onRelease;
        std::function<void()> onPress;
    };
    static std::shared_ptr<TextButton> create(Options options);
    void setLabel(const std::string& label);
    void setEnabled(bool enabled); // disabled: greyed, claims touches, does nothing

protected:
    explicit TextButton(Options options);

private:
    Options options_;
    RectShapeRef bg_;
    TextRef text_;
    bool enabled_{true};
};

using TextButtonRef = std::shared_ptr<TextButton>;

} // namespace eng
