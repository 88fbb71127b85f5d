#pragma once
#include "app/shared/inc_utils.h"
#include "app/state_keeper.h"
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "engine/scene/scene_manager.h"

#include <memory>
#include <string>

// What the four form screens share beyond the form controls: the keeper of their state, the title block, the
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

// After delayMs (a timer kept in the stash under its own name, so any other change cancels it):
// disposeTweens, then the screen "page_" + type with the effect.
void timedScreenChange(const std::string& timerName, const std::string& type, eng::Effect effect,
                       double delayMs);

// The screen to return to: prevPageType, or the search form when none was ever set.
std::string returnTarget();

} // namespace app::account
