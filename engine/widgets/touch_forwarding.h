#pragma once
#include "engine/display/display_object.h"

#include <memory>

namespace eng {

// Sends the touches that reach `target` to one of `widget`'s member functions (a private one too). The
// widget is held only while a touch is handled, so its own handler never keeps it alive, and it stays alive
// for the whole call: a release may well remove the widget's screen.
template <class Widget>
void forwardTouches(DisplayObject& target, const std::shared_ptr<Widget>& widget,
                    bool (Widget::*handle)(const TouchEvent&)) {
    std::weak_ptr<Widget> weak = widget;
    target.setTouchHandler([weak, handle](const TouchEvent& e) {
        const std::shared_ptr<Widget> self = weak.lock();
        return self ? (self.get()->*handle)(e) : false;
    });
}

} // namespace eng
