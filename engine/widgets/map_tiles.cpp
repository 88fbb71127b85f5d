/*
 * Works out which tiles a view shows and obtains each as a file in the HTTP client's temporary
 * folder. want() either accepts a cached file or queues the tile; startQueued() keeps at most
 * kMaxInFlight downloads running, and fetched() frees a slot, records the outcome and starts the
 * next. tiles_ remembers the state of each requested key, while files_ holds only those ready to
 * draw. The object must be owned by a shared_ptr before want() is called, or the download callback
 * finds no owner and its slot is never freed.
 */
#include "engine/widgets/map_tiles.h"

#include "engine/device/console.h"
#include "engine/device/device.h"
#include "engine/engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace eng {

namespace {
void replaceAll(std::string& s, const std::string& what, const std::string& with) {
    // The search resumes after the inserted text, so a replacement that contains the pattern
    // cannot loop forever.
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + with.size())) {
        s.replace(p, what.size(), with);
    }
}
} // namespace

std::vector<VisibleTile> tilesCovering(const WorldPoint& centre, Vec2 size, int zoom) {
    std::vector<VisibleTile> out;
    const int n = 1 << zoom;
    const double left = centre.x - size.x / 2;
    const double top = centre.y - size.y / 2;
    // floor, not a plain cast: a left edge at -10 belongs to column -1, and a cast would give 0.
    const int tx0 = static_cast<int>(std::floor(left / kTileUnits));
    const int tx1 = static_cast<int>(std::floor((left + size.x) / kTileUnits));
    // Rows are cut to the world, so a view wholly above or below it yields no tiles.
    const int ty0 = std::max(0, static_cast<int>(std::floor(top / kTileUnits)));
    const int ty1 = std::min(n - 1, static_cast<int>(std::floor((top + size.y) / kTileUnits)));
    for (int ty = ty0; ty <= ty1; ++ty) {
        for (int tx = tx0; tx <= tx1; ++tx) {
            // The world repeats east and west; rows end at the poles.
            const TileKey key{zoom, ((tx % n) + n) % n, ty};
            // The key has the wrapped column but the position uses the unwrapped one: at zoom 1,
            // column -1 fetches tile 1 and is placed left of column 0. When the world is narrower
            // than the view, one key can appear several times.
            out.push_back({key, Vec2{static_cast<float>(tx * kTileUnits - left),
                                     static_cast<float>(ty * kTileUnits - top)}});
        }
    }
    return out;
}

MapTiles::MapTiles(std::string addressTemplate) : template_{std::move(addressTemplate)} {
    // An empty template means no tiles were asked for, so nothing is reported.
    if (template_.empty()) {
        return;
    }
    enabled_ = usableTemplate(template_);
    if (!enabled_) {
        report("template", "map tiles: unusable tile address template, showing the plain map");
    }
}

bool MapTiles::usableTemplate(const std::string& addressTemplate) {
    for (const char* part : {"{z}", "{x}", "{y}"}) {
        if (addressTemplate.find(part) == std::string::npos) {
            return false;
        }
    }
    // Checked with the placeholders filled in, as a real request would be.
    return Device::isWebAddress(addressFor(addressTemplate, TileKey{0, 0, 0}));
}

std::string MapTiles::addressFor(const std::string& addressTemplate, const TileKey& key) {
    std::string address = addressTemplate;
    replaceAll(address, "{z}", std::to_string(key.z));
    replaceAll(address, "{x}", std::to_string(key.x));
    replaceAll(address, "{y}", std::to_string(key.y));
    return address;
}

std::string MapTiles::fileNameFor(const TileKey& key) {
    return "map_tile_" + std::to_string(key.z) + "_" + std::to_string(key.x) + "_" + std::to_string(key.y) +
           ".png";
}

// A file that is missing or too short reads fewer bytes and counts as no image.
bool MapTiles::looksLikeImage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 8> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    const auto got = in.gcount();
    static constexpr std::array<unsigned char, 8> kPng{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (got == 8 && head == kPng) {
        return true;
    }
    return got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

// The pointer stays valid for the life of this object, because map entries do not move and none
// are erased.
const std::string* MapTiles::readyFile(const TileKey& key) const {
    auto it = files_.find(key);
    return it == files_.end() ? nullptr : &it->second;
}

void MapTiles::want(const TileKey& key) {
    // A key in any state is skipped, Failed included, which is what limits each tile to one try.
    if (!enabled_ || !Engine::exists() || tiles_.contains(key)) {
        return;
    }
    const std::string name = fileNameFor(key);
    const std::filesystem::path cached = std::filesystem::path(Engine::current().http().tempDir()) / name;
    std::error_code ec;
    // The content is checked as well as the name, so a damaged file is downloaded again. The error
    // code keeps a file system failure from throwing.
    if (std::filesystem::is_regular_file(cached, ec) && looksLikeImage(cached.string())) {
        tiles_[key] = State::Ready;
        files_[key] = name;
        return;
    }
    tiles_[key] = State::Queued;
    queue_.push_back(key);
    startQueued();
}

void MapTiles::startQueued() {
    while (inFlight_ < kMaxInFlight && !queue_.empty()) {
        const TileKey key = queue_.front();
        queue_.pop_front();
        fetch(key);
    }
}

void MapTiles::fetch(const TileKey& key) {
    tiles_[key] = State::Fetching;
    ++inFlight_;
    // A weak pointer lets the view go away during a download; the late result is then dropped.
    std::weak_ptr<MapTiles> weak = weak_from_this();
    Engine::current().http().download(
        addressFor(template_, key), fileNameFor(key),
        [weak, key](const DownloadResult& r) {
            if (auto self = weak.lock()) {
                self->fetched(key, r.isError, r.path, r.errorText);
            }
        },
        weak);
}

void MapTiles::fetched(const TileKey& key, bool isError, const std::string& path,
                       const std::string& errorText) {
    // The slot is released for every outcome, or failures would gradually stall the queue.
    --inFlight_;
    if (isError) {
        tiles_[key] = State::Failed;
        report("download", "map tiles: download failed (" + errorText + "), showing the plain map");
    } else if (!looksLikeImage(path)) {
        tiles_[key] = State::Failed;
        std::error_code ec;
        std::filesystem::remove(path, ec); // never reused as a cached tile
        report("content",
               "map tiles: the tile server answered with something that is not an image, showing the "
               "plain map");
    } else {
        tiles_[key] = State::Ready;
        // Keeps the bare name rather than the path, since the surface draws it as a Temp image.
        files_[key] = fileNameFor(key);
    }
    startQueued();
}

void MapTiles::report(const std::string& kind, const std::string& line) {
    if (reported_.insert(kind).second) {
        console(line);
    }
}

} // namespace eng
