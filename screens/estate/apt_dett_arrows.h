#pragma once
#include "engine/display/group.h"

#include <optional>
#include <string>
#include <vector>

// The detail screen's previous and next arrows: they step through the ids of the last search results, with
// currEstateIndex as the shown estate's position, and pass through the reloader to the detail screen again.
namespace app::estate_ui {

// Where each arrow leads (a position in the ids, from 1); nullopt for an arrow that is not shown. The
// previous arrow needs an index above 1, the next one an index below the number of ids, and either only when
// its target holds an id: an estate opened from the favourites after a new search may carry an index beyond
// the new list.
struct ArrowTargets {
    std::optional<int> previous;
    std::optional<int> next;
};
ArrowTargets arrowTargets(int currEstateIndex, std::size_t idCount);

// At rest, 28 units of each arrow lie outside the canvas.
inline constexpr float arrowWidth{72};
inline constexpr float arrowHeight{128};
inline constexpr float arrowHiddenPart{28};

// Draws the arrows that apply, vertically centred on centreY.
void drawEstateArrows(eng::Group& screen, float centreY);

} // namespace app::estate_ui
