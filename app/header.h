#pragma once
#include "engine/display/group.h"

namespace app {

// Draws the screen's background and the header bar into the screen's group: logo (home), welcome line, the
// favourites button with its badge, the contact and login buttons, and the language picker. The buttons of
// the favourites, contact and login screens show their active image there and do nothing.
void getMainMenu(const eng::GroupRef& screen);

// Where the language picker's panel rests (above the canvas), where it shows, and where a chosen flag sends
// it.
inline constexpr float langPanelRestY{-260};
inline constexpr float langPanelShownY{0};
inline constexpr float langPanelChosenY{-164};

// The height of the header bar; screens draw below it.
inline constexpr float headerHeight{166};

} // namespace app
