#pragma once
#include "app/app_context.h"

#include <string_view>

namespace app {

// The style metrics as built in, before any override document.
Css builtInCss();

// Font step: every defaultFontSizeNN becomes its built-in value plus step x its factor (2, 3, 4 or 5). It
// starts from the built-in values each time, so repeating a step does not add up.
void cssChange(Css& css, double step);
void cssChange(double step);

// Applies a named preset of form-control metrics; returns false (and changes nothing) for an unknown name.
bool cssDefaultSets(Css& css, std::string_view preset);
bool cssDefaultSets(std::string_view preset);

} // namespace app
