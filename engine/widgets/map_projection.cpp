/*
 * Converts between degrees and Web Mercator world units, and picks and labels the steps of a
 * coordinate grid. Every conversion scales by worldSize(), so a world point is only meaningful
 * with the zoom it was computed for. The label functions take their number of decimals from the
 * grid step, not from the value.
 */
#include "engine/widgets/map_projection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace eng {

namespace {
constexpr double kPi = std::numbers::pi;

// Scales by ten until the step is whole, giving up at 8 decimals: 0.05 becomes 0.5, then 5, so 2.
int decimalsFor(double step) {
    int decimals = 0;
    while (decimals < 8 &&
           std::abs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6) {
        ++decimals;
    }
    return decimals;
}

std::string degreeLabel(double value, double step, const char* positive, const char* negative) {
    const int decimals = decimalsFor(step);
    // Rounding comes before the side is chosen, so -0.001 at step 0.5 reads "0.0° N" rather than
    // "0.0° S".
    const double rounded = std::round(value * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    const char* side = rounded < 0 ? negative : positive;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f\xC2\xB0 %s", decimals, std::abs(rounded), side);
    return buf;
}
} // namespace

double worldSize(int zoom) {
    return kTileUnits * std::pow(2.0, zoom);
}

WorldPoint toWorld(double latitude, double longitude, int zoom) {
    const double size = worldSize(zoom);
    // Without the clamp, tan and 1/cos would blow up at the poles.
    const double lat = std::clamp(latitude, -kMaxLatitude, kMaxLatitude) * kPi / 180.0;
    const double x = (longitude + 180.0) / 360.0 * size;
    const double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / kPi) / 2.0 * size;
    return {x, y};
}

double latitudeAt(double worldY, int zoom) {
    const double n = kPi - 2.0 * kPi * worldY / worldSize(zoom);
    return 180.0 / kPi * std::atan(std::sinh(n));
}

double longitudeAt(double worldX, int zoom) {
    return worldX / worldSize(zoom) * 360.0 - 180.0;
}

double gridStep(double minDegrees) {
    // Written as a negation so that NaN is caught too.
    if (!(minDegrees > 0) || !std::isfinite(minDegrees)) {
        return 1.0;
    }
    // For 0.03 the base is 0.01, and 0.05 is the first multiple that is large enough.
    const double base = std::pow(10.0, std::floor(std::log10(minDegrees)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (base * m >= minDegrees * (1 - 1e-9)) {
            return base * m;
        }
    }
    return base * 10.0;
}

std::string latitudeLabel(double latitude, double step) {
    return degreeLabel(latitude, step, "N", "S");
}

std::string longitudeLabel(double longitude, double step) {
    return degreeLabel(longitude, step, "E", "W");
}

} // namespace eng
