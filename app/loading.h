#pragma once
#include "engine/display/display_object.h"
#include "engine/display/geometry.h"
#include "engine/display/group.h"
#include "engine/time/tween.h"

#include <string>

namespace app {

struct LoadingRefs; // defined in app/app_context.h

// Where the form screens' large submit button stands (its centre); showLoadingForm draws there.
inline constexpr eng::Vec2 formSubmitButtonCentre{320, 870};

// The turning loading indicator: "loading.png" with "loading..." on it, one turn every 0.5 s (a tween kept in
// gtStash). There is one at a time: showing one replaces the one shown.
// At the centre of the canvas, in the screen's group.
void showLoading(eng::Group& screen);
// The small one (120 x 120) in a form's group, at the submit button's place: removing the group removes it.
void showLoadingForm(eng::Group& form);
// Removes the indicator shown; nothing when none is.
void hideLoading();
bool loadingShown();

// An indicator drawn like those above, for a screen that keeps its own apart from the one shown: centred at
// centre in the group, the image imageSize x imageSize, the turn kept in gtStash under tweenName.
LoadingRefs drawLoadingIndicator(eng::Group& group, eng::Vec2 centre, float imageSize,
                                 const std::string& tweenName);

// Turns a loading image without end, one turn every turnMs at an even pace (the indicator's and every
// placeholder's spin). The tween is kept in gtStash under the name, so leaving the screen stops it.
eng::TweenRef stashSpin(const std::string& name, const eng::DisplayObjectRef& image, double turnMs);

} // namespace app
