#pragma once
#include "engine/display/group.h"
#include "engine/display/shape.h"
#include "engine/display/text.h"
#include "engine/widgets/map_projection.h"
#include "engine/widgets/map_surface.h"
#include "engine/widgets/map_tiles.h"

#include <memory>
#include <optional>
#include <string>

namespace eng {

// A map placed at a rectangle, centred on a latitude and longitude at a default zoom, with at most one marker
// and its callout (title, subtitle). Tiles come from an XYZ address template ("{z}/{x}/{y}"; the view's own,
// else the engine's, Engine::mapTileTemplate(), which is empty until set) through the engine's HTTP
// client; with no template, or while tiles fail, it draws a clean neutral map background with a coordinate
// grid, so the marker and callout always show. A drag pans the map; touches on it reach nothing beneath. For
// automation the map itself is one "map" object (MapSurface); the marker's shapes and the callout's texts are
// listed after it like any other objects.
class MapView : public Group {
public:
    struct Options {
        Rect area{0, 346, 640, 614};
        MapType type{MapType::Standard};
        double latitude{41.9028};
        double longitude{12.4964};
        int zoom{15};
        std::string tileTemplate; // "" = the engine's template ("" too: the fallback drawing)
    };
    struct Marker {
        double latitude;
        double longitude;
        std::string title;
        std::string subtitle;
    };
    static std::shared_ptr<MapView> create(Options options);
    void setCenter(double latitude, double longitude);
    void setType(MapType type);
    MapType type() const { return options_.type; }
    double latitude() const;
    double longitude() const;
    int zoom() const { return options_.zoom; }
    void setMarker(Marker marker);
    const std::optional<Marker>& marker() const { return marker_; }
    // Canvas position of a latitude/longitude in the current view (for the marker and tests).
    Vec2 project(double latitude, double longitude) const;
    // The callout's texts (null until a marker is set).
    TextRef calloutTitle() const { return title_; }
    TextRef calloutSubtitle() const { return subtitle_; }
    bool tilesEnabled() const { return tiles_->enabled(); }
    std::shared_ptr<MapSurface> surface() const { return surface_; }

    Vec2 size() const override { return {options_.area.w, options_.area.h}; }
    Rect localBounds() const override { return {0, 0, options_.area.w, options_.area.h}; }
    bool hitTest(Vec2 canvasPoint) const override;

protected:
    explicit MapView(Options options);

private:
    Options options_;
    std::optional<Marker> marker_;
    WorldPoint centre_;
    std::shared_ptr<MapTiles> tiles_;
    std::shared_ptr<MapSurface> surface_;
    GroupRef markerLayer_;
    GroupRef pin_;
    GroupRef callout_;
    TextRef title_;
    TextRef subtitle_;
    RectShapeRef pointer_;
    RectShapeRef pointerShadow_;
    float calloutW_{0};
    float calloutH_{0};
    std::optional<int> panTouch_;
    Vec2 panLast_;
    void build();
    void rebuild();
    void requestTiles();
    Vec2 toLocal(const WorldPoint& p) const;
    void buildPin();
    void buildCallout();
    void placeMarker();
    bool handleTouch(const TouchEvent& e);
};

using MapViewRef = std::shared_ptr<MapView>;

} // namespace eng
