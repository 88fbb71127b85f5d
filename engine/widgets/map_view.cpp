/*
 * Puts together the interactive map: a surface that draws it, a tile loader shared with that
 * surface, and a layer above for the pin and callout. centre_ holds the view's position in world
 * units at the fixed zoom, and degrees are converted to and from it. Setting the centre or
 * dragging changes centre_ and then calls rebuild(), which updates the surface, moves the marker
 * and requests the newly visible tiles. Marker shapes are built only in setMarker(); panning just
 * repositions them.
 */
#include "engine/widgets/map_view.h"

#include "engine/engine.h"
#include "engine/widgets/touch_forwarding.h"
#include "engine/widgets/widget_palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace eng {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kTitleColor = widgetInk;
constexpr Color kSubtitleColor{112, 112, 122, 255};
constexpr Color kShadow{0, 0, 0, 50};
constexpr Color kCalloutEdge{214, 208, 198, 255};

// The pin: a round head on a point whose tip is the marked place.
constexpr float kHeadRadius = 18;
constexpr float kHeadCentre = 25.5f; // kHeadRadius * sqrt(2): the point's sides touch the head
constexpr float kPointSide = 18;
// From tip to top of head, 25.5 + 18 = 43.5 units, which placeMarker() keeps clear of the callout.
constexpr float kPinHeight = kHeadCentre + kHeadRadius;

constexpr float kCalloutPadX = 18;
constexpr float kCalloutPadTop = 14;
constexpr float kCalloutPadBottom = 16;
constexpr float kCalloutLineGap = 4;
constexpr float kCalloutGap = 8;    // between the pin's head and the callout's pointer
constexpr float kCalloutMargin = 8; // to the map's edge
constexpr float kPointerSide = 20;
constexpr float kCalloutRadius = 12;

RectShapeRef disc(float radius, Color c) {
    auto d = RectShape::create(2 * radius, 2 * radius, radius);
    d->fill = c;
    d->setAnchor(0.5f, 0.5f);
    return d;
}

} // namespace

MapView::MapView(Options options) : options_{std::move(options)} {
    // The zoom is clamped before the centre is computed, because the centre is in units of that
    // zoom.
    options_.zoom = std::clamp(options_.zoom, 1, 19);
    centre_ = toWorld(options_.latitude, options_.longitude, options_.zoom);
}

std::shared_ptr<MapView> MapView::create(Options options) {
    auto view = makeShared<MapView>(std::move(options));
    view->build();
    // Needs the shared pointer, which does not exist yet inside the constructor.
    forwardTouches(*view, view, &MapView::handleTouch);
    return view;
}

void MapView::build() {
    const Rect& a = options_.area;
    setPosition(a.x, a.y);
    setMask(Rect{0, 0, a.w, a.h});
    // The view's own template wins; the engine is consulted only when there is none, and only if
    // one is running.
    if (options_.tileTemplate.empty() && Engine::exists()) {
        options_.tileTemplate = Engine::current().mapTileTemplate();
    }
    tiles_ = std::make_shared<MapTiles>(options_.tileTemplate);
    surface_ = MapSurface::create({a.w, a.h}, tiles_);
    insert(surface_);
    markerLayer_ = Group::create();
    insert(markerLayer_);
    // Comes last because it uses the surface and the tile loader. With no marker yet,
    // placeMarker() returns at once.
    rebuild();
}

double MapView::latitude() const {
    return latitudeAt(centre_.y, options_.zoom);
}

double MapView::longitude() const {
    return longitudeAt(centre_.x, options_.zoom);
}

void MapView::setCenter(double latitude, double longitude) {
    centre_ = toWorld(latitude, longitude, options_.zoom);
    rebuild();
}

void MapView::setType(MapType type) {
    options_.type = type;
    // The centre is unchanged, so neither the marker nor the set of tiles needs updating.
    surface_->setView(centre_, options_.zoom, options_.type);
}

Vec2 MapView::toLocal(const WorldPoint& p) const {
    // The offset is shifted by whole worlds: at zoom 1, with a world of 512 units, a dx of 500
    // becomes -12.
    const double world = worldSize(options_.zoom);
    double dx = p.x - centre_.x;
    // The world repeats east and west: take the nearest copy.
    dx -= world * std::round(dx / world);
    const double dy = p.y - centre_.y;
    return {static_cast<float>(options_.area.w / 2 + dx), static_cast<float>(options_.area.h / 2 + dy)};
}

