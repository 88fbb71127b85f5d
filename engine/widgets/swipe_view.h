#pragma once
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shape.h"
#include "engine/display/text.h"
#include "engine/time/tween.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {

// Shows image files (from the temporary folder) one at a time in an area, on a background that fills it: each
// photo at its own size, scaled down to fit with its proportions kept (never up), centred; neighbours wait
// one canvas width plus 50 units to each side; a drag moves the photos with the finger; releasing after more
// than 40 units changes photo (never past either end), 400 ms out-expo; shorter drags slide back; a touch the
// system cancels counts as a release. An "n of N" counter near the bottom of the area. Drawing is clipped to
// the area.
class SwipeView : public Group {
public:
    struct Options {
        Rect area{0, 0, 640, 360};      // in the parent's units
        std::vector<std::string> files; // names in the temporary folder
        ImageSource source{ImageSource::Temp};
        float counterY{0}; // the counter's middle, in the parent's units; 0 = near the area's bottom
        TextStyle counterStyle{30, FontWeight::Bold, Color{255, 255, 255, 255}, TextAlign::Center, 0};
        Color background{0, 0, 0, 255};
    };
    static std::shared_ptr<SwipeView> create(Options options);
    size_t index() const { return index_; } // 0-based photo shown
    size_t count() const { return options_.files.size(); }
    std::string counterText() const; // "n of N"
    // The size a photo of `pixels` gets in `area` (fit, never scaled up).
    static Vec2 fittedSize(Vec2 pixels, Vec2 area);
    // The photo objects in list order (for tests and automation).
    const std::vector<ImageRef>& photos() const { return photos_; }

    Vec2 size() const override { return {options_.area.w, options_.area.h}; }
    Rect localBounds() const override { return {0, 0, options_.area.w, options_.area.h}; }
    bool hitTest(Vec2 canvasPoint) const override;

    static constexpr float kChangeDistance = 40; // a release must have moved more than this
    static constexpr double kSlideMs = 400;
    static constexpr float kNeighbourGap = 50; // beyond one canvas width
    static constexpr float kCanvasWidth = 640;

protected:
    explicit SwipeView(Options options);

private:
    Options options_;
    size_t index_{0};
    std::vector<ImageRef> photos_;
    RectShapeRef backdrop_;
    GroupRef strip_;
    RectShapeRef counterPlate_;
    TextRef counter_;
    TweenRef slide_;
    std::optional<int> dragTouch_;
    float dragStartX_{0};
    float dragLastX_{0};
    float stripStartX_{0};
    void build();
    bool handleTouch(const TouchEvent& e);
    void release(float fingerX);
    void slideTo(size_t index);
    void updateCounter();
    static float restX(size_t index);
};

using SwipeViewRef = std::shared_ptr<SwipeView>;

} // namespace eng
