/*
 * Draws a button from three layers (shade, face, label) and runs its touches through a
 * PressTracker. Both handleTouch() and setEnabled() change the state flags and then call paint(),
 * which derives colours and offsets from those flags.
 */
#include "engine/widgets/text_button.h"
#include "engine/widgets/touch_forwarding.h"

#include <algorithm>

namespace eng {

namespace {
constexpr Color kLabelColor{255, 255, 255, 255};
constexpr Color kDisabledFill{178, 174, 168, 255};
constexpr Color kDisabledLabel{240, 238, 234, 255};
constexpr Color kShade{0, 0, 0, 46};
constexpr float kShadeDrop{3};
constexpr float kSidePadding{16};
} // namespace

TextButton::TextButton(Options options) : options_{std::move(options)} {}

std::shared_ptr<TextButton> TextButton::create(Options options) {
    auto button = makeShared<TextButton>(std::move(options));
    button->build();
    forwardTouches(*button, button, &TextButton::handleTouch);
    return button;
}

void TextButton::build() {
    // A soft drop under the button lifts it off the background; it disappears while pressed.
    shade_ = RectShape::create(options_.width, options_.height, options_.cornerRadius);
    shade_->setPosition(0, kShadeDrop);
    shade_->fill = kShade;
    insert(shade_);

    bg_ = RectShape::create(options_.width, options_.height, options_.cornerRadius);
    insert(bg_);

    TextStyle style;
    style.fontSize = options_.fontSize;
    style.weight = FontWeight::Bold;
    style.color = kLabelColor;
    text_ = Text::create(options_.label, style);
    text_->setAnchor(0.5f, 0.5f);
    insert(text_);
    placeLabel();
    paint();
}

void TextButton::setLabel(const std::string& label) {
    options_.label = label;
    text_->setText(label);
    placeLabel();
}

// Disabling resets the tracker and the pressed look without calling onRelease.
void TextButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        tracker_.reset();
        pressed_ = false;
    }
    paint();
}

bool TextButton::hitTest(Vec2 canvasPoint) const {
    return DisplayObject::hitTest(canvasPoint);
}

void TextButton::placeLabel() {
    // A width of 300 leaves 268 for the label; one that measures 335 gets xScale 0.8. Its height
    // is unchanged.
    const float room = std::max(1.0f, options_.width - 2 * kSidePadding);
    const float natural = text_->measuredWidth();
    text_->xScale = (natural > room) ? room / natural : 1.0f;
    text_->setPosition(options_.width / 2, options_.height / 2);
}

// Disabled wins over pressed in the choice of fill.
void TextButton::paint() {
    bg_->fill = !enabled_ ? kDisabledFill : (pressed_ ? options_.pressedFill : options_.fill);
    text_->setColor(enabled_ ? kLabelColor : kDisabledLabel);
    // Pressed: the face sinks onto its shadow.
    bg_->y = pressed_ ? kShadeDrop / 2 : 0;
    shade_->isVisible = enabled_ && !pressed_;
    // The label takes the same 1.5 unit shift as the face, so the two move together.
    text_->y = options_.height / 2 + bg_->y;
}

bool TextButton::handleTouch(const TouchEvent& e) {
    // Touches are still claimed while disabled, but they never reach the tracker.
    if (!enabled_) {
        return true;
    }
    const auto step = tracker_.track(e, hitTest(e.pos));
    if (!step) {
        return true;
    }
    pressed_ = step->showPressed;
    paint();
    // Callbacks come last, when the flag and the look already match the new state.
    PressTracker::notify(*step, options_.onPress, options_.onRelease);
    return true;
}

} // namespace eng
