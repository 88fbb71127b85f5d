/*
 * Reads the size of an image from its raw content: for a PNG from fixed byte positions in the
 * header, for an SVG by searching the text of its root start tag. svgSize cuts out that tag, has
 * attribute fetch each raw value and userUnits turn it into a number, and gives up with an empty
 * result as soon as one step fails. hiResName is plain text work and touches no file.
 */
#include "tests/unit/images/image_files.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>

namespace imagecheck {
namespace {

// Each byte is widened before its shift, because a first byte of 0x80 or more, shifted by 24 as a
// plain int, would run into the sign bit. The bytes 00 00 01 2C give 0x12C, or 300.
std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The value of attribute `name` inside one start tag, or nothing.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    std::size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        // The name must follow white space. In stroke-width="2" width="40" the first hit for width
        // follows a '-' and is passed over, so the result is 40.
        const bool startsWord = pos > 0 && (tag[pos - 1] == ' ' || tag[pos - 1] == '\n' ||
                                            tag[pos - 1] == '\t' || tag[pos - 1] == '\r');
        std::size_t eq = pos + name.size();
        if (startsWord && eq + 1 < tag.size() && tag[eq] == '=' &&
            (tag[eq + 1] == '"' || tag[eq + 1] == '\'')) {
            const char quote = tag[eq + 1];
            const std::size_t end = tag.find(quote, eq + 2);
            if (end == std::string_view::npos) {
                return std::nullopt;
            }
            return tag.substr(eq + 2, end - eq - 2);
        }
        pos = eq;
    }
    return std::nullopt;
}

// from_chars stops at the first character that can't belong to the number, and the rest must be
// empty or "px": "24px" gives 24, while "50%", "10mm", "0" and "-3" give nothing.
std::optional<double> userUnits(std::string_view value) {
    double number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec != std::errc{} || number <= 0) {
        return std::nullopt;
    }
    const std::string_view unit(end, static_cast<std::size_t>(value.data() + value.size() - end));
    if (!unit.empty() && unit != "px") {
        return std::nullopt;
    }
    return number;
}

} // namespace

std::optional<PixelSize> pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The 24 bytes end with the height: 8 of signature, 4 of chunk length, 4 of chunk type, 4 of
    // width and 4 of height. A missing or shorter file fails the read.
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) {
        return std::nullopt;
    }
    constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const bool isPng = std::equal(signature.begin(), signature.end(), head.begin()) && head[12] == 'I' &&
                       head[13] == 'H' && head[14] == 'D' && head[15] == 'R';
    if (!isPng) {
        return std::nullopt;
    }
    return PixelSize{static_cast<int>(bigEndian32(&head[16])), static_cast<int>(bigEndian32(&head[20]))};
}

std::optional<SvgSize> svgSize(std::string_view svgText) {
    std::size_t open = svgText.find("<svg");
    // White space must follow "<svg", so an element whose longer name merely starts that way is
    // passed over.
    while (open != std::string_view::npos && open + 4 < svgText.size() && svgText[open + 4] != ' ' &&
           svgText[open + 4] != '\n' && svgText[open + 4] != '\t' && svgText[open + 4] != '\r') {
        open = svgText.find("<svg", open + 4);
    }
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t close = svgText.find('>', open);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view tag = svgText.substr(open, close - open);
    const auto width = attribute(tag, "width");
    const auto height = attribute(tag, "height");
    if (!width || !height) {
        return std::nullopt;
    }
    const auto w = userUnits(*width);
    const auto h = userUnits(*height);
    if (!w || !h) {
        return std::nullopt;
    }
    return SvgSize{*w, *h};
}

std::string hiResName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return std::string(name) + "@2";
    }
    return std::string(name.substr(0, dot)) + "@2" + std::string(name.substr(dot));
}

} // namespace imagecheck
