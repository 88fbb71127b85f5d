#pragma once
#include "engine/display/group.h"
#include "engine/widgets/scroll_motion.h"

#include <functional>
#include <optional>

namespace eng {

// A vertical scroll view: no background, horizontal scrolling disabled, content clipped to the view's
// rectangle (or a smaller mask rectangle); drag with momentum and limits (rubber band at the ends); the mouse
// wheel scrolls. Touches outside the clip never reach the content. A child hands a touch over with
// takeFocus(). While the content coasts or springs back, a touch anywhere in the clip catches it (it reaches
// no row). The content can scroll until its bottom meets the bottom of the clip.
class ScrollView : public Group {
public:
    struct Options {
        float width{640};
        float height{960};
        std::optional<Rect> mask;                   // in the view's local units; default the whole view
        std::function<void(float contentY)> onRest; // content came to rest; contentY <= 0 when scrolled down
        std::function<void(float contentY)> onScroll; // every frame the content moves
    };
    static std::shared_ptr<ScrollView> create(Options options);

    // The group that holds the scrolled content (insert rows here).
    GroupRef content() const { return content_; }
    // Vertical content position: 0 at the top, negative when scrolled down (content moved up).
    float contentY() const;
    void scrollTo(float contentY); // at once, no animation, clamped to the limits; no rest report
    void scrollToTop() { scrollTo(0); }
    float scrollHeight() const; // the content's height (bounds of content())
    // A child calls this with its touch event when it wants the scroll view to take the touch over (the child
    // then receives Cancelled). The drag continues from the event's start point.
    void takeFocus(const TouchEvent& e);
    // e.g. from the mouse wheel: moves at once within the limits; the rest is reported once the wheel stops.
    void scrollBy(float dy);
    bool moving() const;

    Vec2 size() const override { return {options_.width, options_.height}; }
    Rect localBounds() const override { return {0, 0, options_.width, options_.height}; }
    bool hitTest(Vec2 canvasPoint) const override;

    // How long after the last wheel step the content counts as at rest.
    static constexpr double kWheelRestMs = 150;

protected:
    explicit ScrollView(Options options);

private:
    Options options_;
    GroupRef content_;
    GroupRef shield_; // over the content while it coasts: a touch then stops it instead of reaching a row
    std::shared_ptr<void> frame_;
    ScrollMotion motion_;
    std::optional<int> dragTouch_;
    std::optional<double> wheelRestDueMs_;
    void build();
    Rect clip() const;
    void updateLimits();
    bool handleTouch(const TouchEvent& e);
    void onFrame();
    void apply();
    void reportRest();
    void updateShield();
};

using ScrollViewRef = std::shared_ptr<ScrollView>;

} // namespace eng
