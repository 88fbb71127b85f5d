/*
 * Runs a two-image push button: touches pass through a press tracker, whose steps decide which
 * image is visible and which callbacks run. Buttons come from create(), which builds the images
 * and connects touches after construction. The constructor fills in missing pressed options, so
 * build() can use them unchecked.
 */
#include "engine/widgets/image_button.h"
#include "engine/widgets/touch_forwarding.h"

namespace eng {

ImageButton::ImageButton(Options options) : options_{std::move(options)} {
    if (options_.pressedWidth <= 0) {
        options_.pressedWidth = options_.width;
    }
    if (options_.pressedHeight <= 0) {
        options_.pressedHeight = options_.height;
    }
    if (options_.pressed.empty()) {
        options_.pressed = options_.normal;
    }
}

std::shared_ptr<ImageButton> ImageButton::create(Options options) {
    auto button = makeShared<ImageButton>(std::move(options));
    button->build();
    forwardTouches(*button, button, &ImageButton::handleTouch);
    return button;
}

void ImageButton::build() {
    normal_ = Image::create(options_.normal, options_.width, options_.height);
    insert(normal_);
    // The pressed image shares the normal one's centre whatever its size.
    pressed_ = Image::create(options_.pressed, options_.pressedWidth, options_.pressedHeight);
    // A larger pressed image gets a negative offset: 120 wide over a normal 100 gives x = -10,
    // overhanging equally on both sides.
    pressed_->setPosition((options_.width - options_.pressedWidth) / 2,
                          (options_.height - options_.pressedHeight) / 2);
    pressed_->isVisible = false;
    insert(pressed_);
}

void ImageButton::setInert(bool inert) {
    options_.inert = inert;
    // Drops a press in progress, so a button disabled mid-touch does not stay stuck on its pressed
    // image.
    if (inert) {
        tracker_.reset();
        showPressed(false);
    }
}

bool ImageButton::pressedShown() const {
    return pressed_->isVisible;
}

bool ImageButton::hitTest(Vec2 canvasPoint) const {
    return DisplayObject::hitTest(canvasPoint);
}

void ImageButton::showPressed(bool on) {
    normal_->isVisible = !on;
    pressed_->isVisible = on;
}

bool ImageButton::handleTouch(const TouchEvent& e) {
    if (options_.inert) {
        return true;
    }
    const auto step = tracker_.track(e, hitTest(e.pos));
    if (!step) {
        return true;
    }
    showPressed(step->showPressed);
    // Copies: a callback may replace the callbacks (or drop the button) while it runs.
    if (auto onEvent = options_.onEvent) {
        onEvent(e);
    }
    // Comes after onEvent, so a press or release callback replaced there is already the one used
    // here.
    PressTracker::notify(*step, options_.onPress, options_.onRelease);
    return true;
}

} // namespace eng
