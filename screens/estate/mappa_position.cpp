/*
 * Turns the record's coordinate texts into a map point, or into nothing when the pair cannot be
 * used. mapPointOf runs both texts through parseDegrees, each with its own limit, and estateMarker
 * joins a finished point with the names from the record.
 */
#include "screens/estate/mappa_position.h"

#include "app/service_text.h"
#include "engine/text/number_text.h"

#include <cmath>

namespace app::estate_ui {
namespace {

constexpr double maxLatitude{90};
constexpr double maxLongitude{180};
// Longer than any coordinate the service writes.
constexpr std::size_t maxCoordinateLength{32};

} // namespace

std::optional<double> parseDegrees(std::string_view text, double limit) {
    text = trimmed(text);
    if (text.empty() || text.size() > maxCoordinateLength) {
        return std::nullopt;
    }
    double value{0};
    // Fixed notation only: no exponents, no "inf" or "nan", no hexadecimal.
    if (!eng::parseFiniteNumber(text, value, eng::NumberForm::Fixed) || std::fabs(value) > limit) {
        return std::nullopt;
    }
    return value;
}

std::optional<MapPoint> mapPointOf(const std::optional<estate::MapPosition>& position) {
    if (!position) {
        return std::nullopt;
    }
    const std::optional<double> latitude = parseDegrees(position->lat, maxLatitude);
    const std::optional<double> longitude = parseDegrees(position->lng, maxLongitude);
    // One good half is not enough: latitude "41.9" with longitude "200" gives no point.
    if (!latitude || !longitude) {
        return std::nullopt;
    }
    return MapPoint{*latitude, *longitude};
}

eng::MapView::Marker estateMarker(const estate::EstateRecord& record, const MapPoint& point) {
    return {point.latitude, point.longitude, record.estateName, record.zoneName};
}

} // namespace app::estate_ui
