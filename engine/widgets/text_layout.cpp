/*
 * Turns a text into line spans and maps between caret offsets, lines and x positions. wrapLines
 * splits at each '\n' and hands every paragraph to wrapParagraph, which appends its spans in text
 * order; lineOfCaret relies on that order. Widths come only from the caller's measure function,
 * and all offsets are bytes into the whole text.
 */
#include "engine/widgets/text_layout.h"

#include "engine/widgets/utf8_edit.h"

#include <cmath>

namespace eng {

namespace {

void wrapParagraph(std::string_view text, size_t begin, size_t end, float width, const MeasureFn& measure,
                   std::vector<LineSpan>& lines) {
    size_t lineStart = begin;
    size_t lastBreak = 0; // 0: no break opportunity on this line yet (a break is never at the line's start)
    size_t p = begin;
    while (p < end) {
        const size_t next = nextCharEnd(text, p);
        // A space is accepted without measuring, so it can hang over the edge; it still counts
        // once a later character is measured.
        if (text[p] == ' ') {
            lastBreak = next;
            p = next;
            continue;
        }
        const bool firstChar = p == lineStart;
        if (!firstChar && measure(text.substr(lineStart, next - lineStart)) > width) {
            // With one unit per character and width 4, "ab cd" overflows at 'd' and breaks at 3,
            // giving {0,3} and {3,5}. Scanning resumes at the break, so 'c' is measured again on
            // the new line.
            const size_t breakAt = (lastBreak > lineStart) ? lastBreak : p;
            lines.push_back({lineStart, breakAt});
            lineStart = breakAt;
            lastBreak = 0;
            p = breakAt;
            continue;
        }
        p = next;
    }
    // Also runs for an empty paragraph, so a text ending in '\n' gets a final empty line for the
    // caret.
    lines.push_back({lineStart, end});
}

} // namespace

std::vector<LineSpan> wrapLines(std::string_view text, float width, const MeasureFn& measure) {
    std::vector<LineSpan> lines;
    size_t begin = 0;
    while (true) {
        const size_t br = text.find('\n', begin);
        const size_t end = (br == std::string_view::npos) ? text.size() : br;
        wrapParagraph(text, begin, end, width, measure, lines);
        if (br == std::string_view::npos) {
            break;
        }
        begin = br + 1;
    }
    return lines;
}

size_t lineOfCaret(const std::vector<LineSpan>& lines, size_t caret) {
    size_t found = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // At a soft wrap the caret equals one line's end and the next one's begin; the later line
        // wins.
        if (lines[i].begin <= caret) {
            found = i;
        }
    }
    return found;
}

size_t boundaryNearest(std::string_view text, size_t begin, size_t end, float x, const MeasureFn& measure) {
    size_t best = begin;
    float bestDistance = std::abs(x);
    for (size_t p = begin; p < end;) {
        p = nextCharEnd(text, p);
        const float d = std::abs(measure(text.substr(begin, p - begin)) - x);
        // Strictly less, so a tie keeps the earlier boundary; `end` itself is a candidate too.
        if (d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace eng
