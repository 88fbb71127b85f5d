#pragma once
#include "engine/display/geometry.h"

#include <string>

namespace eng {

// Fits the canvas into a window with one scale and centring offsets (aspect ratio kept); the bands left over
// show whatever is drawn beyond the canvas edges.
struct Letterbox {
    float scale{1};   // pixels per canvas unit
    float offsetX{0}; // pixels
    float offsetY{0};

    static Letterbox fit(int windowW, int windowH, float canvasW = 640, float canvasH = 960);
    Vec2 toCanvas(Vec2 windowPixel) const {
        return {(windowPixel.x - offsetX) / scale, (windowPixel.y - offsetY) / scale};
    }
    Vec2 toWindow(Vec2 canvas) const { return {canvas.x * scale + offsetX, canvas.y * scale + offsetY}; }
};

// "@2" choice: the high-resolution variant is drawn when the device scale reaches the threshold.
bool useHiResVariant(float deviceScale, float threshold);
// "name.png" -> "name@2.png" (the suffix goes before the extension).
std::string hiResName(const std::string& fileName);

} // namespace eng
