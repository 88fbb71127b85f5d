#pragma once
#include "engine/display/geometry.h"
#include "engine/widgets/map_projection.h"

#include <compare>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace eng {

struct TileKey {
    int z{0};
    int x{0};
    int y{0};
    auto operator<=>(const TileKey&) const = default;
};

// A tile a view of `size` units centred on `centre` shows, and where its top-left corner lies in the view.
struct VisibleTile {
    TileKey key;
    Vec2 at;
};
std::vector<VisibleTile> tilesCovering(const WorldPoint& centre, Vec2 size, int zoom);

// The tiles of one map view: fetched from an XYZ address template into the temporary folder (kept there for
// later views), a few at a time, each tried once per view. Anything that goes wrong leaves that tile to the
// plain map drawing and is told on the console once per kind of failure, not once per tile.
class MapTiles : public std::enable_shared_from_this<MapTiles> {
public:
    explicit MapTiles(std::string addressTemplate);
    bool enabled() const { return enabled_; }
    // The file name (in the temporary folder) of a tile ready to draw, or nullptr.
    const std::string* readyFile(const TileKey& key) const;
    // Asks for a tile: a cached file is used at once, otherwise it is downloaded (unless it failed before).
    void want(const TileKey& key);
    size_t inFlight() const { return inFlight_; }

    static constexpr size_t kMaxInFlight = 6;
    static bool usableTemplate(const std::string& addressTemplate);
    static std::string addressFor(const std::string& addressTemplate, const TileKey& key);
    static std::string fileNameFor(const TileKey& key);
    // PNG or JPEG by its first bytes: an error page saved under a tile's name is not drawn.
    static bool looksLikeImage(const std::string& path);

private:
    enum class State { Queued, Fetching, Ready, Failed };
    std::string template_;
    bool enabled_{false};
    std::map<TileKey, State> tiles_;
    std::map<TileKey, std::string> files_;
    std::deque<TileKey> queue_;
    size_t inFlight_{0};
    std::set<std::string> reported_;
    void startQueued();
    void fetch(const TileKey& key);
    void fetched(const TileKey& key, bool isError, const std::string& path, const std::string& errorText);
    void report(const std::string& kind, const std::string& line);
};

} // namespace eng
