/*
 * Supplies the parts that forms are put together from: a check box, a submit area that swaps its
 * button for a loading indicator, and a message line that fits its text to a given height.
 * CheckBox and MessageLine are display groups made through create, which fills them after
 * construction. SubmitArea is no display object itself but steers a group in the screen through a
 * weak reference, so its calls change nothing once that group is gone.
 */
#include "app/forms/form_controls.h"

#include "app/loading.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/widgets/image_button.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

constexpr const char* submitImage = "img_btn_invia.png";
constexpr const char* submitPressedImage = "img_btn_invia_hov.png";
constexpr eng::Color captionColour{255, 255, 255, 255};
constexpr eng::Color messageColour{200, 16, 16, 255};
// Leaves 30 units free on either side of the centred caption: 600 less 60 is 540.
constexpr float captionMaxWidth{submitButtonWidth - 60};

} // namespace

std::shared_ptr<CheckBox> CheckBox::create() {
    auto box = makeShared<CheckBox>();
    box->image_ = eng::Image::create("img_check_no.png", checkBoxSize, checkBoxSize);
    box->insert(box->image_);
    // The box stores this handler, so capturing a shared pointer to itself would form a cycle and
    // the box would never be freed.
    std::weak_ptr<CheckBox> weak = box;
    box->setTouchHandler([weak](const eng::TouchEvent& event) {
        const auto self = weak.lock();
        return self && self->handleTouch(event);
    });
    return box;
}

void CheckBox::toggle() {
    // The state changes before showState runs, because the image name is built from it: from "no"
    // a toggle loads img_check_ok.png.
    state_ = ticked() ? "no" : "ok";
    showState();
}

void CheckBox::showState() {
    if (image_) {
        image_->removeSelf();
    }
    image_ = eng::Image::create("img_check_" + state_ + ".png", checkBoxSize, checkBoxSize);
    insert(image_);
}

bool CheckBox::handleTouch(const eng::TouchEvent& event) {
    // A touch that ends outside the box is still claimed but leaves the state alone, so a finger
    // can slide off to cancel.
    if (event.phase == eng::TouchPhase::Ended && hitTest(event.pos)) {
        toggle();
    }
    return true;
}

CheckBoxRef addCheckBox(float x, float y, eng::Group& parent) {
    auto box = CheckBox::create();
    box->setPosition(x, y);
    parent.insert(box);
    return box;
}

SubmitArea::SubmitArea(eng::Group& screen, std::string caption, std::function<void()> action)
    : caption_{std::move(caption)}, action_{std::move(action)} {
    auto group = eng::Group::create();
    group->name = "submit";
    screen.insert(group);
    // The screen owns the group and only a weak reference stays here. The area is empty until
    // showButton or showLoading is called.
    group_ = group;
}

void SubmitArea::showButton() {
    const auto group = group_.lock();
    if (!group) {
        return;
    }
    // Clearing first makes repeated calls harmless and takes away a loading indicator left from a
    // request.
    group->removeAll();
    auto button = centredImageButton(submitImage, submitPressedImage, {submitButtonWidth, submitButtonHeight},
                                     formSubmitButtonCentre, action_);
    // Desktop: Return with no field being edited presses the button (a field being edited takes Return to
    // commit itself, and the open overlay lets no key through).
    button->setKeyHandler([action = action_](const eng::KeyPress& press) {
        if (press.key != eng::Key::Return || !action) {
            return false;
        }
        action();
        return true;
    });
    group->insert(button);

    auto caption = eng::Text::create(caption_, boldStyle("defaultFontSize50", captionColour));
    caption->setAnchor(0.5f, 0.5f);
    caption->setPosition(formSubmitButtonCentre.x, formSubmitButtonCentre.y);
    squeezeToWidth(*caption, captionMaxWidth);
    // Inserted after the button so that the caption is drawn over it.
    group->insert(caption);
}

void SubmitArea::showLoading() {
    if (const auto group = group_.lock()) {
        group->removeAll();
        showLoadingForm(*group);
    }
}

void SubmitArea::remove() {
    if (const auto group = group_.lock()) {
        group->removeSelf();
    }
    // With the reference emptied, a later showButton or showLoading finds no group and returns.
    group_.reset();
}

