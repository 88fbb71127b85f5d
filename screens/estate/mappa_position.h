#pragma once
#include "app/estate_record.h"
#include "engine/widgets/map_view.h"

#include <optional>
#include <string_view>

// The estate's point on the map, read from the record's mapPosition, and the marker put there.
namespace app::estate_ui {

struct MapPoint {
    double latitude{0};
    double longitude{0};
};

// A decimal number in degrees as the service writes it ("41.8986", "-0.5", white space around it allowed);
// nullopt for anything else, or a value outside [-limit, limit].
std::optional<double> parseDegrees(std::string_view text, double limit);

// The point of `lat` and `lng`; nullopt when the element is missing or either attribute is no coordinate.
std::optional<MapPoint> mapPointOf(const std::optional<estate::MapPosition>& position);

// Titled with the estate's name and subtitled with its zone ("Rome" when the record's zone is empty).
eng::MapView::Marker estateMarker(const estate::EstateRecord& record, const MapPoint& point);

} // namespace app::estate_ui
