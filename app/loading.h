#pragma once
#include "engine/display/geometry.h"
#include "engine/display/group.h"

namespace app {

// Where the form screens' large submit button stands (its centre); showLoadingForm draws there.
inline constexpr eng::Vec2 formSubmitButtonCentre{320, 870};

// The turning loading indicator: "loading.png" with "loading..." on it, one turn every 0.5 s (a tween kept in
// gtStash). There is one at a time: showing one replaces the one shown.
// At the centre of the canvas, in the group of the screen being built or shown.
void showLoading();
// The small one (120 x 120) in a form's group, at the submit button's place: removing the group removes it.
void showLoadingForm(const eng::GroupRef& group);
// Removes the indicator shown; nothing when none is.
void hideLoading();
bool loadingShown();

} // namespace app
