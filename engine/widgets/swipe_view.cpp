/*
 * Lays the photos side by side on one strip and shows one by moving the strip's x, with the
 * counter fixed above it. A touch goes through handleTouch(), which shifts the strip with the
 * finger, to release(), which picks the photo, and slideTo(), which animates the strip there. The
 * index and the counter change when the slide starts, not when it ends.
 */
#include "engine/widgets/swipe_view.h"

#include "engine/engine.h"
#include "engine/widgets/touch_forwarding.h"

#include <algorithm>

namespace eng {

namespace {
constexpr float kCounterFromBottom = 45;
constexpr float kPlatePadX = 20;
constexpr float kPlateHeight = 46;
constexpr Color kPlateColor{0, 0, 0, 110};
} // namespace

SwipeView::SwipeView(Options options) : options_{std::move(options)} {}

std::shared_ptr<SwipeView> SwipeView::create(Options options) {
    auto view = makeShared<SwipeView>(std::move(options));
    view->build();
    forwardTouches(*view, view, &SwipeView::handleTouch);
    return view;
}

Vec2 SwipeView::fittedSize(Vec2 pixels, Vec2 area) {
    if (pixels.x <= 0 || pixels.y <= 0 || area.x <= 0 || area.y <= 0) {
        return {0, 0};
    }
    // The 1 in the minimum prevents enlarging: 1280 x 720 in an area of 640 x 360 gets scale 0.5,
    // while 300 x 200 keeps its size.
    const float scale = std::min({1.0f, area.x / pixels.x, area.y / pixels.y});
    return {pixels.x * scale, pixels.y * scale};
}

// The strip's x that centres photo `index`: 0 for the first, -1380 for the third (2 * 690). The
// pitch must stay the same as in build().
float SwipeView::restX(size_t index) {
    return -static_cast<float>(index) * (kCanvasWidth + kNeighbourGap);
}

void SwipeView::build() {
    const Rect& a = options_.area;
    setPosition(a.x, a.y);
    setMask(Rect{0, 0, a.w, a.h});

    backdrop_ = RectShape::create(a.w, a.h);
    backdrop_->fill = options_.background;
    insert(backdrop_);

    strip_ = Group::create();
    insert(strip_);
    const float pitch = kCanvasWidth + kNeighbourGap;
    for (size_t i = 0; i < options_.files.size(); ++i) {
        // Created without a size, because the fitted size needs the pixel size of the loaded
        // image.
        auto photo = Image::create(options_.files[i], 0, 0, options_.source);
        const Vec2 fitted = fittedSize(photo->pixelSize(), {a.w, a.h});
        photo->setSize(fitted.x, fitted.y);
        photo->setAnchor(0.5f, 0.5f);
        photo->setPosition(a.w / 2 + static_cast<float>(i) * pitch, a.h / 2);
        strip_->insert(photo);
        photos_.push_back(photo);
    }

    counterPlate_ = RectShape::create(0, kPlateHeight, kPlateHeight / 2);
    counterPlate_->fill = kPlateColor;
    counterPlate_->setAnchor(0.5f, 0.5f);
    insert(counterPlate_);
    counter_ = Text::create("", options_.counterStyle);
    counter_->setAnchor(0.5f, 0.5f);
    insert(counter_);
    // counterY is in the parent's units, so the area's top is taken off: 400 with the area at y
    // 100 becomes 300. With 0, an area 360 high puts the middle at 315.
    const float middle = options_.counterY != 0 ? options_.counterY - a.y : a.h - kCounterFromBottom;
    counterPlate_->setPosition(a.w / 2, middle);
    counter_->setPosition(a.w / 2, middle);
    updateCounter();
}

std::string SwipeView::counterText() const {
    if (options_.files.empty()) {
        return "0 of 0";
    }
    return std::to_string(index_ + 1) + " of " + std::to_string(options_.files.size());
}

void SwipeView::updateCounter() {
    counter_->setText(counterText());
    // The text must be set first, since the plate's width follows from it.
    counterPlate_->setSize(counter_->measuredWidth() + 2 * kPlatePadX, kPlateHeight);
    const bool shown = !options_.files.empty();
    counter_->isVisible = shown;
    counterPlate_->isVisible = shown;
}

bool SwipeView::hitTest(Vec2 canvasPoint) const {
    return DisplayObject::hitTest(canvasPoint);
}

bool SwipeView::handleTouch(const TouchEvent& e) {
    switch (e.phase) {
    case TouchPhase::Began:
        // A second finger is claimed but ignored; its later events fail the id checks below.
        if (dragTouch_) {
            return true;
        }
        if (slide_) {
            slide_->cancel(); // caught mid-slide: the photos stay under the finger
            slide_.reset();
        }
        dragTouch_ = e.id;
        dragStartX_ = e.pos.x;
        dragLastX_ = e.pos.x;
        // The strip may be between two rest positions here, so the drag starts from where it is
        // now.
        stripStartX_ = strip_->x;
        return true;
    case TouchPhase::Moved:
        if (dragTouch_ == e.id) {
            dragLastX_ = e.pos.x;
            strip_->x = stripStartX_ + (e.pos.x - dragStartX_);
        }
        return true;
    case TouchPhase::Ended:
        if (dragTouch_ == e.id) {
            dragTouch_.reset();
            release(e.pos.x);
        }
        return true;
    case TouchPhase::Cancelled:
        if (dragTouch_ == e.id) {
            // The system took the touch away: where the finger last was counts as where it lifted.
            dragTouch_.reset();
            release(dragLastX_);
        }
        return true;
    }
    return true;
}

void SwipeView::release(float fingerX) {
    const float moved = fingerX - dragStartX_;
    size_t target = index_;
    // A move of exactly 40 slides back. Adding to the index instead of subtracting from the size
    // keeps this right for an empty list, where 0 - 1 would wrap.
    if (moved < -kChangeDistance && index_ + 1 < options_.files.size()) {
        target = index_ + 1;
    } else if (moved > kChangeDistance && index_ > 0) {
        target = index_ - 1;
    }
    slideTo(target);
}

void SwipeView::slideTo(size_t index) {
    index_ = index;
    updateCounter();
    const float to = restX(index);
    // A tap that left the strip at rest needs no tween.
    if (strip_->x == to) {
        return;
    }
    // Without an engine there is no animator, so the strip jumps to its place.
    if (!Engine::exists()) {
        strip_->x = to;
        return;
    }
    TweenSpec motion;
    motion.to = {{Prop::X, to}};
    motion.durationMs = kSlideMs;
    motion.easing = Easing::OutExpo;
    slide_ = Engine::current().animator().to(strip_, std::move(motion));
}

} // namespace eng
