/*
 * Maps linear progress onto a curve; t is clamped first, so values outside the range give the
 * curve's ends and the square root in InCirc gets no negative number.
 */
#include "engine/time/easing.h"

#include <algorithm>
#include <cmath>

namespace eng {

float ease(Easing e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
    case Easing::Linear:
        return t;
    case Easing::InCubic:
        return t * t * t;
    case Easing::OutCubic: {
        const float u = 1 - t;
        return 1 - u * u * u;
    }
    case Easing::InOutCubic: {
        if (t < 0.5f) {
            return 4 * t * t * t;
        }
        const float u = -2 * t + 2;
        return 1 - u * u * u / 2;
    }
    case Easing::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Easing::OutExpo:
        // The formula only reaches about 0.999 at t = 1, so the end is set exactly.
        return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    }
    return t;
}

} // namespace eng