Vec2 MapView::project(double latitude, double longitude) const {
    return localToCanvas(toLocal(toWorld(latitude, longitude, options_.zoom)));
}

bool MapView::hitTest(Vec2 canvasPoint) const {
    return DisplayObject::hitTest(canvasPoint);
}

void MapView::setMarker(Marker marker) {
    // Stored first because buildCallout() reads the texts from marker_. Placement comes last, as
    // it needs the callout's measured size.
    marker_ = std::move(marker);
    markerLayer_->removeAll();
    buildPin();
    buildCallout();
    placeMarker();
}

// The group's origin is the pin's tip, so the point and head sit at negative y and placing the
// group puts the tip on the marked place.
void MapView::buildPin() {
    pin_ = Group::create();
    auto shadow = RectShape::create(24, 8, 4);
    shadow->fill = kShadow;
    shadow->setAnchor(0.5f, 0.5f);
    pin_->insert(shadow);
    auto point = RectShape::create(kPointSide, kPointSide);
    point->fill = widgetAccent;
    point->setAnchor(0.5f, 0.5f);
    point->rotation = 45;
    // A square of side 18 turned by 45 degrees reaches 18 / sqrt(2) = 12.7 below its centre, so
    // raising it by that much puts its lower corner on the origin.
    point->setPosition(0, -kPointSide / std::numbers::sqrt2_v<float>);
    pin_->insert(point);
    auto head = disc(kHeadRadius, widgetAccent);
    head->setPosition(0, -kHeadCentre);
    pin_->insert(head);
    auto dot = disc(7, kWhite);
    dot->setPosition(0, -kHeadCentre);
    pin_->insert(dot);
    markerLayer_->insert(pin_);
}

void MapView::buildCallout() {
    callout_ = Group::create();
    TextStyle ts;
    ts.fontSize = 24;
    ts.weight = FontWeight::Bold;
    ts.color = kTitleColor;
    title_ = Text::create(marker_->title, ts);
    TextStyle ss;
    ss.fontSize = 20;
    ss.color = kSubtitleColor;
    subtitle_ = Text::create(marker_->subtitle, ss);

    // On the default 640-unit area this leaves 640 - 16 - 36 = 588 units for the text.
    const float maxInner = std::max(40.0f, options_.area.w - 2 * kCalloutMargin - 2 * kCalloutPadX);
    const float inner =
        std::clamp(std::max(title_->measuredWidth(), subtitle_->measuredWidth()), 90.0f, maxInner);
    for (const TextRef& t : {title_, subtitle_}) {
        if (t->measuredWidth() > inner) {
            t->xScale = inner / t->measuredWidth(); // a long name is narrowed rather than cut
        }
    }
    calloutW_ = inner + 2 * kCalloutPadX;
    const float titleH = title_->measuredHeight();
    // An empty subtitle takes up neither height nor gap; its text object still exists but is
    // hidden.
    const float subH = marker_->subtitle.empty() ? 0 : subtitle_->measuredHeight() + kCalloutLineGap;
    calloutH_ = kCalloutPadTop + titleH + subH + kCalloutPadBottom;

    auto shadow = RectShape::create(calloutW_, calloutH_, kCalloutRadius);
    shadow->fill = kShadow;
    shadow->setPosition(0, 3);
    callout_->insert(shadow);
    pointerShadow_ = RectShape::create(kPointerSide, kPointerSide);
    pointerShadow_->fill = kShadow;
    pointerShadow_->setAnchor(0.5f, 0.5f);
    pointerShadow_->rotation = 45;
    callout_->insert(pointerShadow_);
    pointer_ = RectShape::create(kPointerSide, kPointerSide);
    pointer_->fill = kWhite;
    pointer_->stroke = kCalloutEdge;
    pointer_->strokeWidth = 1.5f;
    pointer_->setAnchor(0.5f, 0.5f);
    pointer_->rotation = 45;
    callout_->insert(pointer_);
    // Inserted after the pointer, so it covers the inner half of the turned square and leaves only
    // the tip showing.
    auto face = RectShape::create(calloutW_, calloutH_, kCalloutRadius);
    face->fill = kWhite;
    face->stroke = kCalloutEdge;
    face->strokeWidth = 1.5f;
    callout_->insert(face);

    title_->setAnchor(0.5f, 0);
    title_->setPosition(calloutW_ / 2, kCalloutPadTop);
    callout_->insert(title_);
    subtitle_->setAnchor(0.5f, 0);
    subtitle_->setPosition(calloutW_ / 2, kCalloutPadTop + titleH + kCalloutLineGap);
    subtitle_->isVisible = !marker_->subtitle.empty();
    callout_->insert(subtitle_);
    markerLayer_->insert(callout_);
}

