#pragma once
#include "engine/display/geometry.h"

namespace app {

// The agency's colours, shared by the header, the screen parts and the screens that want them. Texts need
// a contrast of at least 4.5:1 on every background they sit on (cream #F6F1E8 down to #F4EEE4, the price
// box's #F5E3D8, white): the accent for text is the artwork's terracotta #C4532F a shade darker (4.7:1 on the
// price box), the grey 5.0:1 on cream.
inline constexpr eng::Color accentColour{172, 68, 36, 255};
inline constexpr eng::Color labelColour{51, 51, 102, 255};
inline constexpr eng::Color secondaryColour{102, 102, 114, 255};
inline constexpr eng::Color whiteColour{255, 255, 255, 255};

} // namespace app
