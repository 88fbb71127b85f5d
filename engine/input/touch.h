#pragma once
#include "engine/display/geometry.h"
#include "engine/input/key.h"

#include <functional>

namespace eng {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
    TouchPhase phase{TouchPhase::Began};
    Vec2 pos;   // canvas units
    Vec2 start; // where this touch began, canvas units
    int id{0};  // one id per finger (the mouse is finger 0)
};

using TouchHandler = std::function<bool(const TouchEvent&)>;
using TapHandler = std::function<bool(Vec2 canvasPoint)>;
// Mouse wheel over an object: dy in canvas units by which the content under the pointer should move (positive
// when the wheel turns away from the user, i.e. towards the top of a list, so the content moves down).
// Returning true consumes the wheel event.
using WheelHandler = std::function<bool(Vec2 canvasPoint, float dy)>;

} // namespace eng
