/*
 * Decodes, encodes, steps through and cuts UTF-8 byte strings. sequenceLength holds the validity
 * rules, and next, nextBoundary and previousBoundary all ask it, so decoding and stepping agree on
 * where a character ends. Where it answers 0 inside the text they move by a single byte, which
 * keeps the loops built on them advancing through malformed input.
 */
#include "engine/text/utf8.h"

namespace eng::utf8 {
namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

bool isControl(char32_t cp) {
    return cp < 0x20 || cp == 0x7F;
}

} // namespace

size_t sequenceLength(std::string_view text, size_t pos) {
    if (pos >= text.size()) {
        return 0;
    }
    const auto c0 = static_cast<unsigned char>(text[pos]);
    if (c0 < 0x80) {
        return 1;
    }
    size_t len = 0;
    char32_t cp = 0;
    if ((c0 & 0xE0) == 0xC0) {
        len = 2, cp = c0 & 0x1F;
    } else if ((c0 & 0xF0) == 0xE0) {
        len = 3, cp = c0 & 0x0F;
    } else if ((c0 & 0xF8) == 0xF0) {
        len = 4, cp = c0 & 0x07;
    } else {
        return 0;
    }
    // pos is below text.size() here, so the subtraction cannot wrap around.
    if (len > text.size() - pos) {
        return 0;
    }
    for (size_t i = 1; i < len; ++i) {
        const auto c = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(c)) {
            return 0;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Indexed by len, the least code point that needs that many bytes. C0 80 decodes to 0, below
    // 0x80, so it is refused as overlong.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = cp < smallest[len];
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    return overlong || surrogate || cp > 0x10FFFF ? 0 : len;
}

char32_t next(std::string_view text, size_t& pos) {
    const size_t len = sequenceLength(text, pos);
    if (len == 0) {
        // This also happens at the end of the text, where pos would step past it, so callers loop
        // only while pos < text.size().
        ++pos;
        return replacementCharacter;
    }
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    static constexpr unsigned char leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t cp = byte(0) & leadBits[len];
    for (size_t i = 1; i < len; ++i) {
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    pos += len;
    return cp;
}

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string sanitize(std::string_view text) {
    std::string out;
    // A lower bound: each malformed byte grows to the three bytes of U+FFFD.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        append(out, next(text, pos));
    }
    return out;
}

size_t nextBoundary(std::string_view text, size_t pos) {
    if (pos >= text.size()) {
        return text.size();
    }
    const size_t len = sequenceLength(text, pos);
    return pos + (len == 0 ? 1 : len);
}

size_t previousBoundary(std::string_view text, size_t pos) {
    if (pos > text.size()) {
        pos = text.size();
    }
    if (pos == 0) {
        return 0;
    }
    size_t p = pos - 1;
    // At most three continuation bytes belong to one character.
    for (size_t steps = 0; p > 0 && steps < 3 && isContinuation(static_cast<unsigned char>(text[p]));
         ++steps) {
        --p;
    }
    // The lead byte found must account for exactly the bytes stepped over. For C3 A9 and pos 2, p
    // is 0 and the length 2 matches; for "a" followed by a stray A9 the length is 1, not 2, so
    // only the stray byte is stepped over.
    return sequenceLength(text, p) == pos - p ? p : pos - 1;
}

size_t countCharacters(std::string_view text) {
    size_t n = 0;
    for (size_t p = 0; p < text.size(); p = nextBoundary(text, p)) {
        ++n;
    }
    return n;
}

void popBack(std::string& text) {
    // On an empty text the boundary is 0 and the erase removes nothing.
    text.erase(previousBoundary(text, text.size()));
}

void truncate(std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return;
    }
    // Back to a byte that starts a character (in a malformed text, stray continuation bytes go too).
    size_t cut = maxBytes;
    // text[cut] is the first byte to be dropped, and the early return keeps that index inside the
    // text. Cutting "a" C3 A9 to 2 bytes finds A9 there, moves back to C3 and leaves "a".
    while (cut > 0 && isContinuation(static_cast<unsigned char>(text[cut]))) {
        --cut;
    }
    text.erase(cut);
}

std::string clean(std::string_view text, LineBreaks breaks) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const char32_t cp = next(text, pos);
        if (!isControl(cp)) {
            append(out, cp);
        } else if (cp == '\r' || cp == '\n') {
            // next has already moved pos past the CR, so text[pos] is the byte after it.
            if (cp == '\r' && pos < text.size() && text[pos] == '\n') {
                ++pos; // CR LF is one line break
            }
            out += breaks == LineBreaks::Keep ? '\n' : ' ';
        } else if (cp == '\t') {
            out += ' ';
        }
    }
    return out;
}

} // namespace eng::utf8
