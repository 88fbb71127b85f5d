#pragma once
#include "engine/display/group.h"

#include <optional>
#include <string>

namespace eng {

enum class MapType { Standard, Satellite, Hybrid };

// A map placed at a rectangle, centred on a latitude and longitude at a default zoom, with at most one marker and
// its callout (title, subtitle). Tiles come from an XYZ address template ("{z}/{x}/{y}"; a setting, empty by
// default) through the engine's HTTP client; with no template, or while tiles fail, it draws a clean neutral map
// background with a coordinate grid, so the marker and callout always show. Dumped as "map".
class MapView : public Group {
public:
    struct Options {
        Rect area{0, 346, 640, 614};
        MapType type{MapType::Standard};
        double latitude{41.9028};
        double longitude{12.4964};
        int zoom{15};
        std::string tileTemplate; // "" = the fallback drawing
    };
    struct Marker {
        double latitude;
        double longitude;
        std::string title;
        std::string subtitle;
    };
    static std::shared_ptr<MapView> create(Options options);
    void setCenter(double latitude, double longitude);
    void setMarker(Marker marker);
    const std::optional<Marker>& marker() const { return marker_; }
    // Canvas position of a latitude/longitude in the current view (for the marker and tests).
    Vec2 project(double latitude, double longitude) const;

    Vec2 size() const override { return {options_.area.w, options_.area.h}; }
    std::string kind() const override { return "map"; }
    std::string label() const override;

    static void setDefaultTileTemplate(std::string tmpl);

protected:
    explicit MapView(Options options);

private:
    Options options_;
    std::optional<Marker> marker_;
    void rebuild();
};

using MapViewRef = std::shared_ptr<MapView>;

} // namespace eng
