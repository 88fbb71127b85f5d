#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

// What the app draws is at most a phone's screen of pixels: a picture larger than this is refused before a
// byte of it is decoded, so a small file that declares a huge picture (a decompression bomb) never reaches
// memory.
inline constexpr std::uint32_t maxPictureSide{4096};
inline constexpr std::uint64_t maxPicturePixels{std::uint64_t{4096} * 4096}; // 16 megapixels, 64 MB decoded

enum class PictureFormat { Png, Jpeg };

struct PictureCheck {
    bool ok{false};
    PictureFormat format{PictureFormat::Png};
    std::uint32_t width{0};
    std::uint32_t height{0};
    std::string refusal; // why it is refused, for the console; empty when ok
};

// Reads only the header: the format by the first bytes (PNG or JPEG, whatever the file is called), then the
// dimensions the picture declares (PNG's IHDR, JPEG's frame header), checked against the bounds above.
// `bytes` is the file or its beginning.
PictureCheck checkPicture(std::string_view bytes);

// The same for a file, from its first bytes (the header of any picture we take lies well within them).
PictureCheck checkPictureFile(const std::string& path);
inline constexpr std::size_t pictureHeaderBytes{1u << 20};

} // namespace eng
