/*
 * Decodes and encodes UTF-8 one code point at a time. Sanitizing is a round trip through both:
 * whatever the decoder rejects comes back as the replacement character and is encoded like any
 * other.
 */
#include "engine/render/utf8.h"

namespace eng::utf8 {
namespace {

constexpr char32_t replacement = 0xFFFD;

bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

} // namespace

// Needs pos below text.size(), since the first byte is read unchecked. For C3 A9 the lead byte
// leaves 3, and (3 << 6) | 0x29 gives U+00E9.
char32_t next(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(pos);
    size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (c < 0x80) {
        ++pos;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, cp = c & 0x07, min = 0x10000;
    } else {
        ++pos;
        return replacement;
    }
    if (pos + len > text.size()) {
        ++pos;
        return replacement;
    }
    for (size_t i = 1; i < len; ++i) {
        if (!continuation(byte(pos + i))) {
            // Skips only the lead byte, because the one that broke the sequence may start a valid
            // character: E2 41 42 yields U+FFFD, then A and B.
            ++pos;
            return replacement;
        }
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    // Rejects overlong forms by the minimum for their length (C0 80 decodes to 0, below 0x80), as
    // well as surrogates and values past the Unicode range.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return replacement;
    }
    pos += len;
    return cp;
}

// Does not check cp; the caller must pass a valid code point.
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
    // Only a first estimate: a single bad byte grows to the three bytes of U+FFFD.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        append(out, next(text, pos));
    }
    return out;
}

} // namespace eng::utf8
