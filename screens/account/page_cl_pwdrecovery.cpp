#include "screens/account/page_cl_pwdrecovery.h"

#include "app/app_context.h"
#include "app/forms/forms.h"
#include "app/header.h"
#include "app/navigation.h"
#include "app/request_frame.h"
#include "app/screen_parts.h"
#include "engine/device/console.h"
#include "engine/engine.h"
#include "screens/account/form_answers.h"
#include "screens/account/form_screen.h"
#include "screens/account/page_cl_login.h"

#include <optional>

namespace app::page_cl_pwdrecovery {
namespace {

using namespace account;

constexpr float greyButtonGap{20};
constexpr float rowGap{22};

// Its form group holds the grey button, caption and field: removed once mailed.
struct RecoveryScreen : FormScreenState {
    FormRow email;
};
using StateRef = std::shared_ptr<RecoveryScreen>;

// A second "MailError" within the 2 s starts a return of its own; the standard change stashes each one under
// a name of its own, so leaving the screen cancels both.
void toLogin(double delayMs) {
    standardScreenChange(page_cl_login::screenType, eng::Effect::CrossFade, delayMs);
}

float drawForm(const StateRef& state, eng::Group& form, float top) {
    std::weak_ptr<RecoveryScreen> weak = state;
    const FormEditCallback formInputCallback = [weak] {
        if (const auto self = weak.lock()) {
            self->check.recheck();
        }
    };
    drawGreyButton(form, "Go to Login", top + greyButtonGap, [] { toLogin(0); });
    const float row = top + greyButtonGap + greyButtonHeight + rowGap;
    state->email = drawFormRow(form, "E-mail:", "E-mail", row, formInputCallback);
    state->check.required(state->email.checked());
    state->check.emailFormat(state->email.checked());
    return row + formFieldHeight();
}

void answered(RecoveryScreen& state, const std::string& answer) {
    if (account::recoveryMailed(answer)) {
        state.message->setText(mailedText);
        state.closeForm();
        toLogin(returnToLoginMs);
        return;
    }
    // The answer need not carry the error tags: "NotExist" alone is the same code.
    const std::string code = errorCode(answer);
    if (code == "NotExist") {
        state.message->setText(notExistText);
    } else if (code == "MailError") {
        state.message->setText(mailErrorText);
        toLogin(returnToLoginMs);
    } else {
        state.message->setText(shownCode(code, eng::charsetForLang(ctx().clConfig.langId)));
    }
    state.submit->showButton();
}

void sendRecovery(eng::Scope& scope, const StateRef& state) {
    const std::vector<FormField> fields{{"lang", std::to_string(ctx().clConfig.langId)},
                                        {"action", "recover"},
                                        {"recovery_login", state->email.field->text()}};
    state->request = sendFormPage(scope, state, page_cl_login::loginPage, fields, answered);
}

} // namespace

eng::GroupRef create(eng::Scope& scope) {
    AppContext& app = ctx();
    app.currPageType = screenType; // prevPageType stays: the back button leads where the login's does
    return buildFormScreen<RecoveryScreen>(scope,
                                           {.title = "Password recovery",
                                            .formName = "recoveryForm",
                                            .submitCaption = "Send",
                                            .showsLastError = true},
                                           drawForm, sendRecovery);
}

} // namespace app::page_cl_pwdrecovery
