// The first screen's pictures decoded by the browser's image decoder while the engine starts (see
// PicturePrefetch and web_pictures.pre.js). Only pictures the browser gives exactly as the engine's decoder
// does are handed to it: 8-bit colour PNGs without transparency (the splash's large background among them).
// Where there is an alpha channel the browser's colours can be one step off in half-transparent pixels. Any
// other picture, one the browser fails on, or one not decoded by its first draw is left to the engine's own
// decoder, which checks and refuses it as it always does.
#include "engine/render/picture_decode.h"

#include <emscripten.h>

#include <algorithm>

namespace eng {
namespace {

// clang-format off
EM_JS(int, soggiornoPictureStart, (const char* bytes, int size), {
    return Module.soggiornoPictures.start(HEAPU8.subarray(bytes, bytes + size), 'image/png');
});
EM_JS(int, soggiornoPictureState, (int id), { return Module.soggiornoPictures.state(id); });
EM_JS(int, soggiornoPictureWidth, (int id), { return Module.soggiornoPictures.width(id); });
EM_JS(int, soggiornoPictureHeight, (int id), { return Module.soggiornoPictures.height(id); });
EM_JS(int, soggiornoPictureCopy, (int id, void* to, int pitch), {
    return Module.soggiornoPictures.copy(id, to, pitch) ? 1 : 0;
});
EM_JS(void, soggiornoPictureDrop, (int id), { Module.soggiornoPictures.drop(id); });
// clang-format on

// From the header chunk (bit depth 8, colour type 2) and no transparency chunk before the data.
bool isOpaqueColourPng(const std::string& bytes) {
    constexpr std::size_t depthAt = 24, colourTypeAt = 25, firstChunkAt = 8;
    constexpr char colour = 2;
    if (bytes.size() <= colourTypeAt || bytes[depthAt] != 8 || bytes[colourTypeAt] != colour) {
        return false;
    }
    for (std::size_t at = firstChunkAt; at + 8 <= bytes.size();) {
        const std::string_view type{bytes.data() + at + 4, 4};
        if (type == "IDAT") {
            break;
        }
        if (type == "tRNS") {
            return false;
        }
        std::uint32_t length = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            length = (length << 8) | static_cast<unsigned char>(bytes[at + i]);
        }
        at += std::size_t{12} + length;
    }
    return true;
}

} // namespace

struct PicturePrefetch::Work {
    struct Item {
        std::string path;
        int id{0};
        PictureCheck check;
        bool taken{false};
    };

    std::vector<Item> items;
};

PicturePrefetch::PicturePrefetch(std::vector<std::string> paths) : work_{std::make_unique<Work>()} {
    for (std::string& path : paths) {
        std::string refusal;
        const std::optional<CheckedPicture> picture = readPictureFile(path, refusal);
        if (!picture || picture->check.format != PictureFormat::Png) {
            continue; // refused, or a format left to the engine's decoder: its first draw decodes it
        }
        if (!isOpaqueColourPng(picture->bytes)) {
            continue;
        }
        const int id = soggiornoPictureStart(picture->bytes.data(), static_cast<int>(picture->bytes.size()));
        work_->items.push_back({std::move(path), id, picture->check, false});
    }
}

PicturePrefetch::~PicturePrefetch() {
    for (const Work::Item& item : work_->items) {
        soggiornoPictureDrop(item.id);
    }
}

void PicturePrefetch::finish() {}

bool PicturePrefetch::decoding() const {
    return std::any_of(work_->items.begin(), work_->items.end(), [](const Work::Item& item) {
        return !item.taken && soggiornoPictureState(item.id) == 0;
    });
}

std::optional<DecodedPicture> PicturePrefetch::take(const std::string& path) {
    for (Work::Item& item : work_->items) {
        if (item.path != path || item.taken) {
            continue;
        }
        item.taken = true;
        const int width = soggiornoPictureWidth(item.id);
        const int height = soggiornoPictureHeight(item.id);
        // What the browser made of it must be the picture the header declared, or the engine decodes it.
        if (soggiornoPictureState(item.id) != 1 || static_cast<std::uint32_t>(width) != item.check.width ||
            static_cast<std::uint32_t>(height) != item.check.height) {
            soggiornoPictureDrop(item.id);
            return std::nullopt;
        }
        // The browser's bytes with the fourth one unused: a texture with no alpha channel, drawn as a plain
        // copy, as the engine's decoder would give it.
        SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XBGR8888)};
        const bool copied = surface && soggiornoPictureCopy(item.id, surface->pixels, surface->pitch) == 1;
        soggiornoPictureDrop(item.id);
        if (!copied) {
            return std::nullopt;
        }
        return DecodedPicture{std::move(surface), {}};
    }
    return std::nullopt;
}

} // namespace eng
