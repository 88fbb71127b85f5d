/*
 * Hands opaque 8-bit colour PNGs to the browser's decoder through small JavaScript bridges and
 * turns the results into SDL surfaces. start() filters the file and keeps the id of a running
 * decode, decoding() polls it, and take() copies the pixels out and releases the id. The prefetch
 * holds one such decode per accepted path. An id has one owner at a time, with 0 for none, so
 * moves empty their source and the destructor drops what was not taken.
 */
#include "engine/render/web_picture_decode.h"

#include "engine/render/picture_decode.h"

#include <emscripten.h>

#include <algorithm>
#include <utility>

namespace eng {
namespace {

// clang-format off
EM_JS(int, soggiornoPictureStart, (const char* bytes, int size), {
    return Module.soggiornoPictures.start(HEAPU8.subarray(bytes, bytes + size), 'image/png');
});
// 0 means still decoding and 1 means ready to copy; take() gives no surface for any value but 1.
EM_JS(int, soggiornoPictureState, (int id), { return Module.soggiornoPictures.state(id); });
EM_JS(int, soggiornoPictureWidth, (int id), { return Module.soggiornoPictures.width(id); });
EM_JS(int, soggiornoPictureHeight, (int id), { return Module.soggiornoPictures.height(id); });
EM_JS(int, soggiornoPictureBgr, (int id), { return Module.soggiornoPictures.bgr(id) ? 1 : 0; });
EM_JS(int, soggiornoPictureCopy, (int id, void* to, int pitch), {
    return Module.soggiornoPictures.copy(id, to, pitch) ? 1 : 0;
});
EM_JS(void, soggiornoPictureDrop, (int id), { Module.soggiornoPictures.drop(id); });
// clang-format on

// From the header chunk (bit depth 8, colour type 2) and no transparency chunk before the data.
bool isOpaqueColourPng(const std::string& bytes) {
    // The 8-byte signature is followed by the header chunk's length and type, so its data starts
    // at 16; width and height fill 16 to 23, which puts the depth at 24.
    constexpr std::size_t depthAt = 24, colourTypeAt = 25, firstChunkAt = 8;
    constexpr char colour = 2;
    if (bytes.size() <= colourTypeAt || bytes[depthAt] != 8 || bytes[colourTypeAt] != colour) {
        return false;
    }
    for (std::size_t at = firstChunkAt; at + 8 <= bytes.size();) {
        const std::string_view type{bytes.data() + at + 4, 4};
        // PNG requires tRNS to come before the image data, so the scan can stop here.
        if (type == "IDAT") {
            break;
        }
        if (type == "tRNS") {
            return false;
        }
        std::uint32_t length = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // Chunk lengths are big-endian, and the cast keeps bytes from 0x80 up from
            // sign-extending.
            length = (length << 8) | static_cast<unsigned char>(bytes[at + i]);
        }
        // The 12 covers length, type and checksum: the header chunk at 8 holds 13 bytes, so the
        // next starts at 33.
        at += std::size_t{12} + length;
    }
    return true;
}

} // namespace

std::optional<BrowserPictureDecode> BrowserPictureDecode::start(const std::string& path) {
    std::string refusal;
    const std::optional<CheckedPicture> picture = readPictureFile(path, refusal);
    if (!picture || picture->check.format != PictureFormat::Png || !isOpaqueColourPng(picture->bytes)) {
        return std::nullopt;
    }
    // The file's bytes are freed when this returns, while the check is kept so take() can compare
    // sizes.
    return BrowserPictureDecode{
        soggiornoPictureStart(picture->bytes.data(), static_cast<int>(picture->bytes.size())),
        picture->check};
}

BrowserPictureDecode::BrowserPictureDecode(int id, const PictureCheck& check) : id_{id}, check_{check} {}

BrowserPictureDecode::~BrowserPictureDecode() {
    if (id_ != 0) {
        soggiornoPictureDrop(id_);
    }
}

BrowserPictureDecode::BrowserPictureDecode(BrowserPictureDecode&& other) noexcept
    : id_{std::exchange(other.id_, 0)}, check_{std::move(other.check_)} {}

BrowserPictureDecode& BrowserPictureDecode::operator=(BrowserPictureDecode&& other) noexcept {
    if (this != &other) {
        if (id_ != 0) {
            soggiornoPictureDrop(id_);
        }
        id_ = std::exchange(other.id_, 0);
        check_ = std::move(other.check_);
    }
    return *this;
}

bool BrowserPictureDecode::decoding() const {
    return id_ != 0 && soggiornoPictureState(id_) == 0;
}

// Gives up the id before anything else, so a second call returns nullptr and the destructor has
// nothing to drop. A call made too early loses the browser's decode for good.
SurfacePtr BrowserPictureDecode::take() {
    const int id = std::exchange(id_, 0);
    if (id == 0) {
        return nullptr;
    }
    const int width = soggiornoPictureWidth(id);
    const int height = soggiornoPictureHeight(id);
    SurfacePtr surface;
    // What the browser made of it must be the picture the header declared, or the engine decodes it. Its
    // bytes keep the fourth one unused: a texture with no alpha channel, as from the engine's decoder (which
    // gives the blue-green-red order).
    if (soggiornoPictureState(id) == 1 && static_cast<std::uint32_t>(width) == check_.width &&
        static_cast<std::uint32_t>(height) == check_.height) {
        // On little-endian memory RGB888 lies as blue, green, red, unused, and XBGR8888 as red,
        // green, blue, unused.
        const Uint32 format =
            soggiornoPictureBgr(id) == 1 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_XBGR8888;
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
        if (surface && soggiornoPictureCopy(id, surface->pixels, surface->pitch) != 1) {
            surface.reset();
        }
    }
    soggiornoPictureDrop(id);
    return surface;
}

// The first screen's pictures (see PicturePrefetch): decoded by the browser while the engine starts.
struct PicturePrefetch::Work {
    struct Item {
        std::string path;
        BrowserPictureDecode decode;
    };

    std::vector<Item> items;
};

PicturePrefetch::PicturePrefetch(std::vector<std::string> paths) : work_{std::make_unique<Work>()} {
    for (std::string& path : paths) {
        if (std::optional<BrowserPictureDecode> decode = BrowserPictureDecode::start(path)) {
            work_->items.push_back({std::move(path), std::move(*decode)});
        }
    }
}

PicturePrefetch::~PicturePrefetch() = default;

// Does not wait: for a picture still decoding when it is asked for, take() returns nullopt.
void PicturePrefetch::finish() {}

bool PicturePrefetch::decoding() const {
    return std::any_of(work_->items.begin(), work_->items.end(),
                       [](const Work::Item& item) { return item.decode.decoding(); });
}

// An entry is erased whether or not its surface came out, so it gets one attempt; a path listed
// twice can have two entries, taken in turn.
std::optional<DecodedPicture> PicturePrefetch::take(const std::string& path) {
    const auto item = std::find_if(work_->items.begin(), work_->items.end(),
                                   [&path](const Work::Item& i) { return i.path == path; });
    if (item == work_->items.end()) {
        return std::nullopt;
    }
    SurfacePtr surface = item->decode.take();
    work_->items.erase(item);
    if (!surface) {
        return std::nullopt;
    }
    return DecodedPicture{std::move(surface), {}};
}

} // namespace eng
