/*
 * Runs a form's input tests in the order they were added and points at the first failure.
 * required, emailFormat and emailGroup each add one step of captions and probes; run walks the
 * steps, passes judges each probe it reaches and report marks the one that failed. The tooltip is
 * tracked in a single slot of the app context, so hide has to come before the next show or the
 * older tooltip can no longer be reached through that slot. Fields and captions are held weakly,
 * so a check does not keep them alive.
 */
#include "app/forms/form_check.h"

#include "app/app_context.h"
#include "app/forms/email_rule.h"
#include "app/navigation.h"
#include "app/text_styles.h"
#include "engine/display/image.h"
#include "engine/engine.h"

namespace app {
namespace {

constexpr const char* tooltipImage = "img_bg_tooltip.png";
constexpr eng::Color tooltipTextColour{255, 255, 255, 255};

std::weak_ptr<eng::Group>& tooltipSlot() {
    return ctx().errorTooltip;
}

void colour(const std::weak_ptr<eng::Text>& caption, eng::Color c) {
    if (const auto text = caption.lock()) {
        text->setColor(c);
    }
}

// The field's text top in the units of its screen, where the tooltip goes (the same as the field's own units
// when the form is drawn straight into the screen).
float screenTextTop(const FormTextField& field, const eng::Group& screen) {
    return screen.canvasToLocal(field.parent()->localToCanvas({0, field.textTop()})).y;
}

} // namespace

eng::GroupRef errorTooltip::shown() {
    // A tooltip already taken off its screen may still be referenced elsewhere, so a live pointer
    // alone does not prove that it is shown.
    auto shown = tooltipSlot().lock();
    return shown && !shown->removed() ? shown : nullptr;
}

void errorTooltip::show(eng::Group& screen, const std::string& message, float y) {
    auto tooltip = eng::Group::create();
    tooltip->name = "ErrorTtp_gr";
    auto banner = eng::Image::create(tooltipImage, eng::canvasWidth, errorTooltip::height);
    // Half the height is taken off because y is the middle: for y 300 the banner starts at 260,
    // and the text is centred at 310.
    banner->setPosition(0, y - errorTooltip::height / 2);
    tooltip->insert(banner);

    eng::TextStyle style;
    style.fontSize = errorTooltip::fontSize;
    style.weight = eng::FontWeight::Bold;
    style.color = tooltipTextColour;
    auto text = eng::Text::create(message, style);
    text->setAnchor(0.5f, 0.5f);
    text->setPosition(eng::canvasWidth / 2, y + errorTooltip::textOffsetY);
    squeezeToWidth(*text, errorTooltip::textMaxWidth);
    tooltip->insert(text);
    screen.insert(tooltip);
    // The slot holds only a weak reference; the screen the tooltip was inserted in keeps it alive.
    tooltipSlot() = tooltip;
}

void errorTooltip::hide() {
    if (const auto shown = tooltipSlot().lock()) {
        shown->removeSelf();
    }
    tooltipSlot().reset();
}

void FormCheck::required(CheckedField field) {
    steps_.push_back({{field.caption}, {{Test::Required, field, {}}}});
}

void FormCheck::emailFormat(CheckedField field) {
    steps_.push_back({{field.caption}, {{Test::EmailFormat, field, {}}}});
}

void FormCheck::emailGroup(CheckedField email, CheckedField confirmation) {
    // The order decides which message wins. The confirmation needs no test for blank text, because
    // it is compared only after the e-mail has proved valid, and an empty text cannot equal that.
    steps_.push_back({{email.caption, confirmation.caption},
                      {{Test::Required, email, {}},
                       {Test::EmailFormat, email, {}},
                       {Test::Confirmation, confirmation, email.field}}});
}

bool FormCheck::run() {
    // Set before the tests, so that a failed first run also switches recheck on.
    tried_ = true;
    errorTooltip::hide();
    for (const Step& step : steps_) {
        // Both captions of an e-mail group are reset before its first probe, so an old red on the
        // confirmation goes even if the e-mail fails again.
        for (const auto& caption : step.captions) {
            colour(caption, captionNormalColour);
        }
        for (const Probe& probe : step.probes) {
            if (!passes(probe)) {
                report(probe);
                return false;
            }
        }
    }
    return true;
}

void FormCheck::recheck() {
    if (tried_) {
        run();
    }
}

bool FormCheck::passes(const Probe& probe) {
    // A field that no longer exists fails its test, and so does a confirmation whose e-mail field
    // is gone.
    const auto field = probe.subject.field.lock();
    switch (probe.test) {
    case Test::Required:
        return field && !isBlankFormText(field->text());
    case Test::EmailFormat:
        return field && isValidEmailAddress(field->text());
    case Test::Confirmation: {
        const auto email = probe.other.lock();
        return field && email && field->text() == email->text();
    }
    }
    return false;
}

std::string FormCheck::messageOf(Test test) {
    switch (test) {
    case Test::Required:
        return ctx().label("mobileRequiredField");
    case Test::EmailFormat:
        return ctx().label("mobileInvalidEmailFormat");
    case Test::Confirmation:
        return ctx().label("mobileEmailConfirmError");
    }
    return {};
}

void FormCheck::report(const Probe& probe) {
    colour(probe.subject.caption, captionErrorColour);
    const auto field = probe.subject.field.lock();
    const eng::GroupRef screen = field ? screenOf(*field) : nullptr;
    // Without a field or its screen the red caption is the only sign; run still returns false.
    if (screen) {
        const auto offset = static_cast<float>(ctx().css.num("FKB_singleHeigth"));
        errorTooltip::show(*screen, messageOf(probe.test), screenTextTop(*field, *screen) + offset);
    }
}

} // namespace app
