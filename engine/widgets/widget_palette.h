#pragma once
#include "engine/display/geometry.h"

namespace eng {

// The colours the widgets' own look shares: the accent (a button's face, a focused frame and the caret, the
// map's pin, an alert's captions) and the ink of titles and typed text.
inline constexpr Color widgetAccent{196, 83, 47, 255};
inline constexpr Color widgetInk{51, 51, 102, 255};

} // namespace eng
