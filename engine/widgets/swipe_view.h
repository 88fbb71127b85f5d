#pragma once
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "engine/time/tween.h"

#include <string>
#include <vector>

namespace eng {

// Shows image files (from the temporary folder) one at a time in an area: each scaled down to fit with its
// proportions (never up), centred; neighbours wait one canvas width plus 50 units to each side; a drag moves the
// photos with the finger; releasing after more than 40 units changes photo (never past either end), 400 ms out-expo;
// shorter drags and system cancels slide back. An "n of N" counter under the area.
class SwipeView : public Group {
public:
    struct Options {
        Rect area{0, 0, 640, 360};          // in the parent's units
        std::vector<std::string> files;     // names in the temporary folder
        ImageSource source{ImageSource::Temp};
        float counterY{0};                  // 0 = just under the area
        TextStyle counterStyle{};
    };
    static std::shared_ptr<SwipeView> create(Options options);
    size_t index() const { return index_; }  // 0-based photo shown
    size_t count() const { return options_.files.size(); }
    std::string counterText() const;         // "n of N"
    // The size a photo of `pixels` gets in `area` (fit, never scaled up).
    static Vec2 fittedSize(Vec2 pixels, Vec2 area);

protected:
    explicit SwipeView(Options options);

private:
    Options options_;
    size_t index_{0};
    std::vector<ImageRef> photos_;
    TextRef counter_;
    TweenRef slide_;
    bool handleTouch(const TouchEvent& e);
    void layout(float dragDx);
    void slideTo(size_t index);
};

using SwipeViewRef = std::shared_ptr<SwipeView>;

} // namespace eng
