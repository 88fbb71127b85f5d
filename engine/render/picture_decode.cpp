/*
 * Reads a picture file into memory, checks its header and decodes it with SDL_image from those
 * same bytes. decodePictureFile() goes through readPictureFile(), which refuses a missing or
 * oversized file before reading it and passes on the reason checkPicture() gives. textureLayout()
 * is a separate step, applied by the caller to the decoded surface.
 */
#include "engine/render/picture_decode.h"

#include "engine/render/picture_check.h"

#include <SDL_image.h>

#include <filesystem>
#include <fstream>

namespace eng {
namespace {

// No picture we draw comes near this; a larger file is refused unread.
constexpr uintmax_t maxPictureFileBytes{32u << 20};

std::string readWhole(const std::string& path, uintmax_t size) {
    std::ifstream file{path, std::ios::binary};
    std::string bytes(static_cast<size_t>(size), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank or vanished after its size was taken gives fewer bytes or none, so the
    // string is cut to what arrived.
    bytes.resize(static_cast<size_t>(file.gcount()));
    return bytes;
}

} // namespace

SurfacePtr textureLayout(SurfacePtr surface) {
    if (!surface || surface->format->BytesPerPixel != 3) {
        return surface;
    }
    SurfacePtr wide{SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGB888, 0)};
    // If the conversion fails, the three-byte surface is kept rather than losing the picture.
    return wide ? std::move(wide) : std::move(surface);
}

std::optional<CheckedPicture> readPictureFile(const std::string& path, std::string& refusal) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > maxPictureFileBytes) {
        refusal =
            ec ? "cannot be read" : "file larger than " + std::to_string(maxPictureFileBytes) + " bytes";
        return std::nullopt;
    }
    CheckedPicture picture;
    picture.bytes = readWhole(path, size);
    picture.check = checkPicture(picture.bytes);
    if (!picture.check.ok) {
        refusal = picture.check.refusal;
        return std::nullopt;
    }
    return picture;
}

SurfacePtr decodePictureFile(const std::string& path, std::string& refusal) {
    const std::optional<CheckedPicture> picture = readPictureFile(path, refusal);
    if (!picture) {
        return nullptr;
    }
    const std::string& bytes = picture->bytes;
    // The stream reads the bytes in place, so `picture` has to outlive the load. The size cap
    // keeps the length within an int.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return SurfacePtr{
        IMG_LoadTyped_RW(source, 1, picture->check.format == PictureFormat::Png ? "PNG" : "JPG")};
}

} // namespace eng
