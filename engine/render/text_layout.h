#pragma once
#include "engine/display/text.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct TextLine {
    std::string text; // valid UTF-8, no line breaks
    float width{0};   // canvas units
};

// A text broken into lines and measured, in canvas units (independent of the device scale).
struct TextLayout {
    std::vector<TextLine> lines;
    float fontSize{0};
    FontWeight weight{FontWeight::Regular};
    TextAlign align{TextAlign::Left};
    float lineHeight{0};   // distance between lines
    float maxLineWidth{0}; // the widest line
    float boxWidth{0};     // wrap width when wrapping, else the widest line
    float boxHeight{0};    // lines * lineHeight (0 for an empty text)

    // Horizontal offset of line `i` inside the box for the alignment.
    float lineOffset(size_t i) const;
};

// Lines are broken at "\n" and, with style.wrapWidth > 0, to fit that width, by the rule fields use too
// (breakLines, engine/text/line_breaker.h); the spaces a line breaks after are not part of its text.
TextLayout layoutText(std::string_view text, const TextStyle& style);
// The width of the widest line of a text set on one line per "\n".
float measureTextWidth(std::string_view text, float fontSize, FontWeight weight);

} // namespace eng
