#include "engine/widgets/scroll_view.h"

#include "engine/engine.h"
#include "engine/widgets/touch_forwarding.h"

namespace eng {

namespace {
double nowMs() {
    return Engine::exists() ? Engine::current().clock().nowMs() : 0.0;
}

// An invisible layer over the content that covers the clip; it draws nothing and is no object of the dump.
class Shield : public Group {
public:
    static std::shared_ptr<Shield> create(Rect area) { return makeShared<Shield>(area); }
    explicit Shield(Rect area) : area_{area} {}
    Rect localBounds() const override { return area_; }
    bool hitTest(Vec2 canvasPoint) const override { return DisplayObject::hitTest(canvasPoint); }

private:
    Rect area_;
};
} // namespace

ScrollView::ScrollView(Options options) : options_{std::move(options)} {}

std::shared_ptr<ScrollView> ScrollView::create(Options options) {
    auto view = makeShared<ScrollView>(std::move(options));
    view->build();
    forwardTouches(*view, view, &ScrollView::handleTouch);
    forwardTouches(*view->shield_, view, &ScrollView::handleTouch);
    std::weak_ptr<ScrollView> weak = view;
    view->setWheelHandler([weak](Vec2, float dy) {
        if (auto self = weak.lock()) {
            self->scrollBy(dy);
        }
        return true;
    });
    if (Engine::exists()) {
        view->frame_ = Engine::current().addFrameListener([weak] {
            if (auto self = weak.lock()) {
                self->onFrame();
            }
        });
    }
    return view;
}

void ScrollView::build() {
    content_ = Group::create();
    insert(content_);
    shield_ = Shield::create(clip());
    shield_->isVisible = false;
    insert(shield_);
    setMask(clip());
}

Rect ScrollView::clip() const {
    return options_.mask.value_or(Rect{0, 0, options_.width, options_.height});
}

float ScrollView::contentY() const {
    return content_->y;
}

float ScrollView::scrollHeight() const {
    return content_->size().y;
}

bool ScrollView::moving() const {
    return motion_.moving() || wheelRestDueMs_.has_value();
}

bool ScrollView::hitTest(Vec2 canvasPoint) const {
    // The whole view is its own area (so a drag can start between rows), cut to its clip by the mask.
    return DisplayObject::hitTest(canvasPoint);
}

void ScrollView::updateLimits() {
    const Rect c = clip();
    const float bottom = c.y + c.h;
    motion_.setLimits(std::min(0.0f, bottom - scrollHeight()), 0.0f, c.h);
}

void ScrollView::apply() {
    if (content_->y == motion_.position()) {
        return;
    }
    content_->y = motion_.position();
    if (auto onScroll = options_.onScroll) {
        onScroll(content_->y);
    }
}

void ScrollView::reportRest() {
    if (auto onRest = options_.onRest) {
        onRest(content_->y);
    }
}

void ScrollView::scrollTo(float y) {
    updateLimits();
    dragTouch_.reset();
    wheelRestDueMs_.reset();
    motion_.jumpTo(y);
    content_->y = motion_.position();
    updateShield();
}

void ScrollView::scrollBy(float dy) {
    if (dragTouch_ || dy == 0) {
        return; // the finger holds the content
    }
    updateLimits();
    motion_.jumpTo(motion_.position() + dy);
    apply();
    updateShield();
    wheelRestDueMs_ = nowMs() + kWheelRestMs;
}

void ScrollView::takeFocus(const TouchEvent& e) {
    if (removed() || !Engine::exists()) {
        return;
    }
    updateLimits();
    wheelRestDueMs_.reset();
    dragTouch_ = e.id;
    motion_.beginDrag(e.start.y, nowMs());
    // The child gets Cancelled from the stage; the rest of the touch comes here.
    Engine::current().stage().setFocus(e.id, shared_from_this());
    motion_.dragTo(e.pos.y, nowMs());
    apply();
}

bool ScrollView::handleTouch(const TouchEvent& e) {
    switch (e.phase) {
    case TouchPhase::Began:
        if (dragTouch_) {
            return true; // one finger scrolls at a time; a second one is held without effect
        }
        updateLimits();
        wheelRestDueMs_.reset();
        dragTouch_ = e.id;
        motion_.beginDrag(e.pos.y, nowMs());
        updateShield();
        return true;
    case TouchPhase::Moved:
        if (dragTouch_ == e.id) {
            motion_.dragTo(e.pos.y, nowMs());
            apply();
        }
        return true;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        if (dragTouch_ == e.id) {
            dragTouch_.reset();
            if (motion_.endDrag(nowMs())) {
                reportRest();
            }
            updateShield();
        }
        return true;
    }
    return true;
}

void ScrollView::updateShield() {
    // Kept up while the finger that caught the content still holds it, so its touch stays with the shield.
    shield_->isVisible = motion_.phase() == ScrollMotion::Phase::Coasting ||
                         motion_.phase() == ScrollMotion::Phase::Springing ||
                         (shield_->isVisible && dragTouch_.has_value());
}

void ScrollView::onFrame() {
    if (removed()) {
        return;
    }
    if (!dragTouch_) {
        updateLimits();
    }
    const double now = nowMs();
    const bool rested = motion_.step(now);
    apply();
    updateShield();
    if (rested) {
        reportRest();
    }
    if (wheelRestDueMs_ && now >= *wheelRestDueMs_) {
        wheelRestDueMs_.reset();
        reportRest();
    }
    if (motion_.moving() && !dragTouch_) {
        Engine::current().requestFrame(); // coasting or springing back: it moves by itself
    } else if (wheelRestDueMs_) {
        Engine::current().requestFrameAt(*wheelRestDueMs_);
    }
}

} // namespace eng
