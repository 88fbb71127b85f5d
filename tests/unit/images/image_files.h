#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace imagecheck {

struct PixelSize {
    int width{0};
    int height{0};
    bool operator==(const PixelSize&) const = default;
};

// Width and height from a PNG file's header; nothing when the file is missing or is not a PNG.
std::optional<PixelSize> pngSize(const std::filesystem::path& file);

// Width and height of an SVG document's root element, in user units (plain numbers or "px"); nothing when
// the root or either attribute is missing or uses another unit.
struct SvgSize {
    double width{0};
    double height{0};
};
std::optional<SvgSize> svgSize(std::string_view svgText);

// "name.png" -> "name@2.png".
std::string hiResName(std::string_view name);

} // namespace imagecheck