bool SubmitArea::buttonShown() const {
    const auto group = group_.lock();
    if (!group) {
        return false;
    }
    // The children are searched instead of a flag being kept, so the answer follows what the area
    // really holds.
    for (const auto& child : group->children()) {
        if (std::dynamic_pointer_cast<eng::ImageButton>(child)) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<MessageLine> MessageLine::create(float areaHeight) {
    // The height is kept at 1 or more, even when the given bottom lies at or above the top.
    auto line = makeShared<MessageLine>(std::max(areaHeight, 1.0f));
    line->build();
    return line;
}

void MessageLine::build() {
    text_ = eng::Text::create("", wrappedStyle(boldStyle("defaultFontSize30", messageColour).fontSize));
    text_->setAnchor(0.5f, 0);
    text_->setPosition(eng::canvasWidth / 2, 0);
    placeInView(areaHeight_);
}

void MessageLine::placeInView(float height) {
    if (view_) {
        // The text_ member keeps the text object alive while it moves from the old view to the new
        // one.
        view_->removeSelf();
    }
    // As wide as the canvas, the text wrapped to the middle 600 units: bold glyphs that overhang a full line
    // are not clipped.
    eng::ScrollView::Options options;
    options.width = eng::canvasWidth;
    options.height = height;
    view_ = eng::ScrollView::create(options);
    insert(view_);
    view_->content()->insert(text_);
}

eng::TextStyle MessageLine::wrappedStyle(float fontSize) {
    eng::TextStyle style = boldStyle("defaultFontSize30", messageColour);
    style.fontSize = fontSize;
    style.wrapWidth = messageLineWidth;
    style.align = eng::TextAlign::Center;
    return style;
}

const std::string& MessageLine::text() const {
    return text_->text();
}

void MessageLine::setText(std::string text) {
    // Whole sizes, a step of about one tenth: a message that nearly fits loses little of its size.
    constexpr float sizeStep{0.9f};
    // Each message starts again from the full size; otherwise a short one following a long one
    // would stay small.
    float size = boldStyle("defaultFontSize30", messageColour).fontSize;
    text_->setStyle(wrappedStyle(size));
    text_->setText(std::move(text));
    // Rounding down makes each step smaller, and max stops it at the minimum, so the loop ends: a
    // size of 28 goes to 25, then 22.
    while (text_->measuredHeight() > areaHeight_ && size > messageMinFontSize) {
        size = std::max(messageMinFontSize, std::floor(size * sizeStep));
        text_->setStyle(wrappedStyle(size));
    }
    // A text that scrolls shows whole lines: the area's lower edge falls between two of them.
    float shownHeight = areaHeight_;
    if (text_->measuredHeight() > areaHeight_) {
        const eng::TextStyle style = wrappedStyle(size);
        const float oneLine = eng::Text::create("A", style)->measuredHeight();
        // The line step is the height a second line adds, which may differ from the height of a
        // single line.
        const float lineStep = eng::Text::create("A\nA", style)->measuredHeight() - oneLine;
        // The test avoids a division by zero and leaves an area lower than one line as it is. With
        // a line of 30, a step of 36 and an area of 100, the view becomes 30 + 36 = 66 high.
        if (lineStep > 0 && areaHeight_ >= oneLine) {
            shownHeight = oneLine + std::floor((areaHeight_ - oneLine) / lineStep) * lineStep;
        }
    }
    placeInView(shownHeight);
}

void MessageLine::setAreaBottom(float bottom) {
    // y is this line's own top in its parent, so a bottom of 900 with the line at 700 gives 200.
    // Passing the same text to setText repeats the fitting, and the text may grow back in a higher
    // area.
    areaHeight_ = std::max(bottom - y, 1.0f);
    setText(text_->text());
}

eng::Rect MessageLine::areaBounds() const {
    // These are the bounds of the current view, which can be lower than areaHeight when a
    // scrolling text was trimmed to whole lines.
    return view_->canvasBounds();
}

MessageLineRef createMessageLine(eng::Group& screen, float top, float bottom) {
    auto line = MessageLine::create(bottom - top);
    line->setPosition(0, top);
    screen.insert(line);
    return line;
}

} // namespace app
