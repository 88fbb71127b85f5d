#include "screens/account/page_contactus.h"

#include "app/dates/date_text.h"
#include "app/favourites.h"
#include "app/forms/forms.h"
#include "app/header.h"
#include "app/navigation.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/device/console.h"
#include "engine/engine.h"
#include "screens/account/form_answers.h"
#include "screens/account/form_screen.h"
#include "screens/account/guest_form.h"

#include <optional>

namespace app::page_contactus {
namespace {

using namespace account;

constexpr float formGap{16};
constexpr float checkBoxGap{20}; // between the call-back caption's end and its check box
constexpr float callBackCaptionMaxWidth{formRight - captionLeft - checkBoxGap - checkBoxSize};
constexpr float messageGap{22};

// Its form group holds the rows and the check box: removed once answered.
struct ContactScreen : FormScreenState {
    GuestForm guest;
    CheckBoxRef callBack;
};
using StateRef = std::shared_ptr<ContactScreen>;

// The call-back row: its caption (the label as it is, no colon) and the check box 20 units after its end.
float drawCallBackRow(ContactScreen& state, eng::Group& form, float top) {
    const float height = checkBoxSize;
    auto caption = eng::Text::create(ctx().label("mobileFormVuoiEssereRichiamato"),
                                     boldStyle("defaultFontSize30", captionNormalColour));
    caption->setAnchor(0, 0.5f);
    caption->setPosition(captionLeft, top + height / 2);
    squeezeToWidth(*caption, callBackCaptionMaxWidth);
    form.insert(caption);
    const float captionEnd = captionLeft + caption->measuredWidth() * caption->xScale;
    state.callBack = addCheckBox(captionEnd + checkBoxGap, top, form);
    return top + height;
}

float drawForm(const StateRef& state, eng::Group& form, float top) {
    std::weak_ptr<ContactScreen> weak = state;
    const FormEditCallback formInputCallback = [weak] {
        if (const auto self = weak.lock()) {
            self->check.recheck();
        }
    };
    const float rowsBottom =
        drawGuestForm(form, state->guest, top, formInputCallback, ctx().css.fakeInputText);
    addGuestChecks(state->check, state->guest);
    return drawCallBackRow(*state, form, rowsBottom + static_cast<float>(ctx().css.num("FKB_txtPadY")));
}

// Whatever the outcome: the message, the form and the button gone (no retry on this visit), and in 3 s back.
void answered(ContactScreen& state, bool accepted) {
    if (accepted) {
        ctx().clConfig.selectedEstates.clear(); // the header shows the new count from the next screen on
    }
    state.closeForm();
    // With the button gone, the message may take the space down to the foot of the screen.
    state.message->setAreaBottom(eng::canvasHeight - messageButtonGap);
    state.message->setText(accepted ? receivedText : failedText);
    standardScreenChange(returnTarget(), eng::Effect::CrossFade, returnMs);
}

void sendContact(eng::Scope& scope, const StateRef& state) {
    std::vector<FormField> fields = searchFields(ctx().clConfig);
    const std::vector<FormField> guest = guestFields(state->guest);
    fields.insert(fields.end(), guest.begin(), guest.end());
    if (state->callBack && state->callBack->ticked()) {
        fields.push_back({"special_request", callBackRequest});
    }
    std::weak_ptr<ContactScreen> weak = state;
    state->request = sendFrameRequest(
        eng::Engine::current().http(), ctx().requestHost, contactPage, "POST", PageEffect::Changes, fields,
        [weak](const eng::HttpResponse& response) {
            const bool delivered =
                frameAnswerOk(response, [](const std::string& line) { eng::console(line); });
            if (const auto self = weak.lock()) {
                answered(*self, delivered && contactAccepted(response.text));
            }
        },
        scope);
}

} // namespace

std::vector<FormField> searchFields(const ClConfig& config) {
    return {{"lang", std::to_string(config.langId)},
            {"id", config.currEstateID},
            {"preflist", selectedEstatesToString("|")},
            {"dtS", dateText::dateToString(config.dataCheckin)},
            {"dtE", dateText::dateToString(config.dataCheckout)},
            {"numPers_adult", std::to_string(config.guestsNum)},
            {"numPers_childOver", "0"},
            {"numPers_childMin", "0"}};
}

eng::GroupRef create(eng::Scope& scope) {
    AppContext& app = ctx();
    // A rebuild in place (a language switch) keeps the screen the user came from.
    if (app.currPageType != screenType) {
        app.prevPageType = app.currPageType;
    }
    app.currPageType = screenType;
    return buildFormScreen<ContactScreen>(scope,
                                          {.title = "Contact us",
                                           .subtitle = "Fill the form below",
                                           .formName = "contactForm",
                                           .formGap = formGap,
                                           .messageGap = messageGap,
                                           .submitCaption = "Submit"},
                                          drawForm, sendContact);
}

} // namespace app::page_contactus
