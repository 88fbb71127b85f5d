#pragma once
#include "engine/display/geometry.h"
#include "engine/display/text.h"

// Text in the app's style: sizes come from the style metrics (css), so a device's overrides reach every
// screen; long texts in narrow places shrink rather than get cut.
namespace app {

// The font size of a style metric by name ("defaultFontSize30").
float cssFontSize(const char* cssName);

// A style metric's size in the weight and colour given.
eng::TextStyle cssTextStyle(const char* cssName, eng::Color colour, eng::FontWeight weight);
eng::TextStyle boldStyle(const char* cssName, eng::Color colour);
eng::TextStyle regularStyle(const char* cssName, eng::Color colour);

// Squeezes a text horizontally to at most maxWidth, so long labels in other languages stay whole. A text that
// fits gets its natural width back, so a text whose content changes can be squeezed again.
void squeezeToWidth(eng::Text& text, float maxWidth);

// Shrinks a (wrapped) text evenly to at most maxHeight; a text that fits gets its natural size back.
void fitToHeight(eng::Text& text, float maxHeight);

} // namespace app
