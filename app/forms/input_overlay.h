#pragma once
#include "app/forms/text_field.h"
#include "engine/display/group.h"
#include "engine/widgets/text_input.h"

#include <string>

// The input overlay: a dimmed full-screen layer with a panel that slides up from below the canvas carrying a
// native text input, a title and a close icon. At most one is open; it lies above everything on the screen
// and goes with the screen.
namespace app {

namespace inputOverlay {

// How far below its place the overlay is built, and how it slides in.
inline constexpr float slideDistance{900};
inline constexpr double slideDelayMs{100};
inline constexpr double slideMs{500};
inline constexpr double focusAfterSlideMs{600};
inline constexpr double callbackDelayMs{1};
inline constexpr float dimAlpha{0.1f};
inline constexpr float inputSideMargin{50};
inline constexpr float inputOffsetY{70};
inline constexpr float panelImageOffsetY{10};
inline constexpr float closeIconSize{46};

// The three slots: the whole overlay, its panel and its native input; empty while closed.
eng::GroupRef group();
eng::GroupRef panel();
eng::TextInputRef input();

// Opens the overlay for the field (removing any open one unsaved first): the dimming layer that takes every
// touch, the panel and the native input prefilled with the field's text, built 900 units below their place;
// 100 ms later inputOverlay::slideUp. `textPlace` is where the field's text is anchored again at commit.
// Desktop keys while it is open: Escape closes it committing nothing new, Tab / Shift+Tab commit and open the
// next / previous field of the form (wrapping round), Return commits (a single-line input).
void show(const FormTextFieldRef& field, const std::string& title, FormEditCallback onEdit, bool multiLine,
          bool masked, eng::Vec2 textPlace);
// Opens the overlay for the field already in its place with the input focused (Tab from another field: a
// keyboard user is not kept waiting for the slide).
void showInPlace(const FormTextFieldRef& field);
// Tab on a form screen with no field open: opens its first field (Shift+Tab: its last) in place. False when
// the screen of `anyField` has no field shown.
bool showFormEnd(const FormTextField& anyField, bool last);
// Slides the native input and the panel 900 units up over 0.5 s (out-cubic, both kept in the tween stash);
// 600 ms after it starts, inputOverlay::setFocus.
void slideUp();
// Gives the keyboard focus to the native input.
void setFocus();
// Takes the keyboard focus away, inputOverlay::destroy, and 1 ms later the callback when one is given.
void close(FormEditCallback onEdit = {});
// Removes the native input and then the whole overlay; nothing for what is already gone.
void destroy();

} // namespace inputOverlay

} // namespace app
