/*
 * Draws the parts the account forms are built from: the title block, rows of caption and field,
 * and the grey button. Each drawing function inserts into the group it is given, and the title
 * block returns its lower edge so that the next part can be placed below it. Closing a form works
 * on the state that the screen's builder filled in.
 */
#include "screens/account/form_screen.h"

#include "app/app_context.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/display/image.h"

namespace app::account {
namespace {

constexpr float subtitleGap{6};
constexpr float separatorGap{14};
constexpr float separatorHeight{6};
constexpr float titleMaxWidth{formRight - titleLeft};

} // namespace

float drawFormTitle(eng::Group& screen, const std::string& title, const std::string& subtitle) {
    auto heading = eng::Text::create(title, boldStyle("defaultFontSize40", accentColour));
    heading->setAnchor(0, 0.5f);
    heading->setPosition(titleLeft, titleCentreY);
    squeezeToWidth(*heading, titleMaxWidth);
    screen.insert(heading);
    // The heading is anchored at its vertical centre, so half its height reaches the lower edge.
    float bottom = titleCentreY + heading->measuredHeight() / 2;

    if (!subtitle.empty()) {
        auto line = eng::Text::create(subtitle, regularStyle("defaultFontSize25", secondaryColour));
        line->setPosition(titleLeft, bottom + subtitleGap);
        squeezeToWidth(*line, titleMaxWidth);
        screen.insert(line);
        bottom += subtitleGap + line->measuredHeight();
    }
    // Under the back button as well, whichever is lower.
    bottom = std::max(bottom, titleCentreY + 85.0f / 2) + separatorGap;
    auto separator = eng::Image::create("img_separatore.png", formRight - formLeft, separatorHeight);
    separator->setPosition(formLeft, bottom);
    screen.insert(separator);
    return bottom + separatorHeight;
}

FormRow drawFormRow(eng::Group& screen, const std::string& caption, const std::string& title, float top,
                    FormEditCallback onEdit, const std::string& initialText, bool masked) {
    const float height = formFieldHeight();
    FormRow row;
    row.caption = eng::Text::create(caption, boldStyle("defaultFontSize30", captionNormalColour));
    row.caption->setAnchor(0, 0.5f);
    // The caption is centred on the field's height, so both stay aligned when the style value for
    // the height changes.
    row.caption->setPosition(captionLeft, top + height / 2);
    squeezeToWidth(*row.caption, captionMaxWidth);
    screen.insert(row.caption);
    row.field = addFormTextField(fieldLeft, top, fieldWidth, height, initialText, screen, title,
                                 std::move(onEdit), false, masked);
    return row;
}

float formRowStep() {
    return formFieldHeight() + static_cast<float>(ctx().css.num("FKB_txtPadY"));
}

float formFieldHeight() {
    return static_cast<float>(ctx().css.num("FKB_singleHeigth"));
}

void drawGreyButton(eng::Group& screen, const std::string& text, float top, std::function<void()> onRelease) {
    // The button's own group, known to its handler once made: a touch counts when it ends on the button.
    auto self = std::make_shared<std::weak_ptr<eng::Group>>();
    // The handler is built before the group exists, hence the shared holder that is filled in
    // afterwards. It holds the group weakly, because a strong reference would make the button own
    // itself through its handler and never be freed.
    eng::GroupRef button =
        greyButton(text, greyButtonWidth, greyButtonHeight,
                   [self, onRelease = std::move(onRelease)](const eng::TouchEvent& event) {
                       const auto group = self->lock();
                       if (event.phase == eng::TouchPhase::Ended && group && group->hitTest(event.pos)) {
                           onRelease();
                       }
                       return true;
                   });
    *self = button;
    button->setPosition(formRight - greyButtonWidth, top);
    screen.insert(button);
}

void FormScreenState::closeForm() {
    if (const auto shown = form.lock()) {
        shown->removeSelf();
    }
    // `submit` is dereferenced unchecked, so the submit area must have been created before a form
    // is closed.
    submit->remove();
}

std::string returnTarget() {
    return ctx().prevPageType.empty() ? std::string{"init_search"} : ctx().prevPageType;
}

} // namespace app::account
