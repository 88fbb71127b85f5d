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
    bytes.resize(static_cast<size_t>(file.gcount()));
    return bytes;
}

// Three bytes a pixel are widened when the texture is made; done here, that work leaves the drawing thread.
SurfacePtr textureLayout(SurfacePtr surface) {
    if (!surface || surface->format->BytesPerPixel != 3) {
        return surface;
    }
    SurfacePtr wide{SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGB888, 0)};
    return wide ? std::move(wide) : std::move(surface);
}

} // namespace

SurfacePtr decodePictureFile(const std::string& path, std::string& refusal) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > maxPictureFileBytes) {
        refusal =
            ec ? "cannot be read" : "file larger than " + std::to_string(maxPictureFileBytes) + " bytes";
        return nullptr;
    }
    const std::string bytes = readWhole(path, size);
    const PictureCheck check = checkPicture(bytes);
    if (!check.ok) {
        refusal = check.refusal;
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return SurfacePtr{IMG_LoadTyped_RW(source, 1, check.format == PictureFormat::Png ? "PNG" : "JPG")};
}

PicturePrefetch::PicturePrefetch(std::vector<std::string> paths) {
    for (std::string& path : paths) {
        items_.push_back({std::move(path), {}, false});
    }
    if (!items_.empty()) {
        worker_ = std::thread{[this] {
            for (Item& item : items_) {
                item.picture.surface = textureLayout(decodePictureFile(item.path, item.picture.refusal));
            }
        }};
    }
}

PicturePrefetch::~PicturePrefetch() {
    finish();
}

void PicturePrefetch::finish() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

std::optional<DecodedPicture> PicturePrefetch::take(const std::string& path) {
    finish();
    for (Item& item : items_) {
        if (item.path == path && !item.taken) {
            item.taken = true;
            return std::move(item.picture);
        }
    }
    return std::nullopt;
}

} // namespace eng
