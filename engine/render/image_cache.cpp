/*
 * Turns picture files into SDL textures and keeps them by variant and name, remembering failures
 * too. get checks the name, lookup finds or makes the entry and decides whether to look at the
 * disk, and load fills it from a picture decoded earlier or from the file. A missing hi-res
 * variant is requested from the fetcher while the base image is drawn. The caller's frame number
 * drives rechecks and releases.
 */
#include "engine/render/image_cache.h"

#include "engine/device/console.h"
#include "engine/net/download_file.h"
#include "engine/render/cache_trim.h"
#include "engine/render/letterbox.h"
#include "engine/render/picture_decode.h"

#include <filesystem>

namespace eng {
namespace {

struct FileStamp {
    bool exists{false};
    int64_t time{0};
    uintmax_t size{0};
};

FileStamp stamp(const std::string& path) {
    std::error_code ec;
    FileStamp s;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        return s;
    }
    s.size = std::filesystem::file_size(path, ec);
    if (ec) {
        return s;
    }
    s.time = static_cast<int64_t>(std::filesystem::last_write_time(path, ec).time_since_epoch().count());
    s.exists = !ec;
    return s;
}

} // namespace

void ImageCache::setDirs(std::string imagesDir, std::string tempDir) {
    imagesDir_ = std::move(imagesDir);
    tempDir_ = std::move(tempDir);
    // Entries are keyed by name without the folder, so old ones would answer for files of the new
    // folders.
    entries_.clear();
    decodedVariants_.clear();
    bytes_ = 0;
}

void ImageCache::load(Entry& e, const std::string& path) {
    // The old size comes off first, so a reload does not count the picture twice and a failed load
    // leaves the entry at zero bytes.
    bytes_ -= e.bytes;
    e.texture.reset();
    e.bytes = 0;
    e.ok = false;
    e.refusal.clear();
    SurfacePtr surface;
    if (auto decoded = decodedVariants_.find(path); decoded != decodedVariants_.end()) {
        surface = std::move(decoded->second);
        decodedVariants_.erase(decoded);
    } else if (std::optional<DecodedPicture> early = prefetch_ ? prefetch_->take(path) : std::nullopt) {
        surface = std::move(early->surface);
        e.refusal = std::move(early->refusal);
    } else {
        surface = decodePictureFile(path, e.refusal);
    }
    if (!surface) {
        return;
    }
    e.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    ++created_;
    if (!e.texture) {
        return;
    }
    SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
    e.info.texture = e.texture.get();
    e.info.width = surface->w;
    e.info.height = surface->h;
    // Only where blending costs: a small picture's edges are most of it.
    constexpr int largeTexels = 128 * 128;
    e.info.opaque = surface->w * surface->h >= largeTexels ? opaqueInside(*surface) : TexelBox{};
    // Four bytes a texel: 512 x 256 counts as 524288 bytes, so 64 such pictures fill budgetBytes.
    e.bytes = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4;
    bytes_ += e.bytes;
    e.ok = true;
}

std::size_t ImageCache::KeyHash::operator()(const KeyView& k) const {
    return hashOfKey(k.name, static_cast<std::size_t>(k.variant));
}

std::string ImageCache::pathOf(Variant variant, const std::string& file) const {
    switch (variant) {
    case Variant::HiRes:
        return imagesDir_ + "/" + hiResName(file);
    case Variant::Download:
        return tempDir_ + "/" + file;
    case Variant::Base:
        break;
    }
    return imagesDir_ + "/" + file;
}

