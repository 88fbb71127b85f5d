#pragma once
#include <string>

namespace eng {

// Web Mercator ("XYZ" tiles): at zoom z the world is 256 * 2^z units wide; x grows east, y grows south.
struct WorldPoint {
    double x{0};
    double y{0};
};

constexpr double kTileUnits = 256;
constexpr double kMaxLatitude = 85.05112878; // where the square world ends

double worldSize(int zoom);
WorldPoint toWorld(double latitude, double longitude, int zoom);
double latitudeAt(double worldY, int zoom);
double longitudeAt(double worldX, int zoom);

// A round step (1, 2 or 5 times a power of ten, in degrees) that puts grid lines at least `minDegrees` apart.
double gridStep(double minDegrees);
// "41.905° N", "12.495° E", "0.5° W": as many decimals as the step needs.
std::string latitudeLabel(double latitude, double step);
std::string longitudeLabel(double longitude, double step);

} // namespace eng
