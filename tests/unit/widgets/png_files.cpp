/*
 * Draws simple pictures on SDL surfaces, saves them as PNG files and reads single pixels back, so
 * tests can make their own images and check colours in screenshots. Surfaces are owned by
 * SurfacePtr, so early returns free them too. Failures are reported as false, never thrown.
 * Drawing and reading both use RGBA32, whose bytes lie in memory as red, green, blue, alpha on
 * every platform; readPixel() relies on that order.
 */
#include "tests/unit/widgets/png_files.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>

namespace widgets_test {

namespace {
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;
} // namespace

bool writePng(const std::string& path, int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    SurfacePtr s{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)};
    if (!s) {
        return false;
    }
    const Uint32 frame = SDL_MapRGBA(s->format, r / 2, g / 2, b / 2, 255);
    const Uint32 fill = SDL_MapRGBA(s->format, r, g, b, 255);
    SDL_FillRect(s.get(), nullptr, frame);
    // A twentieth of the shorter side, but at least one pixel: 256 x 256 gets 12, while 10 x 10
    // would round down to 0 and lose its frame.
    const int border = std::max(1, std::min(w, h) / 20);
    SDL_Rect inner{border, border, w - 2 * border, h - 2 * border};
    SDL_FillRect(s.get(), &inner, fill);
    return IMG_SavePNG(s.get(), path.c_str()) == 0;
}

namespace {
// Blends from a (t = 0) to b (t = 1) per channel and drops the fraction: 92 to 200 at 0.5 gives
// 146. The channels are ints, so a falling one gives a negative difference instead of wrapping.
Uint32 mix(const SDL_PixelFormat* f, const Rgb& a, const Rgb& b, float t) {
    auto lerp = [t](int x, int y) {
        return static_cast<Uint8>(static_cast<float>(x) + (static_cast<float>(y - x)) * t);
    };
    return SDL_MapRGBA(f, lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), 255);
}
void fill(SDL_Surface* s, int x, int y, int w, int h, Uint32 c) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, c);
}
} // namespace

bool writeStreetPng(const std::string& path, int w, int h, int variant) {
    SurfacePtr s{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)};
    if (!s) {
        return false;
    }
    static const Rgb skiesTop[] = {{92, 148, 210}, {236, 150, 96}, {70, 110, 170}, {120, 170, 220}};
    static const Rgb skiesLow[] = {{200, 224, 240}, {250, 214, 160}, {180, 190, 220}, {226, 236, 244}};
    static const Rgb houses[] = {
        {196, 83, 47}, {226, 170, 90}, {214, 128, 84}, {236, 206, 150}, {170, 96, 70}};
    // % keeps the sign in C++, so a negative variant needs the second step: -1 % 4 is -1, plus 4
    // is 3. The result is always a valid index into the sky tables.
    const int v = ((variant % 4) + 4) % 4;
    const SDL_PixelFormat* f = s->format;
    const int horizon = h * 62 / 100;
    // One-pixel rows make the gradient. A horizon of 0 skips the loop, so the division by it never
    // happens.
    for (int y = 0; y < horizon; ++y) {
        fill(s.get(), 0, y, w, 1,
             mix(f, skiesTop[v], skiesLow[v], static_cast<float>(y) / static_cast<float>(horizon)));
    }
    fill(s.get(), 0, horizon, w, h - horizon, SDL_MapRGBA(f, 120, 112, 104, 255));
    fill(s.get(), 0, horizon, w, std::max(2, h / 60), SDL_MapRGBA(f, 90, 84, 78, 255));
    // Houses of different widths and heights standing on the horizon.
    int x = -w / 20;
    for (int i = 0; x < w; ++i) {
        // Multiplying by i and taking the remainder varies the sizes but gives the same picture on
        // every run. For w = 640 and v = 0 the first house is 106 wide and the second 106 + 2 *
        // 640 / 40 = 138.
        const int hw = w / 6 + ((i * 37 + v * 11) % 5) * w / 40;
        const int hh = h / 4 + ((i * 53 + v * 7) % 4) * h / 14;
        const Rgb c = houses[(i + v) % 5];
        fill(s.get(), x, horizon - hh, hw, hh,
             SDL_MapRGBA(f, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b), 255));
        fill(s.get(), x, horizon - hh, hw, std::max(2, h / 50),
             SDL_MapRGBA(f, 110, 60, 40, 255)); // the roof line
        const int win = std::max(3, w / 40);
        // The bounds leave two window sizes of room, and a window is one and a half high, so each
        // ends above the pavement and inside its house wall.
        for (int wy = horizon - hh + win * 2; wy + win * 2 < horizon; wy += win * 3) {
            for (int wx = x + win; wx + win * 2 < x + hw; wx += win * 3) {
                fill(s.get(), wx, wy, win, win + win / 2, SDL_MapRGBA(f, 60, 52, 60, 255));
            }
        }
        x += hw;
    }
    return IMG_SavePNG(s.get(), path.c_str()) == 0;
}

bool readPixel(const std::string& path, int x, int y, Rgb& out) {
    SurfacePtr loaded{IMG_Load(path.c_str())};
    if (!loaded) {
        return false;
    }
    // IMG_Load keeps the file's own pixel format, which may be a palette or have no alpha;
    // converting makes each pixel four bytes, as the arithmetic below needs.
    SurfacePtr s{SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0)};
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) {
        return false;
    }
    // Rows are pitch bytes apart, which can be more than w * 4 when SDL pads them.
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    const Uint8* px = row + static_cast<ptrdiff_t>(x) * 4;
    out = {px[0], px[1], px[2]};
    return true;
}

} // namespace widgets_test
