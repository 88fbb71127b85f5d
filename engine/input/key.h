#pragma once
#include <functional>

namespace eng {

enum class Key { Return, Backspace, Delete, Left, Right, Home, End, Escape, Tab };

// One key pressed (desktop keyboards; a phone's on-screen keyboard sends Return and Backspace).
struct KeyPress {
    Key key{Key::Return};
    bool shift{false};
};

// A key offered to a display object (Stage::dispatchKey): returning true consumes it.
using KeyHandler = std::function<bool(const KeyPress&)>;

} // namespace eng
