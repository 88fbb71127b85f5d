/*
 * Maps between caret offsets, broken lines and x positions, all in bytes of UTF-8 text.
 */
#include "engine/widgets/text_caret.h"

#include "engine/text/utf8.h"

#include <cmath>

namespace eng {

size_t lineOfCaret(const std::vector<LineSpan>& lines, size_t caret) {
    size_t found = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].begin <= caret) {
            found = i;
        }
    }
    return found;
}

// Ties keep the earlier boundary; the result can be `end` itself.
size_t boundaryNearest(std::string_view text, size_t begin, size_t end, float x, const MeasureFn& measure) {
    size_t best = begin;
    float bestDistance = std::abs(x);
    for (size_t p = begin; p < end;) {
        p = utf8::nextBoundary(text, p);
        const float d = std::abs(measure(text.substr(begin, p - begin)) - x);
        if (d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace eng
