#pragma once
// What the frame benchmarks share: frame timing and statistics, and "SDL alone", the software renderer
// drawing onto one offscreen surface of the canvas at a device scale, with text lines rasterised by the
// engine's font library so both sides draw the same textures.
#include "engine/display/text.h"
#include "engine/render/font_library.h"
#include "engine/render/sdl_handles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace bench {

inline constexpr int warmUpFrames = 30;
inline constexpr int measuredFrames = 300;

// Runs the warm-up frames, then times each measured frame (ms).
template <class Frame> std::vector<double> timeFrames(Frame frame) {
    using Clock = std::chrono::steady_clock;
    for (int n = 0; n < warmUpFrames; ++n) {
        frame(n);
    }
    std::vector<double> ms;
    for (int n = 0; n < measuredFrames; ++n) {
        const auto start = Clock::now();
        frame(warmUpFrames + n);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return ms;
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// A 185 x 95 picture per estate, each its own colours, like downloaded photos (opaque).
inline void writeThumbnail(const std::string& path, int seed) {
    eng::SurfacePtr s{SDL_CreateRGBSurfaceWithFormat(0, 185, 95, 24, SDL_PIXELFORMAT_RGB24)};
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            row[3 * x] = static_cast<Uint8>(x + seed * 37);
            row[3 * x + 1] = static_cast<Uint8>(90 + y + seed * 11);
            row[3 * x + 2] = static_cast<Uint8>(220 - x / 2 + seed * 5);
        }
    }
    IMG_SavePNG(s.get(), path.c_str());
}

// One line of text as a texture, rasterised at the pixel size the engine uses for it.
struct Line {
    eng::TexturePtr texture;
    int w{0};
    int h{0};
};

inline Line lineTexture(SDL_Renderer* r, const std::string& text, eng::FontWeight weight, float size,
                        float scale) {
    const int px = std::clamp(static_cast<int>(std::lround(size * scale)), 1, 1000);
    eng::SurfacePtr s = eng::FontLibrary::instance().renderLine(text, weight, px);
    Line l;
    if (!s) {
        return l;
    }
    l.texture.reset(SDL_CreateTextureFromSurface(r, s.get()));
    SDL_SetTextureBlendMode(l.texture.get(), SDL_BLENDMODE_BLEND);
    l.w = s->w;
    l.h = s->h;
    return l;
}

// SDL's software renderer on an offscreen surface of the canvas (640 x 960 units) at a device scale.
class SoftwareTarget {
public:
    explicit SoftwareTarget(float scale)
        : surface_{SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(std::lround(640 * scale)),
                                                  static_cast<int>(std::lround(960 * scale)), 32,
                                                  SDL_PIXELFORMAT_ARGB8888)},
          renderer_{SDL_CreateSoftwareRenderer(surface_.get())} {}
    ~SoftwareTarget() { SDL_DestroyRenderer(renderer_); }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_.get(); }

private:
    eng::SurfacePtr surface_;
    SDL_Renderer* renderer_;
};

} // namespace bench
