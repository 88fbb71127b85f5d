#pragma once
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace eng {

// One line of a broken text: the bytes [begin, end). The spaces a line breaks after stay on it (they hang
// over the edge: breaking never measures them); a line break ("\n") belongs to no line.
struct LineSpan {
    size_t begin{0};
    size_t end{0};
};

// The width of a piece of one line, in the caller's units.
using MeasureFn = std::function<float(std::string_view)>;

// The one rule by which shown and edited texts wrap. Lines break at every "\n"; with a width > 0 also where
// the next piece would not fit: after a run of spaces, and before or after a character of a script written
// without spaces (Japanese, Chinese), except before closing punctuation and small kana or after an opening
// bracket. A word too wide for a line alone breaks between its characters. Every line holds at least one
// character, so any width ends. An empty text, and each empty paragraph, is one empty line.
std::vector<LineSpan> breakLines(std::string_view text, float width, const MeasureFn& measure);

} // namespace eng
