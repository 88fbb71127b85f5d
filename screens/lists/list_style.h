#pragma once
#include "engine/display/geometry.h"
#include "engine/display/text.h"

namespace app::lists {

// A font size of the style metrics by name ("defaultFontSize30").
float cssFont(const char* name);
// Text in the lists' style: a metric's size, bold or regular, in the colour given.
eng::TextStyle listTextStyle(const char* cssName, eng::Color colour, bool bold);
// A text wider than maxWidth is squeezed to it horizontally rather than cut.
void fitToWidth(eng::Text& text, float maxWidth);

} // namespace app::lists