void MapView::placeMarker() {
    if (!marker_ || !pin_) {
        return;
    }
    const Vec2 at = toLocal(toWorld(marker_->latitude, marker_->longitude, options_.zoom));
    pin_->setPosition(at.x, at.y);
    const float w = options_.area.w;
    const float pointerReach = kPointerSide / std::numbers::sqrt2_v<float>;
    // Centres the callout on the pin, then pushes it inside the margins. The max keeps the upper
    // bound from falling below the lower one when the callout is wider than the map, where it then
    // starts at the left margin.
    float boxX = std::clamp(at.x - calloutW_ / 2, kCalloutMargin,
                            std::max(kCalloutMargin, w - kCalloutMargin - calloutW_));
    // The pin, gap and pointer take 43.5 + 8 + 14.1 = 65.6 units, so a callout 100 high flips
    // below once the tip is less than about 173.6 from the top.
    float boxY = at.y - kPinHeight - kCalloutGap - pointerReach - calloutH_;
    float pointerY = calloutH_;
    if (boxY < kCalloutMargin) {
        // No room above the pin: the callout hangs below it, pointing up.
        boxY = at.y + kCalloutGap + pointerReach;
        pointerY = 0;
    }
    callout_->setPosition(boxX, boxY);
    // 12 + 14.1 = 26.1 units from either side, which keeps the pointer off the rounded corners
    // even when the callout has been pushed sideways.
    const float inset = kCalloutRadius + pointerReach;
    pointer_->setPosition(std::clamp(at.x - boxX, inset, std::max(inset, calloutW_ - inset)), pointerY);
    pointerShadow_->setPosition(pointer_->x, pointerY + 3);
    pointerShadow_->isVisible = pointerY > 0; // hanging below the pin, the pointer casts onto the callout
}

void MapView::rebuild() {
    surface_->setView(centre_, options_.zoom, options_.type);
    placeMarker();
    requestTiles();
}

// Runs on every drag step, which is cheap because want() ignores keys it already knows.
void MapView::requestTiles() {
    if (!tiles_->enabled()) {
        return;
    }
    for (const VisibleTile& tile :
         tilesCovering(centre_, {options_.area.w, options_.area.h}, options_.zoom)) {
        tiles_->want(tile.key);
    }
}

bool MapView::handleTouch(const TouchEvent& e) {
    switch (e.phase) {
    case TouchPhase::Began:
        // The first finger down does the panning; further ones are consumed but ignored.
        if (!panTouch_) {
            panTouch_ = e.id;
            panLast_ = e.pos;
        }
        return true;
    case TouchPhase::Moved:
        if (panTouch_ == e.id) {
            const double world = worldSize(options_.zoom);
            // The centre moves against the finger. Adding the world before fmod wraps a small
            // negative result: with a world of 512, a centre of 10 dragged 30 to the right gives
            // -20 and then 492.
            centre_.x = std::fmod(centre_.x - (e.pos.x - panLast_.x) + world, world);
            const double halfH = options_.area.h / 2;
            // Stops the view at the world's top and bottom edges. If the world is shorter than the
            // view, both bounds equal halfH and the map cannot move vertically: at zoom 1 with a
            // height of 614, y stays at 307.
            centre_.y = std::clamp(centre_.y - static_cast<double>(e.pos.y - panLast_.y), halfH,
                                   std::max(halfH, world - halfH));
            panLast_ = e.pos;
            rebuild();
        }
        return true;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        // A second finger still down does not take over; panning needs a new Began.
        if (panTouch_ == e.id) {
            panTouch_.reset();
        }
        return true;
    }
    return true;
}

} // namespace eng
