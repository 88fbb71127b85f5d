#pragma once
#include "engine/display/group.h"
#include "engine/time/timers.h"

#include <functional>

namespace eng {

// A vertical scroll view: no background, horizontal scrolling disabled, content clipped to the view's rectangle
// (or a smaller mask rectangle); drag with momentum and limits (rubber band at the ends); the mouse wheel scrolls.
// Touches outside the clip never reach the content. A child hands a touch over with takeFocus().
class ScrollView : public Group {
public:
    struct Options {
        float width{640};
        float height{960};
        std::optional<Rect> mask;                        // in the view's local units; default the whole view
        std::function<void(float contentY)> onRest;      // content came to rest; contentY <= 0 when scrolled down
        std::function<void(float contentY)> onScroll;    // every frame the content moves
    };
    static std::shared_ptr<ScrollView> create(Options options);

    // The group that holds the scrolled content (insert rows here).
    GroupRef content() const { return content_; }
    // Vertical content position: 0 at the top, negative when scrolled down (content moved up).
    float contentY() const;
    void scrollTo(float contentY);          // at once, no animation, clamped to the limits
    void scrollToTop() { scrollTo(0); }
    float scrollHeight() const;             // the content's height (bounds of content())
    // A child calls this with its touch event when it wants the scroll view to take the touch over (the child
    // then receives Cancelled). The drag continues from the event's start point.
    void takeFocus(const TouchEvent& e);
    void scrollBy(float dy); // e.g. from the mouse wheel
    bool moving() const;

protected:
    explicit ScrollView(Options options);

private:
    Options options_;
    GroupRef content_;
    std::shared_ptr<void> frame_;
    float velocity_{0};
    float dragStartContentY_{0};
    float dragStartY_{0};
    float lastY_{0};
    double lastMoveMs_{0};
    bool dragging_{false};
    bool moving_{false};
    bool handleTouch(const TouchEvent& e);
    void onFrame();
};

using ScrollViewRef = std::shared_ptr<ScrollView>;

} // namespace eng
