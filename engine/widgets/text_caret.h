#pragma once
#include "engine/text/line_breaker.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace eng {

// Where a field's caret sits on its broken lines (engine/text/line_breaker.h).

// The line that shows the caret at byte `caret`: the last line that begins at or before it.
size_t lineOfCaret(const std::vector<LineSpan>& lines, size_t caret);

// The character boundary in [begin, end) of `text` whose left edge lies nearest to x (x measured from begin).
size_t boundaryNearest(std::string_view text, size_t begin, size_t end, float x, const MeasureFn& measure);

} // namespace eng
