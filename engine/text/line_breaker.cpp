#include "engine/text/line_breaker.h"

#include "engine/text/utf8.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace eng {
namespace {

// Characters of scripts written without spaces: a line may break before and after each one.
bool breaksAnywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

// A line never starts with closing punctuation, a small kana, the prolonged sound mark or an iteration mark:
// they belong to the character before them.
constexpr char32_t noLineStart[]{
    U'!',      U')',  U',',  U'.',  U':',  U';',  U'?',  U']',  U'}',  U'\u2019', U'\u201D', U'\u2025',
    U'\u2026', U'、', U'。', U'〃', U'々', U'〉', U'》', U'」', U'』', U'】',     U'〕',     U'〗',
    U'〙',     U'〛', U'〟', U'〻', U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ',     U'ゃ',     U'ゅ',
    U'ょ',     U'ゎ', U'ゕ', U'ゖ', U'゛', U'゜', U'ゝ', U'ゞ', U'ァ', U'ィ',     U'ゥ',     U'ェ',
    U'ォ',     U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ', U'・', U'ー',     U'ヽ',     U'ヾ',
    U'！',     U'）', U'，', U'．', U'：', U'；', U'？', U'］', U'｝', U'｡'};
// ...and never ends with an opening bracket or quote: it belongs to the character after it.
constexpr char32_t noLineEnd[]{U'(',  U'[',  U'{',  U'\u2018', U'\u201C', U'〈', U'《', U'「', U'『', U'【',
                               U'〔', U'〖', U'〘', U'〚',     U'〝',     U'（', U'［', U'｛', U'｢'};

bool isOneOf(char32_t cp, const auto& set) {
    return std::find(std::begin(set), std::end(set), cp) != std::end(set);
}

// Whether a line may break between two neighbouring characters.
bool breakBetween(char32_t before, char32_t after) {
    if (after == ' ') {
        return false; // spaces stay on the line they follow
    }
    if (before == ' ') {
        return true;
    }
    if (!breaksAnywhere(before) && !breaksAnywhere(after)) {
        return false;
    }
    return !isOneOf(after, noLineStart) && !isOneOf(before, noLineEnd);
}

// Breaks one paragraph (no "\n" inside) into lines, given its break opportunities one by one.
class ParagraphBreaker {
public:
    ParagraphBreaker(std::string_view text, size_t begin, float width, const MeasureFn& measure,
                     std::vector<LineSpan>& lines)
        : text_{text}, width_{width}, measure_{measure}, lines_{lines}, lineStart_{begin}, lastFit_{begin} {}

    // The text up to `opportunity` joins the line, or as much of it as fits; what does not starts new lines.
    void place(size_t opportunity) {
        if (fits(lineStart_, opportunity)) {
            lastFit_ = opportunity;
            return;
        }
        if (lastFit_ > lineStart_) {
            lines_.push_back({lineStart_, lastFit_});
            lineStart_ = lastFit_;
            if (fits(lineStart_, opportunity)) {
                lastFit_ = opportunity;
                return;
            }
        }
        // One run wider than a line: it breaks between its characters.
        for (size_t cut = longestFittingRun(opportunity); cut < opportunity;
             cut = longestFittingRun(opportunity)) {
            lines_.push_back({lineStart_, cut});
            lineStart_ = cut;
        }
        lastFit_ = opportunity;
    }

    void finish(size_t end) {
        place(end);
        lines_.push_back({lineStart_, end});
    }

private:
    bool fits(size_t from, size_t to) const {
        while (to > from && text_[to - 1] == ' ') {
            --to;
        }
        return to == from || measure_(text_.substr(from, to - from)) <= width_;
    }

    // The furthest character boundary up to `limit` that the line can reach, at least one character on.
    size_t longestFittingRun(size_t limit) const {
        size_t reach = utf8::nextBoundary(text_, lineStart_);
        while (reach < limit) {
            const size_t further = utf8::nextBoundary(text_, reach);
            if (!fits(lineStart_, further)) {
                break;
            }
            reach = further;
        }
        return std::min(reach, limit);
    }

    std::string_view text_;
    float width_;
    const MeasureFn& measure_;
    std::vector<LineSpan>& lines_;
    size_t lineStart_;
    size_t lastFit_; // the furthest break opportunity known to fit on the line (lineStart_: none yet)
};

void breakParagraph(std::string_view text, size_t begin, size_t end, float width, const MeasureFn& measure,
                    std::vector<LineSpan>& lines) {
    ParagraphBreaker breaker{text, begin, width, measure, lines};
    char32_t before = 0;
    for (size_t pos = begin; pos < end;) {
        const size_t at = pos;
        const char32_t cp = utf8::next(text, pos);
        if (at > begin && breakBetween(before, cp)) {
            breaker.place(at);
        }
        before = cp;
    }
    breaker.finish(end);
}

} // namespace

std::vector<LineSpan> breakLines(std::string_view text, float width, const MeasureFn& measure) {
    const bool wraps = width > 0 && std::isfinite(width);
    std::vector<LineSpan> lines;
    for (size_t begin = 0;;) {
        const size_t br = text.find('\n', begin);
        const size_t end = br == std::string_view::npos ? text.size() : br;
        if (wraps) {
            breakParagraph(text, begin, end, width, measure, lines);
        } else {
            lines.push_back({begin, end});
        }
        if (br == std::string_view::npos) {
            return lines;
        }
        begin = br + 1;
    }
}

} // namespace eng
