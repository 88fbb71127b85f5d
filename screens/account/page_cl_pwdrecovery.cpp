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
constexpr float messageGap{30};

struct RecoveryScreen {
    std::weak_ptr<eng::Group> form; // grey button, caption and field: removed once mailed
    FormRow email;
    FormCheck check;
    MessageLineRef message;
    std::optional<SubmitArea> submit;
    eng::HttpRequestRef request;
};
using StateRef = std::shared_ptr<RecoveryScreen>;

// A second "MailError" within the 2 s starts a return of its own; the standard change stashes each one under
// a name of its own, so leaving the screen cancels both.
void toLogin(double delayMs) {
    standardScreenChange(page_cl_login::screenType, eng::Effect::CrossFade, delayMs);
}

float drawForm(RecoveryScreen& state, eng::Group& form, float top,
               const std::weak_ptr<RecoveryScreen>& weak) {
    const FormEditCallback formInputCallback = [weak] {
        if (const auto self = weak.lock()) {
            self->check.recheck();
        }
    };
    drawGreyButton(form, "Go to Login", top + greyButtonGap, [] { toLogin(0); });
    const float row = top + greyButtonGap + greyButtonHeight + rowGap;
    state.email = drawFormRow(form, "E-mail:", "E-mail", row, formInputCallback);
    state.check.required(state.email.checked());
    state.check.emailFormat(state.email.checked());
    return row + formFieldHeight();
}

void answered(RecoveryScreen& state, const std::string& answer) {
    if (account::recoveryMailed(answer)) {
        state.message->setText(mailedText);
        if (const auto form = state.form.lock()) {
            form->removeSelf();
        }
        state.submit->remove();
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
    eng::GroupRef screen = newScreenGroup();
    getMainMenu(screen);
    getBackBtn(*screen, returnTarget(), eng::Effect::SlideFromLeft);
    getLastSearchDates(*screen);
    const float top = drawFormTitle(*screen, "Password recovery");

    auto state = scope.keep(std::make_shared<RecoveryScreen>());
    std::weak_ptr<RecoveryScreen> weak = state;
    auto form = eng::Group::create();
    form->name = "recoveryForm";
    screen->insert(form);
    state->form = form;
    const float formBottom = drawForm(*state, *form, top, weak);

    state->message = createMessageLine(*screen, formBottom + messageGap, submitAreaTop - messageButtonGap);
    if (!app.clConfig.lastError.empty()) {
        state->message->setText(app.clConfig.lastError);
        app.clConfig.lastError.clear();
    }
    state->submit.emplace(*screen, "Send",
                          scope.guard([&scope, weak] { submitIfValid(scope, weak, sendRecovery); }));
    state->submit->showButton();
    return screen;
}

} // namespace app::page_cl_pwdrecovery
