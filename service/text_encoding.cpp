/*
 * Checks UTF-8 text, converts it to the charset chosen for a language, and escapes it for XML.
 * Validation and conversion both walk the text through decodeOne, one character at a time. Escape
 * before converting: the conversion may add references such as &#8364;, whose ampersand escapeXml
 * would escape again.
 */
#include "service/text_encoding.h"

#include <cstdint>
#include <optional>

namespace svc {
namespace {

// length is the number of bytes used, by which callers advance.
struct Decoded {
    char32_t codePoint{0};
    std::size_t length{0};
};

// Needs at to be inside the text. The lead byte gives the length, and each further byte adds six
// bits: C3 A9 gives 3 * 64 + 0x29 = 0xE9.
std::optional<Decoded> decodeOne(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead{byte(at)};
    std::size_t length{0};
    char32_t value{0};
    char32_t minimum{0};
    if (lead < 0x80) {
        return Decoded{lead, 1};
    } else if ((lead & 0xe0) == 0xc0) {
        length = 2;
        value = lead & 0x1f;
        minimum = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        value = lead & 0x0f;
        minimum = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // Rejects a character cut off at the end before the loop reads past the text.
    if (at + length > text.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next{byte(at + i)};
        if ((next & 0xc0) != 0x80) {
            return std::nullopt;
        }
        value = (value << 6) | (next & 0x3f);
    }
    // Refuses overlong forms, such as C0 80 for zero, as well as surrogates and values above the
    // Unicode range.
    if (value < minimum || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) {
        return std::nullopt;
    }
    return Decoded{value, length};
}

} // namespace

Charset charsetForLang(int langId) {
    return (langId == 6 || langId == 8) ? Charset::Utf8 : Charset::Latin1;
}

std::string_view charsetName(Charset charset) {
    return charset == Charset::Utf8 ? "UTF-8" : "ISO-8859-1";
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto decoded = decodeOne(text, at);
        if (!decoded) {
            return false;
        }
        at += decoded->length;
    }
    return true;
}

std::string utf8ToLatin1WithReferences(std::string_view utf8) {
    std::string out{};
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const auto decoded = decodeOne(utf8, at);
        if (!decoded) {
            // Invalid input never reaches here from our own data; skip the byte rather than guess.
            ++at;
            continue;
        }
        // Latin-1 equals the first 256 code points, so these fit in one byte; the euro sign,
        // U+20AC, becomes &#8364;.
        if (decoded->codePoint < 0x100) {
            out += static_cast<char>(decoded->codePoint);
        } else {
            out += "&#" + std::to_string(static_cast<std::uint32_t>(decoded->codePoint)) + ";";
        }
        at += decoded->length;
    }
    return out;
}

std::string encodeForCharset(std::string_view utf8, Charset charset) {
    return charset == Charset::Utf8 ? std::string{utf8} : utf8ToLatin1WithReferences(utf8);
}

// Single quotes pass unchanged, so attribute values need double quotes around them.
std::string escapeXml(std::string_view text) {
    std::string out{};
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Drops control characters XML 1.0 does not allow. Without the unsigned cast, UTF-8
            // bytes from 0x80 up could be negative and be lost too.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') {
                out += c;
            }
            break;
        }
    }
    return out;
}

} // namespace svc
