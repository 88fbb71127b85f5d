#pragma once

namespace eng {

enum class Easing { Linear, InCubic, OutCubic, InOutCubic, InCirc, OutExpo };

// t in [0, 1] -> eased progress (0 at 0, 1 at 1).
float ease(Easing e, float t);

} // namespace eng
