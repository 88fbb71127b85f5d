/*
 * Lets a test ask what colour a headless engine drew at a point given in canvas units. Points and
 * rectangles are multiplied by the device scale, then read from the offscreen surface, and near()
 * compares the colours found.
 */
#pragma once
#include "engine/engine.h"
#include "engine/render/offscreen_renderer.h"

#include <SDL.h>

namespace eng::testing_pixels {

// Reads the offscreen canvas of a headless engine (after a frame has been drawn).
inline SDL_Surface* canvas(Engine& engine) {
    // The cast gives null for a renderer that is not offscreen, and pixelAt answers null with
    // transparent black.
    auto* offscreen = dynamic_cast<OffscreenRenderer*>(&engine.renderer());
    return offscreen != nullptr ? offscreen->surface() : nullptr;
}

inline Color pixelAt(SDL_Surface* s, int x, int y) {
    Color c{0, 0, 0, 0};
    if (s == nullptr || x < 0 || y < 0 || x >= s->w || y >= s->h) {
        return c;
    }
    // Assumes four bytes a pixel. The pitch is in bytes, so the row offset is added before the
    // cast to Uint32.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    SDL_GetRGBA(row[x], s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// The pixel under a canvas point.
inline Color canvasPixel(Engine& engine, Vec2 p) {
    const float s = engine.deviceScale();
    return pixelAt(canvas(engine), static_cast<int>(p.x * s), static_cast<int>(p.y * s));
}

// How many pixels in a canvas rectangle differ from `background`.
inline int inkedPixels(Engine& engine, Rect r, Color background) {
    SDL_Surface* s = canvas(engine);
    const float k = engine.deviceScale();
    int count = 0;
    for (int y = static_cast<int>(r.y * k); y < static_cast<int>((r.y + r.h) * k); ++y) {
        for (int x = static_cast<int>(r.x * k); x < static_cast<int>((r.x + r.w) * k); ++x) {
            const Color c = pixelAt(s, x, y);
            if (c.r != background.r || c.g != background.g || c.b != background.b) {
                ++count;
            }
        }
    }
    return count;
}

// Alpha is not compared, so a read outside the surface also counts as near black.
inline bool near(Color a, Color b, int tolerance = 8) {
    const auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

} // namespace eng::testing_pixels
