/*
 * Breaks a text into lines and measures them in canvas units. The text is cleaned, broken,
 * stripped of trailing spaces and then measured again line by line, which yields the box that
 * alignment works in. One Measurer serves both the breaking and the final widths, so the two agree
 * on how wide a string is.
 */
#include "engine/render/text_layout.h"

#include "engine/render/font_library.h"
#include "engine/text/line_breaker.h"
#include "engine/text/utf8.h"

#include <algorithm>

namespace eng {
namespace {

void trimTrailingSpaces(std::string& s) {
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
}

class Measurer {
public:
    // Fonts are measured at a whole pixel size and scaled back: if layoutPixelSize gave 40 for a
    // font size of 10, each measured pixel would count as 0.25 units. The font size must be above
    // zero, which both callers check first.
    Measurer(float fontSize, FontWeight weight)
        : weight_{weight}, px_{layoutPixelSize(fontSize)}, unitsPerPx_{fontSize / static_cast<float>(px_)} {}
    float operator()(std::string_view s) const {
        return static_cast<float>(FontLibrary::instance().widthPx(s, weight_, px_)) * unitsPerPx_;
    }
    float lineHeight() const {
        return static_cast<float>(FontLibrary::instance().metrics(weight_, px_).lineSkip) * unitsPerPx_;
    }

private:
    FontWeight weight_;
    // Must stay declared before unitsPerPx_, whose initializer divides by it.
    int px_;
    float unitsPerPx_;
};

// The lines of a text as drawn: broken by the one rule fields use too, without the spaces they break after.
std::vector<std::string> shownLines(std::string_view text, float wrapWidth, const Measurer& measure) {
    const std::string clean = utf8::clean(text, utf8::LineBreaks::Keep);
    std::vector<std::string> lines;
    // The spans are offsets into the cleaned string, not into the caller's text, whose length may
    // differ.
    for (const LineSpan& span : breakLines(clean, wrapWidth, measure)) {
        std::string line = clean.substr(span.begin, span.end - span.begin);
        trimTrailingSpaces(line);
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

float TextLayout::lineOffset(size_t i) const {
    if (i >= lines.size()) {
        return 0;
    }
    // In a box 100 wide, a line of 60 leaves 40: centred it starts at 20, right-aligned at 40. A
    // line wider than the box gives a negative offset when centred or right-aligned.
    const float spare = boxWidth - lines[i].width;
    switch (align) {
    case TextAlign::Center:
        return spare / 2;
    case TextAlign::Right:
        return spare;
    case TextAlign::Left:
        break;
    }
    return 0;
}

TextLayout layoutText(std::string_view text, const TextStyle& style) {
    TextLayout layout;
    layout.fontSize = std::max(style.fontSize, 0.0f);
    layout.weight = style.weight;
    layout.align = style.align;
    if (text.empty() || layout.fontSize <= 0) {
        return layout;
    }
    const Measurer measure(layout.fontSize, style.weight);
    layout.lineHeight = measure.lineHeight();
    for (std::string& line : shownLines(text, style.wrapWidth, measure)) {
        // Measured after trimming, so the spaces at a break do not push centred or right-aligned
        // lines off their place.
        const float w = measure(line);
        layout.maxLineWidth = std::max(layout.maxLineWidth, w);
        layout.lines.push_back({std::move(line), w});
    }
    layout.boxWidth = style.wrapWidth > 0 ? style.wrapWidth : layout.maxLineWidth;
    layout.boxHeight = layout.lineHeight * static_cast<float>(layout.lines.size());
    return layout;
}

float measureTextWidth(std::string_view text, float fontSize, FontWeight weight) {
    if (text.empty() || fontSize <= 0) {
        return 0;
    }
    const Measurer measure(fontSize, weight);
    float widest = 0;
    for (const std::string& line : shownLines(text, 0, measure)) {
        widest = std::max(widest, measure(line));
    }
    return widest;
}

} // namespace eng