ImageCache::Entry& ImageCache::lookup(Variant variant, const std::string& file, bool recheck,
                                      uint64_t frame) {
    auto it = entries_.find(KeyView{variant, file});
    const bool inserted = it == entries_.end();
    if (inserted) {
        it = entries_.try_emplace(Key{variant, file}).first;
    }
    Entry& e = it->second;
    e.usedFrame = frame;
    // Resources are checked on disk once per entry, so even a failure stands until the entry is
    // erased. Downloads wait out recheckFrames: checked at frame 100, the entry is returned as it
    // is through 129 and checked again at 130.
    if (!inserted && (!recheck || frame < e.checkedFrame + recheckFrames)) {
        return e;
    }
    e.checkedFrame = frame;
    const std::string path = pathOf(variant, file);
    const FileStamp s = stamp(path);
    if (!s.exists) {
        if (e.ok) {
            load(e, path); // the file went away: forget the texture
        }
        return e;
    }
    // Only a loaded picture is skipped for an unchanged stamp; a failed one is tried again at each
    // check.
    if (!inserted && e.ok && s.time == e.fileTime && s.size == e.fileSize) {
        return e;
    }
    e.fileTime = s.time;
    e.fileSize = s.size;
    load(e, path);
    return e;
}

// The result points into the cache entry: insertions leave it in place, but it ends when the entry
// is erased.
const ImageTexture* ImageCache::get(const std::string& file, ImageSource source, bool wantHiRes,
                                    uint64_t frame) {
    // Names come from app code and, for downloads, from service data: only a plain name inside our folders.
    if (!detail::isPlainFileName(file)) {
        if (refusedNames_.emplace(file, true).second) {
            console("image not loaded (not a plain file name): " + file);
        }
        return nullptr;
    }
    if (source == ImageSource::Resource) {
        if (wantHiRes) {
            Entry& e = lookup(Variant::HiRes, file, false, frame);
            if (e.ok) {
                e.info.hiRes = true;
                return &e.info;
            }
            // Nothing may use e after this call: a fetcher that answers at once erases that entry.
            fetchVariant(file);
        }
        Entry& e = lookup(Variant::Base, file, false, frame);
        if (!e.ok && !e.reported) {
            e.reported = true;
            console(notLoadedLine(file, e));
        }
        return e.ok ? &e.info : nullptr;
    }
    Entry& e = lookup(Variant::Download, file, true, frame);
    if (e.ok) {
        // A download that loads again re-arms the report, so a later failure gets its own console
        // line.
        e.reported = false;
    } else if (!e.reported) {
        e.reported = true;
        console(notLoadedLine(file, e));
    }
    return e.ok ? &e.info : nullptr;
}

void ImageCache::fetchVariant(const std::string& file) {
    if (!fetcher_) {
        return;
    }
    const std::string name = hiResName(file);
    // Marked before asking, so a name is requested once even when the fetch fails; the base image
    // then stays in use.
    if (!askedVariants_.emplace(name, true).second) {
        return;
    }
    // Expires with the cache, so an answer that comes after its destruction does not touch this.
    const std::weak_ptr<int> alive = alive_;
    fetcher_(name, [this, alive, key = Key{Variant::HiRes, file}](bool arrived, SurfacePtr decoded) {
        if (arrived && !alive.expired()) {
            // Resources are not rechecked, so the failed entry would hide the file that has now
            // arrived.
            entries_.erase(key); // looked up afresh on its next use
            if (decoded) {
                decodedVariants_[pathOf(key.variant, key.name)] = std::move(decoded);
            }
        }
    });
}

std::string ImageCache::notLoadedLine(const std::string& file, const Entry& e) {
    return "image not loaded: " + file + (e.refusal.empty() ? "" : " (refused: " + e.refusal + ")");
}

void ImageCache::trim(uint64_t frame) {
    // Only loaded images go: a failed one holds no texture.
    shrinkToBudget(entries_, bytes_, budgetBytes, frame, [](const Entry& e) { return e.ok; });
}

} // namespace eng

namespace eng {

bool ImageCache::decodingAhead() const {
    return prefetch_ && prefetch_->decoding();
}

void ImageCache::releaseUnused(uint64_t frame) {
    prefetch_.reset(); // what the first screen did not take is not wanted
    std::erase_if(entries_, [this, frame](auto& entry) {
        const Entry& e = entry.second;
        // With frame 500, a texture last used at 499 goes and one used at 500 stays, so this
        // belongs after that frame's get calls.
        if (!e.ok || e.usedFrame >= frame) {
            return false;
        }
        bytes_ -= e.bytes;
        return true;
    });
}

} // namespace eng
