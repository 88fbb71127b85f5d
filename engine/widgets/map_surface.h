#pragma once
#include "engine/display/display_object.h"
#include "engine/widgets/map_projection.h"
#include "engine/widgets/map_tiles.h"

#include <memory>
#include <string>

namespace eng {

enum class MapType { Standard, Satellite, Hybrid };

// The map itself, without marker: tiles where they have arrived, and under them a clean neutral background
// with a grid of coordinate lines and small labels, so there is always a map to see. Dumped as "map", its
// label the type and the centre ("standard 41.902800 12.496400").
class MapSurface : public DisplayObject {
public:
    static std::shared_ptr<MapSurface> create(Vec2 size, std::shared_ptr<const MapTiles> tiles);
    void setView(const WorldPoint& centre, int zoom, MapType type);

    Vec2 size() const override { return size_; }
    std::string kind() const override { return "map"; }
    std::string label() const override;
    void draw(RenderContext& ctx, const Affine& parentTransform, float parentAlpha) const override;

    static std::string typeName(MapType type);

protected:
    MapSurface(Vec2 size, std::shared_ptr<const MapTiles> tiles);

private:
    Vec2 size_;
    std::shared_ptr<const MapTiles> tiles_;
    WorldPoint centre_;
    int zoom_{15};
    MapType type_{MapType::Standard};
    void drawGrid(RenderContext& ctx, const Affine& t, float alpha) const;
    void drawTiles(RenderContext& ctx, const Affine& t, float alpha) const;
};

} // namespace eng
