#pragma once
#include "engine/input/stage.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {

// What automation sees of the stage: visible objects matched the way scripts name them.
// A text matches a visible text (or text input, by its shown text) that contains it; an image matches by its
// file name, with or without the extension. When several match, the topmost one is taken.
std::optional<Stage::VisibleObject> findVisibleText(const Stage& stage, const std::string& text);
std::optional<Stage::VisibleObject> findVisibleImage(const Stage& stage, const std::string& name);
bool imageNameMatches(const std::string& fileName, const std::string& name);

// The `dump` lines: KIND "TEXT-OR-FILE" X Y W H, bottom to top, in canvas units (whole numbers or one
// decimal).
std::vector<std::string> dumpLines(const Stage& stage);
std::string formatDumpNumber(float v);
Vec2 centreOf(const Rect& r);

} // namespace eng
