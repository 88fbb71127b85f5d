/*
 * Paints the map's rectangle from the state that setView() stores: under a clip, draw() lays down
 * the land colour, then the coordinate grid, then the tiles whose files are ready. Painting only
 * reads from MapTiles and requests nothing, so tiles must be asked for elsewhere through want().
 * The grid is computed afresh on each draw from the centre and zoom.
 */
#include "engine/widgets/map_surface.h"

#include "engine/render/render_context.h"

#include <cmath>
#include <cstdio>

namespace eng {

namespace {

struct Palette {
    Color land;
    Color minor;
    Color major;
    Color label;
};

constexpr Palette kStreetPalette{
    {238, 234, 226, 255}, {229, 224, 214, 255}, {210, 203, 190, 255}, {146, 138, 124, 255}};
constexpr Palette kAerialPalette{
    {86, 98, 84, 255}, {95, 107, 92, 255}, {124, 136, 117, 255}, {214, 220, 204, 255}};

// Satellite and Hybrid share the aerial colours.
const Palette& paletteFor(MapType type) {
    return type == MapType::Standard ? kStreetPalette : kAerialPalette;
}

constexpr float kMajorSpacing = 120; // grid lines at least this far apart, in units
constexpr int kMinorPerMajor = 5;
constexpr int kMaxLines = 400;
constexpr float kLabelSize = 14;

TextStyle labelStyle(Color c) {
    TextStyle s;
    s.fontSize = kLabelSize;
    s.color = c;
    return s;
}

// The quotient is compared with a tolerance because multiples of a decimal step are rarely exact
// in binary.
bool onStep(double v, double step) {
    return std::abs(v / step - std::round(v / step)) < 1e-6;
}

} // namespace

std::shared_ptr<MapSurface> MapSurface::create(Vec2 size, std::shared_ptr<const MapTiles> tiles) {
    return makeShared<MapSurface>(size, std::move(tiles));
}

MapSurface::MapSurface(Vec2 size, std::shared_ptr<const MapTiles> tiles)
    : size_{size}, tiles_{std::move(tiles)} {}

// The centre is in world units, so it must have been computed at this same zoom.
void MapSurface::setView(const WorldPoint& centre, int zoom, MapType type) {
    centre_ = centre;
    zoom_ = zoom;
    type_ = type;
}

std::string MapSurface::typeName(MapType type) {
    switch (type) {
    case MapType::Standard:
        return "standard";
    case MapType::Satellite:
        return "satellite";
    case MapType::Hybrid:
        return "hybrid";
    }
    return "standard";
}

std::string MapSurface::label() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %.6f %.6f", latitudeAt(centre_.y, zoom_), longitudeAt(centre_.x, zoom_));
    return typeName(type_) + buf;
}

void MapSurface::draw(RenderContext& ctx, const Affine& parentTransform, float parentAlpha) const {
    Affine t;
    float a = 1;
    if (!beginDraw(ctx, parentTransform, parentAlpha, t, a)) {
        return;
    }
    // Tiles at the border reach past the view, and the clip cuts them off.
    ctx.pushClip(transformedBounds(t, {0, 0, size_.x, size_.y}));
    ctx.fillRoundRect(t, size_.x, size_.y, 0, paletteFor(type_).land, a);
    // The grid goes first so that arrived tiles cover it, while a tile that is not ready leaves it
    // visible.
    drawGrid(ctx, t, a);
    drawTiles(ctx, t, a);
    ctx.popClip();
    endDraw(ctx);
}

void MapSurface::drawGrid(RenderContext& ctx, const Affine& t, float a) const {
    const Palette& p = paletteFor(type_);
    const double world = worldSize(zoom_);
    const double left = centre_.x - size_.x / 2;
    const double top = centre_.y - size_.y / 2;

    // Meridians are evenly spaced across the view.
    const double lngStep = gridStep(kMajorSpacing * 360.0 / world);
    // At zoom 15 the world is 8388608 units wide, so 120 units are about 0.00515 degrees. The
    // major step becomes 0.01 (233 units) and the minor step 0.002.
    const double lngMinor = lngStep / kMinorPerMajor;
    const double lngLeft = longitudeAt(left, zoom_);
    const double lngRight = longitudeAt(left + size_.x, zoom_);
    // Mercator stretches the parallels, so their step comes from the scale at the centre.
    const double latPerUnit =
        std::abs(latitudeAt(centre_.y - 0.5, zoom_) - latitudeAt(centre_.y + 0.5, zoom_));
    // Near latitude 41.9 the same 120 units span only about 0.0038 degrees, which gives a step of
    // 0.005.
    const double latStep = gridStep(kMajorSpacing * latPerUnit);
    const double latMinor = latStep / kMinorPerMajor;
    const double latTop = latitudeAt(top, zoom_);
    const double latBottom = latitudeAt(top + size_.y, zoom_);

    int lines = 0;
    // Counting whole multiples from the first line inside the view avoids the drift of adding the
    // step repeatedly.
    for (double i = std::ceil(lngLeft / lngMinor); i * lngMinor <= lngRight && lines < kMaxLines;
         ++i, ++lines) {
        const double v = i * lngMinor;
        const bool major = onStep(v, lngStep);
        const auto x = static_cast<float>((v + 180.0) / 360.0 * world - left);
        ctx.drawLine(t, {x, 0}, {x, size_.y}, major ? 1.5f : 1.0f, major ? p.major : p.minor, a);
        if (major) {
            ctx.drawText(longitudeLabel(v, lngStep), labelStyle(p.label), t * Affine::translate(x + 5, 6), a);
        }
    }
    // Runs from the bottom up, since latitude grows north while y grows south. The line count
    // carries on from the meridians, so kMaxLines caps both loops together.
    for (double i = std::ceil(latBottom / latMinor); i * latMinor <= latTop && lines < kMaxLines;
         ++i, ++lines) {
        const double v = i * latMinor;
        const bool major = onStep(v, latStep);
        const auto y = static_cast<float>(toWorld(v, 0, zoom_).y - top);
        ctx.drawLine(t, {0, y}, {size_.x, y}, major ? 1.5f : 1.0f, major ? p.major : p.minor, a);
        if (major) {
            ctx.drawText(latitudeLabel(v, latStep), labelStyle(p.label), t * Affine::translate(6, y - 20), a);
        }
    }
}

void MapSurface::drawTiles(RenderContext& ctx, const Affine& t, float a) const {
    if (!tiles_ || !tiles_->enabled()) {
        return;
    }
    const auto side = static_cast<float>(kTileUnits);
    for (const VisibleTile& tile : tilesCovering(centre_, size_, zoom_)) {
        // A null result means the tile is not ready, and its square keeps the background.
        if (const std::string* file = tiles_->readyFile(tile.key)) {
            ctx.drawImage(*file, ImageSource::Temp, t * Affine::translate(tile.at.x, tile.at.y), side, side,
                          a);
        }
    }
}

} // namespace eng
