#pragma once
#include "app/app_context.h"
#include "app/forms/forms.h"
#include "app/request_frame.h"
#include "engine/device/console.h"
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the four form screens share beyond the form controls: the sending of their pages, the title block, the
// rows of captions and fields, and the timed screen changes.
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

} // namespace app::account
