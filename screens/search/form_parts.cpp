/*
 * Builds the shared pieces of the search form, formats its dates and restarts its animations. The
 * add functions create objects, place them on the header's grid and insert them into the screen; a
 * returned text lets the caller change it later through setText. restartTween finds the earlier
 * animation by name in the app context's gtStash, so a name must not be used for two unrelated
 * motions.
 */
#include "screens/search/form_parts.h"

#include "app/app_context.h"
#include "app/dates/date_text.h"
#include "app/navigation.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/display/image.h"
#include "engine/widgets/image_button.h"

namespace app::search_ui {
namespace {

constexpr float stepperButtonSize{64};
constexpr float valueFieldWidth{120};
constexpr float valueFieldHeight{64};
constexpr float stepperGap{8};

eng::ImageButtonRef stepperButton(const char* normal, const char* pressed, float centreX, float y,
                                  std::function<void()> action) {
    return centredImageButton(normal, pressed, {stepperButtonSize, stepperButtonSize}, {centreX, y},
                              std::move(action));
}

} // namespace

void setText(const std::weak_ptr<eng::Text>& weak, const std::string& value, float maxWidth) {
    if (const auto text = weak.lock()) {
        text->setText(value);
        if (maxWidth > 0) {
            squeezeToWidth(*text, maxWidth);
        }
    }
}

// The default width keeps a long translation clear of a stepper on the same row: the caption ends
// by 32 + 300 = 332, and the minus button begins at 356.
eng::TextRef addCaption(eng::Group& screen, const std::string& labelId, float y, float maxWidth) {
    auto caption = eng::Text::create(ctx().label(labelId) + ":", boldStyle("defaultFontSize27", labelColour));
    caption->setAnchor(0, 0.5f);
    caption->setPosition(captionX, y);
    squeezeToWidth(*caption, maxWidth);
    screen.insert(caption);
    return caption;
}

void addSeparator(eng::Group& screen, float y) {
    auto line = eng::Image::create("img_separatore.png", rightMargin - leftMargin, 6);
    line->setPosition(leftMargin, y);
    screen.insert(line);
}

eng::TextRef addStepper(eng::Group& screen, float y, const std::string& value, StepperActions actions) {
    // Worked out from the right margin leftwards, giving centres 588 for plus, 488 for the field
    // and 388 for minus. The whole stepper spans 356 to 620.
    const float plusX = rightMargin - stepperButtonSize / 2;
    const float fieldX = plusX - stepperButtonSize / 2 - stepperGap - valueFieldWidth / 2;
    const float minusX = fieldX - valueFieldWidth / 2 - stepperGap - stepperButtonSize / 2;

    screen.insert(
        stepperButton("img_btn_meno.png", "img_btn_meno_hov.png", minusX, y, std::move(actions.minus)));

    auto field = eng::Image::create("img_bg_campo_num.png", valueFieldWidth, valueFieldHeight);
    field->setAnchor(0.5f, 0.5f);
    field->setPosition(fieldX, y);
    // Inserted before the text, so the number is drawn over the field.
    screen.insert(field);

    auto text = eng::Text::create(value, boldStyle("defaultFontSize30", labelColour));
    text->setAnchor(0.5f, 0.5f);
    text->setPosition(fieldX, y);
    screen.insert(text);

    screen.insert(stepperButton("img_btn_piu.png", "img_btn_piu_hov.png", plusX, y, std::move(actions.plus)));
    return text;
}

std::string longDate(const CalDate& date) {
    return dateText::formatCustom(date, "#d# #MM# #yy#", ctx().clConfig.langCode, slashDate(date));
}

eng::TweenRef restartTween(const std::string& name, const eng::DisplayObjectRef& target,
                           eng::TweenSpec motion) {
    // find adds no entry for a name not seen before. Such a name, or one with an empty pointer,
    // has nothing to stop.
    if (const auto running = ctx().gtStash.find(name); running != ctx().gtStash.end() && running->second) {
        running->second->cancel();
    }
    return stashTween(name, target, std::move(motion));
}

} // namespace app::search_ui
