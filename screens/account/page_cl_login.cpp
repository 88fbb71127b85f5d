/*
 * Builds the login form and handles one round trip to the login page. create notes where the user
 * came from and hands drawForm and sendLogin to buildFormScreen. sendLogin posts the texts of the
 * two rows, so drawForm must have filled them in the state first. The answer ends in answered,
 * which either keeps the client and leaves the screen, or shows a message and brings the submit
 * button back for another try.
 */
#include "screens/account/page_cl_login.h"

#include "app/app_context.h"
#include "app/client.h"
#include "app/forms/forms.h"
#include "app/header.h"
#include "app/navigation.h"
#include "app/request_frame.h"
#include "app/screen_parts.h"
#include "engine/device/console.h"
#include "engine/engine.h"
#include "screens/account/form_answers.h"
#include "screens/account/form_screen.h"

#include <optional>

namespace app::page_cl_login {
namespace {

using namespace account;

constexpr float greyButtonGap{20};
constexpr float firstRowGap{68};
constexpr float rowDistance{50}; // the login rows stand 50 units apart

// The screen's own state, living as long as the screen's drawing.
// Its form group holds the grey button, captions and fields: removed once logged in.
struct LoginScreen : FormScreenState {
    FormRow username;
    FormRow password;
};
using StateRef = std::shared_ptr<LoginScreen>;

void toPasswordRecovery() {
    standardScreenChange("cl_pwdrecovery", eng::Effect::CrossFade);
}

// The grey button and the two rows; returns the lower edge of the password row.
float drawForm(const StateRef& state, eng::Group& form, float top) {
    // The edit callback holds the state weakly, so an edit reported after the state is gone does
    // nothing and the callback does not keep the state alive.
    std::weak_ptr<LoginScreen> weak = state;
    const FormEditCallback formInputCallback = [weak] {
        if (const auto self = weak.lock()) {
            self->check.recheck();
        }
    };
    drawGreyButton(form, "Forgotten your password?", top + greyButtonGap, toPasswordRecovery);
    // The 68 units reach from the button's lower edge to the password row: the user name row
    // starts 68 - 50 = 18 below the button, the password row 50 further down.
    const float firstRow = top + greyButtonGap + greyButtonHeight + firstRowGap - rowDistance;
    state->username = drawFormRow(form, "Username:", "Username", firstRow, formInputCallback);
    state->password =
        drawFormRow(form, "Password:", "Password", firstRow + rowDistance, formInputCallback, {}, true);
    state->check.required(state->username.checked());
    state->check.required(state->password.checked());
    return firstRow + rowDistance + formFieldHeight();
}

void loggedIn(LoginScreen& state, ClientLogin login) {
    // The record has to be stored first, because the greeting on the next line is read back from
    // clConfig. The login is moved from here and must not be used afterwards.
    keepClientLogin(ctx().clConfig, std::move(login));
    state.message->setText(clientGreeting(ctx().clConfig.clDett));
    state.closeForm();
    standardScreenChange(returnTarget(), eng::Effect::CrossFade, greetingMs);
}

void answered(LoginScreen& state, const std::string& answer) {
    const eng::XmlCharset charset = eng::charsetForLang(ctx().clConfig.langId);
    LoginOutcome outcome = readLoginAnswer(answer, charset);
    if (outcome.client) {
        loggedIn(state, std::move(*outcome.client));
        return;
    }
    if (outcome.wrongCredentials()) {
        state.message->setText(ctx().label("mobileMsg_WrongUsernameOrPassword"));
    } else {
        // An answer with neither a client nor error tags is also noted on the console; the user is
        // shown the outcome's code in both cases.
        if (!hasErrorTag(answer)) {
            eng::console("login: the answer is not a client record");
        }
        state.message->setText(shownCode(outcome.code, charset));
    }
    // Both kinds of failure end here, while a successful login has already returned above, so the
    // button does not come back under the greeting.
    state.submit->showButton();
}

void sendLogin(eng::Scope& scope, const StateRef& state) {
    const std::vector<FormField> fields{{"lang", std::to_string(ctx().clConfig.langId)},
                                        {"action", "login"},
                                        {"client_login", state->username.field->text()},
                                        {"client_pwd", state->password.field->text()}};
    state->request = sendFormPage(scope, state, loginPage, fields, answered);
}

} // namespace

eng::GroupRef create(eng::Scope& scope) {
    AppContext& app = ctx();
    // A return from the recovery screen, or a rebuild here, keeps the screen the user first came from.
    if (app.currPageType != screenType && app.currPageType != "cl_pwdrecovery") {
        app.prevPageType = app.currPageType;
    }
    // Set only after the test above, which needs the type of the screen being left.
    app.currPageType = screenType;
    return buildFormScreen<LoginScreen>(
        scope, {.title = "Login", .formName = "loginForm", .submitCaption = "Login", .showsLastError = true},
        drawForm, sendLogin);
}

} // namespace app::page_cl_login
