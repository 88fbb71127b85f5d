#pragma once
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace eng {

// One shown line of a text: the bytes [begin, end). A hard line break belongs to no line.
struct LineSpan {
    size_t begin{0};
    size_t end{0};
};

using MeasureFn = std::function<float(std::string_view)>;

// Breaks a text into lines no wider than `width`: at line breaks, after spaces where it can (a space may hang
// over the edge), and inside a word only when the word alone is too wide. Every line holds at least one
// character, so any width terminates. An empty text is one empty line.
std::vector<LineSpan> wrapLines(std::string_view text, float width, const MeasureFn& measure);

// The line that shows the caret at byte `caret`: the last line that begins at or before it.
size_t lineOfCaret(const std::vector<LineSpan>& lines, size_t caret);

// The character boundary in [begin, end) of `text` whose left edge lies nearest to x (x measured from begin).
size_t boundaryNearest(std::string_view text, size_t begin, size_t end, float x, const MeasureFn& measure);

} // namespace eng
