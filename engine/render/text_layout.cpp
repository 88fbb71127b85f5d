#include "engine/render/text_layout.h"

#include "engine/render/font_library.h"
#include "engine/render/utf8.h"

#include <algorithm>

namespace eng {
namespace {

// Characters of scripts written without spaces: a line may break before and after each one.
bool breaksAnywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

// Tabs become spaces; other control characters are dropped (they have no glyph worth drawing).
std::string cleanLine(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (size_t pos = 0; pos < line.size();) {
        const char32_t cp = utf8::next(line, pos);
        if (cp == '\t') {
            out += ' ';
        } else if (cp >= 0x20 && cp != 0x7F) {
            utf8::append(out, cp);
        }
    }
    return out;
}

std::vector<std::string> paragraphs(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        out.push_back(cleanLine(text.substr(start, nl == std::string_view::npos ? nl : nl - start)));
        if (nl == std::string_view::npos) {
            return out;
        }
        start = nl + 1;
    }
}

void trimTrailingSpaces(std::string& s) {
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
}

// Pieces a line may break between: a word with the spaces after it, or one character of a script without
// spaces (with any spaces after it).
std::vector<std::string> breakPieces(const std::string& para) {
    std::vector<std::string> pieces;
    std::string cur;
    bool curEndsInSpace = false;
    for (size_t pos = 0; pos < para.size();) {
        const size_t start = pos;
        const char32_t cp = utf8::next(para, pos);
        const std::string_view ch(para.data() + start, pos - start);
        if (cp == ' ') {
            cur.append(ch);
            curEndsInSpace = true;
            continue;
        }
        if (curEndsInSpace || breaksAnywhere(cp)) {
            if (!cur.empty()) {
                pieces.push_back(std::move(cur));
            }
            cur.clear();
        }
        curEndsInSpace = false;
        cur.append(ch);
        if (breaksAnywhere(cp)) {
            // The next character starts a new piece unless it is a space, which stays with this one.
            pieces.push_back(std::move(cur));
            cur.clear();
        }
    }
    if (!cur.empty()) {
        pieces.push_back(std::move(cur));
    }
    // Merge spaces that follow a character piece into it.
    std::vector<std::string> merged;
    for (std::string& p : pieces) {
        if (!merged.empty() && p.find_first_not_of(' ') == std::string::npos) {
            merged.back() += p;
        } else {
            merged.push_back(std::move(p));
        }
    }
    return merged;
}

class Measurer {
public:
    Measurer(float fontSize, FontWeight weight)
        : weight_{weight}, px_{layoutPixelSize(fontSize)}, unitsPerPx_{fontSize / static_cast<float>(px_)} {}
    float operator()(std::string_view s) const {
        std::string trimmed(s);
        trimTrailingSpaces(trimmed);
        return static_cast<float>(FontLibrary::instance().widthPx(trimmed, weight_, px_)) * unitsPerPx_;
    }
    float lineHeight() const {
        return static_cast<float>(FontLibrary::instance().metrics(weight_, px_).lineSkip) * unitsPerPx_;
    }

private:
    FontWeight weight_;
    int px_;
    float unitsPerPx_;
};

// Splits a piece too wide for any line between its characters.
void breakLongPiece(const std::string& piece, float width, const Measurer& measure,
                    std::vector<std::string>& out, std::string& line) {
    for (size_t pos = 0; pos < piece.size();) {
        const size_t start = pos;
        utf8::next(piece, pos);
        std::string candidate = line + piece.substr(start, pos - start);
        if (!line.empty() && measure(candidate) > width) {
            out.push_back(line);
            line = piece.substr(start, pos - start);
        } else {
            line = std::move(candidate);
        }
    }
}

std::vector<std::string> wrapParagraph(const std::string& para, float width, const Measurer& measure) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& piece : breakPieces(para)) {
        std::string candidate = line + piece;
        if (measure(candidate) <= width) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty()) {
            trimTrailingSpaces(line);
            lines.push_back(std::move(line));
            line.clear();
        }
        if (measure(piece) <= width) {
            line = piece;
        } else {
            breakLongPiece(piece, width, measure, lines, line);
        }
    }
    trimTrailingSpaces(line);
    lines.push_back(std::move(line));
    return lines;
}

} // namespace

float TextLayout::lineOffset(size_t i) const {
    if (i >= lines.size()) {
        return 0;
    }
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
    for (const std::string& para : paragraphs(text)) {
        std::vector<std::string> lines = style.wrapWidth > 0 ? wrapParagraph(para, style.wrapWidth, measure)
                                                             : std::vector<std::string>{para};
        for (std::string& l : lines) {
            const float w = measure(l);
            layout.maxLineWidth = std::max(layout.maxLineWidth, w);
            layout.lines.push_back({std::move(l), w});
        }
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
    for (const std::string& para : paragraphs(text)) {
        widest = std::max(widest, measure(para));
    }
    return widest;
}

} // namespace eng
