/*
 * Steps through, cleans and cuts UTF-8 held as bytes. validSequenceLength is the one judge of what
 * counts as a character: stepping forward, stepping back and cleaning all ask it, and a byte it
 * rejects is treated as a unit of its own. That keeps every loop advancing on malformed input.
 * truncateUtf8 looks only at continuation bits, so it expects text that is already well-formed.
 */
#include "engine/widgets/utf8_edit.h"

#include <cstdint>

namespace eng {

namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed sequence at text[pos] (1 to 4), or 0 when it is not one.
size_t validSequenceLength(std::string_view text, size_t pos) {
    // Reads text[pos] unchecked, so callers must pass pos < text.size().
    const auto c0 = static_cast<unsigned char>(text[pos]);
    if (c0 < 0x80) {
        return 1;
    }
    size_t len = 0;
    uint32_t cp = 0;
    if ((c0 & 0xE0) == 0xC0) {
        len = 2;
        cp = c0 & 0x1F;
    } else if ((c0 & 0xF0) == 0xE0) {
        len = 3;
        cp = c0 & 0x0F;
    } else if ((c0 & 0xF8) == 0xF0) {
        len = 4;
        cp = c0 & 0x07;
    } else {
        return 0;
    }
    if (pos + len > text.size()) {
        return 0;
    }
    for (size_t i = 1; i < len; ++i) {
        const auto c = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(c)) {
            return 0;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Smallest code point that needs each length, indexed by length. C0 80 decodes to 0, below
    // 0x80 for two bytes, so it is rejected as overlong.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = cp < kSmallest[len];
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    if (overlong || surrogate || cp > 0x10FFFF) {
        return 0;
    }
    return len;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

} // namespace

size_t prevCharStart(std::string_view text, size_t pos) {
    if (pos > text.size()) {
        pos = text.size();
    }
    if (pos == 0) {
        return 0;
    }
    size_t p = pos - 1;
    // At most three continuation bytes belong to one character.
    size_t steps = 0;
    while (p > 0 && steps < 3 && isContinuation(static_cast<unsigned char>(text[p]))) {
        --p;
        ++steps;
    }
    // The sequence must end exactly at pos. For 'a' followed by a stray 80 and pos 2, the walk
    // back reaches 'a', whose length 1 is not 2, so only the stray byte is stepped over.
    if (validSequenceLength(text, p) == pos - p) {
        return p;
    }
    return pos - 1; // a stray byte counts as one character
}

size_t nextCharEnd(std::string_view text, size_t pos) {
    if (pos >= text.size()) {
        return text.size();
    }
    const size_t len = validSequenceLength(text, pos);
    return pos + (len == 0 ? 1 : len);
}

void popUtf8Char(std::string& text) {
    // On an empty text this erases from 0, which does nothing.
    text.erase(prevCharStart(text, text.size()));
}

size_t countChars(std::string_view text) {
    size_t n = 0;
    for (size_t p = 0; p < text.size(); p = nextCharEnd(text, p)) {
        ++n;
    }
    return n;
}

std::string cleanFieldText(std::string_view text, bool multiLine) {
    std::string out;
    out.reserve(text.size());
    size_t p = 0;
    while (p < text.size()) {
        const size_t len = validSequenceLength(text, p);
        if (len == 0) {
            // One marker per rejected byte, and each takes three bytes, so the result can be
            // longer than the input; a byte limit has to be applied after cleaning.
            out += kReplacement;
            ++p;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[p]);
        if (len == 1 && (c < 0x20 || c == 0x7F)) {
            // Only the CR is skipped here; the LF is handled on the next pass and yields the
            // single break or space.
            if (c == '\r' && p + 1 < text.size() && text[p + 1] == '\n') {
                ++p; // CR LF is one line break
                continue;
            }
            if (c == '\n' || c == '\r') {
                out += multiLine ? '\n' : ' ';
            } else if (c == '\t') {
                out += ' ';
            }
            ++p;
            continue;
        }
        out.append(text.substr(p, len));
        p += len;
    }
    return out;
}

void truncateUtf8(std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return;
    }
    size_t cut = maxBytes;
    // text[cut] is the first byte to be dropped; while it is a continuation byte, the cut would
    // split a character. Cutting 61 E2 82 AC to 3 bytes moves back to 1 and leaves "a".
    while (cut > 0 && isContinuation(static_cast<unsigned char>(text[cut]))) {
        --cut;
    }
    text.erase(cut);
}

} // namespace eng
