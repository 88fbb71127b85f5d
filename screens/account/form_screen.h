#pragma once
#include "app/app_context.h"
#include "app/forms/forms.h"
#include "app/header.h"
#include "app/navigation.h"
#include "app/request_frame.h"
#include "app/screen_parts.h"
#include "engine/device/console.h"
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the four form screens share beyond the form controls: their state's common part, the title block, the
// rows of captions and fields, how the login, recovery and contact screens are built, and the sending.
namespace app::account {

// ---- Layout (canvas units) ----

inline constexpr float formLeft{20};
inline constexpr float formRight{620};
inline constexpr float titleLeft{118}; // right of the back button
inline constexpr float titleCentreY{280};
inline constexpr float captionLeft{30};
inline constexpr float fieldLeft{310};
inline constexpr float fieldWidth{300};
inline constexpr float captionMaxWidth{fieldLeft - captionLeft - 14};
inline constexpr float greyButtonWidth{400};
inline constexpr float greyButtonHeight{46};

// The screen's title in the accent colour right of the back button, an optional line under it, and the
// separator below them; returns the separator's lower edge.
float drawFormTitle(eng::Group& screen, const std::string& title, const std::string& subtitle = {});

// A caption (bold, dark blue, squeezed to the caption column) and its form text field on one row whose frame
// top is `top`.
struct FormRow {
    std::shared_ptr<eng::Text> caption;
    FormTextFieldRef field;
    CheckedField checked() const { return {field, caption}; }
};
FormRow drawFormRow(eng::Group& screen, const std::string& caption, const std::string& title, float top,
                    FormEditCallback onEdit, const std::string& initialText = {}, bool masked = false);

// The distance between the rows of the booking and contact forms.
float formRowStep();
// The height of a form text field on every form.
float formFieldHeight();

// The grey text button right-aligned above the fields, its top at `top`; releasing it starts the timed
// change.
void drawGreyButton(eng::Group& screen, const std::string& text, float top, std::function<void()> onRelease);

// The screen to return to: prevPageType, or the search form when none was ever set.
std::string returnTarget();

// ---- The screen ----

// What every form screen holds: the form's own group (what goes once the form is answered), its check, the
// message line, the submit area and the request in flight.
struct FormScreenState {
    std::weak_ptr<eng::Group> form;
    FormCheck check;
    MessageLineRef message;
    std::optional<SubmitArea> submit;
    eng::HttpRequestRef request;

    // The form answered for good: the form and the submit area leave the screen.
    void closeForm();
};

// How a login, recovery or contact screen is laid out, top to bottom.
struct FormScreenLayout {
    std::string title{};
    std::string subtitle{}; // the line under the title; none when empty
    std::string formName{}; // the form group's name
    float formGap{0};       // from the title block's lower edge to the form's top
    float messageGap{30};   // from the form's lower edge to the message line
    std::string submitCaption{};
    bool showsLastError{false}; // clConfig.lastError in the message line, once
};

// Builds a login, recovery or contact screen: the header, the back button to returnTarget(), the date strip
// and the title block; a State (a FormScreenState) kept in the screen's scope; the form's group, which
// drawForm fills from `top` and whose lower edge it returns; the message line under it, down to the submit
// button; and the submit button, whose press checks the form and, when it is valid, sends it.
template <class State>
eng::GroupRef buildFormScreen(eng::Scope& scope, const FormScreenLayout& layout,
                              float (*drawForm)(const std::shared_ptr<State>& state, eng::Group& form,
                                                float top),
                              void (*send)(eng::Scope& scope, const std::shared_ptr<State>& state));

// ---- Sending ----

// Sends a form page's fields through the frame, owned by the screen's scope. A transport error writes its
// console line and leaves the loading indicator in the button's place; the answer's text reaches `answered`
// only while the screen is shown (the scope keeps the state that long).
template <class State>
eng::HttpRequestRef sendFormPage(eng::Scope& scope, const std::shared_ptr<State>& state,
                                 std::string_view page, const std::vector<FormField>& fields,
                                 void (*answered)(State&, const std::string&)) {
    std::weak_ptr<State> weak = state;
    return sendFrameRequest(
        eng::Engine::current().http(), ctx().requestHost, page, "POST", PageEffect::Changes, fields,
        [weak, answered](const eng::HttpResponse& response) {
            if (!frameAnswerOk(response, [](const std::string& line) { eng::console(line); })) {
                return;
            }
            if (const auto self = weak.lock()) {
                answered(*self, response.text);
            }
        },
        scope);
}

// The submit button's press: the form check runs first; only a valid form shows the loading state and is
// sent.
template <class State>
void submitIfValid(eng::Scope& scope, const std::weak_ptr<State>& weak,
                   void (*send)(eng::Scope&, const std::shared_ptr<State>&)) {
    const auto state = weak.lock();
    if (!state || !state->check.run()) {
        return;
    }
    state->submit->showLoading();
    send(scope, state);
}

template <class State>
eng::GroupRef buildFormScreen(eng::Scope& scope, const FormScreenLayout& layout,
                              float (*drawForm)(const std::shared_ptr<State>& state, eng::Group& form,
                                                float top),
                              void (*send)(eng::Scope& scope, const std::shared_ptr<State>& state)) {
    eng::GroupRef screen = eng::Group::create();
    getMainMenu(screen);
    getBackBtn(*screen, returnTarget(), eng::Effect::SlideFromLeft);
    getLastSearchDates(*screen);
    const float top = drawFormTitle(*screen, layout.title, layout.subtitle);

    auto state = scope.keep(std::make_shared<State>());
    auto form = eng::Group::create();
    form->name = layout.formName;
    screen->insert(form);
    state->form = form;
    const float formBottom = drawForm(state, *form, top + layout.formGap);

    state->message =
        createMessageLine(*screen, formBottom + layout.messageGap, submitAreaTop - messageButtonGap);
    if (layout.showsLastError && !ctx().clConfig.lastError.empty()) {
        state->message->setText(ctx().clConfig.lastError);
        ctx().clConfig.lastError.clear(); // shown once
    }
    std::weak_ptr<State> weak = state;
    state->submit.emplace(*screen, layout.submitCaption,
                          scope.guard([&scope, weak, send] { submitIfValid(scope, weak, send); }));
    state->submit->showButton();
    return screen;
}

} // namespace app::account
