/*
 * Draws the form's check box, submit button and message line and switches them between their
 * states. CheckBox replaces its picture when toggled. SubmitArea is a handle on a group that the
 * screen owns, emptied and refilled to go from button to loading state and back. MessageLine keeps
 * one text object and changes its style to make each new message fit.
 */
#include "app/shared/inc_utils_controls.h"

#include "app/loading.h"
#include "app/text_styles.h"
#include "engine/widgets/image_button.h"

namespace app {
namespace {

constexpr const char* submitImage = "img_btn_invia.png";
constexpr const char* submitPressedImage = "img_btn_invia_hov.png";
constexpr eng::Color captionColour{255, 255, 255, 255};
constexpr eng::Color messageColour{200, 16, 16, 255};
// Leaves 30 free on each side of the centred caption.
constexpr float captionMaxWidth{submitButtonWidth - 60};

} // namespace

std::shared_ptr<CheckBox> CheckBox::create() {
    auto box = makeShared<CheckBox>();
    box->image_ = eng::Image::create("img_check_no.png", checkBoxSize, checkBoxSize);
    box->insert(box->image_);
    // The box holds its own touch handler, so a strong pointer captured there would keep the box
    // alive for good.
    std::weak_ptr<CheckBox> weak = box;
    box->setTouchHandler([weak](const eng::TouchEvent& event) {
        const auto self = weak.lock();
        return self && self->handleTouch(event);
    });
    return box;
}

void CheckBox::toggle() {
    // state_ is also part of the picture's name: showState turns "ok" into img_check_ok.png, so a
    // new value needs an image to match.
    state_ = ticked() ? "no" : "ok";
    showState();
}

void CheckBox::showState() {
    // The old picture has to leave the group first, or both would stay in the box.
    if (image_) {
        image_->removeSelf();
    }
    image_ = eng::Image::create("img_check_" + state_ + ".png", checkBoxSize, checkBoxSize);
    insert(image_);
}

bool CheckBox::handleTouch(const eng::TouchEvent& event) {
    // Only a release inside the box toggles it, so sliding off before letting go changes nothing.
    // The other phases are claimed all the same.
    if (event.phase == eng::TouchPhase::Ended && hitTest(event.pos)) {
        toggle();
    }
    return true;
}

CheckBoxRef FROM_createCheckBox(float x, float y, eng::Group& parent) {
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
    // Kept weakly: once the screen has let the group go, the other methods find nothing to lock
    // and do nothing.
    group_ = group;
}

void SubmitArea::showButton() {
    const auto group = group_.lock();
    if (!group) {
        return;
    }
    // Clears the loading state or an earlier button, so repeated calls don't pile up children.
    group->removeAll();
    eng::ImageButton::Options options;
    options.normal = submitImage;
    options.pressed = submitPressedImage;
    options.width = submitButtonWidth;
    options.height = submitButtonHeight;
    // Copied, not moved: the button is built anew each time this runs, and the key handler below
    // needs the action too.
    options.onRelease = action_;
    auto button = eng::ImageButton::create(std::move(options));
    button->setAnchor(0.5f, 0.5f);
    button->setPosition(formSubmitButtonCentre.x, formSubmitButtonCentre.y);
    // Desktop: Return with no field being edited presses the button (a field being edited takes Return to
    // commit itself, and the open overlay lets no key through).
    button->setKeyHandler([action = action_](const eng::KeyPress& press) {
        // Without an action, Return stays unclaimed like any other key.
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
    group->insert(caption);
}

void SubmitArea::showLoading() {
    if (const auto group = group_.lock()) {
        // Taking the button away also takes its release and key handlers out of the group, so the
        // action can't be started from it again until showButton.
        group->removeAll();
        showLoadingForm(group);
    }
}

void SubmitArea::remove() {
    if (const auto group = group_.lock()) {
        group->removeSelf();
    }
    // From here on the other methods do nothing; a removed area can't be shown again.
    group_.reset();
}

bool SubmitArea::buttonShown() const {
    const auto group = group_.lock();
    if (!group) {
        return false;
    }
    for (const auto& child : group->children()) {
        // Asks the group for a button instead of keeping a flag, so the answer follows whatever
        // showButton and showLoading left there.
        if (std::dynamic_pointer_cast<eng::ImageButton>(child)) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<MessageLine> MessageLine::create(Height height) {
    auto line = makeShared<MessageLine>(height);
    // Creates text_, which text() and setText use without a test, so it has to run before the line
    // is handed out.
    line->build();
    return line;
}

void MessageLine::build() {
    text_ = eng::Text::create("", wrappedStyle());
    text_->setAnchor(0.5f, 0);
    text_->setPosition(messageLineWidth / 2, 0);
    insert(text_);
    if (height_ == Height::TwoLines) {
        // Measured from a sample in the real style rather than fixed, so the limit follows the
        // font size setting. The mask then hides whatever lies below the second line.
        twoLinesHeight_ = eng::Text::create("A\nA", wrappedStyle())->measuredHeight();
        setMask(eng::Rect{0, 0, messageLineWidth, twoLinesHeight_});
    }
}

eng::TextStyle MessageLine::wrappedStyle() {
    eng::TextStyle style = boldStyle("defaultFontSize30", messageColour);
    style.wrapWidth = messageLineWidth;
    style.align = eng::TextAlign::Center;
    return style;
}

const std::string& MessageLine::text() const {
    return text_->text();
}

void MessageLine::setText(std::string text) {
    // The previous message may have left the text unwrapped and narrowed, so style and scale go
    // back to normal before measuring.
    text_->setStyle(wrappedStyle());
    text_->setText(std::move(text));
    text_->xScale = 1;
    // The extra 0.5 lets a height that differs by a fraction still count as two lines.
    if (height_ != Height::TwoLines || text_->measuredHeight() <= twoLinesHeight_ + 0.5f) {
        return;
    }
    // Wrapped, it would need a third line: a text whose own lines are two at most keeps them, narrowed to the
    // width, rather than losing its end under the line's lower edge.
    eng::TextStyle unwrapped = wrappedStyle();
    unwrapped.wrapWidth = 0;
    text_->setStyle(unwrapped);
    // Even unwrapped it has three lines or more of its own, so narrowing can't help: it goes back
    // to wrapping and the mask cuts off the rest.
    if (text_->measuredHeight() > twoLinesHeight_ + 0.5f) {
        text_->setStyle(wrappedStyle());
        return;
    }
    squeezeToWidth(*text_, messageLineWidth);
}

MessageLineRef createMessageLine(eng::Group& screen, float top, MessageLine::Height height) {
    auto line = MessageLine::create(height);
    line->setPosition((eng::canvasWidth - messageLineWidth) / 2, top);
    screen.insert(line);
    return line;
}

} // namespace app
