#include "engine/render/draw_list.h"
#include "engine/render/opaque_inside.h"
#include "engine/render/sdl_handles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace eng {
namespace {

using Box = DrawList::Box;

struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;

float area(const std::vector<Box>& boxes) {
    float sum = 0;
    for (const Box& b : boxes) {
        sum += (b.x1 - b.x0) * (b.y1 - b.y0);
    }
    return sum;
}

// What the covers leave of a rectangle: no part under a cover, no two parts overlapping, nothing left out,
// and bands of the same sides joined.
TEST(DrawListParts, WhatCoversLeaveOfARectangle) {
    struct Case {
        const char* what;
        std::vector<Box> covers;
        float left; // pixels
        std::size_t parts;
    };
    const Box r{0, 0, 100, 100};
    const Case cases[] = {
        {"no cover", {}, 10000, 1},
        {"a cover of all", {{-5, -5, 105, 105}}, 0, 0},
        {"a card in the middle", {{10, 10, 90, 90}}, 10000 - 6400, 4},
        {"two rows with a gap", {{10, 0, 90, 40}, {10, 50, 90, 100}}, 2000 + 800, 5}, // sides joined per band
        {"outside", {{200, 200, 300, 300}}, 10000, 1},
        {"empty cover", {{50, 50, 50, 60}}, 10000, 1},
    };
    for (const Case& c : cases) {
        std::vector<Box> parts;
        DrawList::uncovered(r, c.covers, parts);
        EXPECT_EQ(parts.size(), c.parts) << c.what;
        EXPECT_FLOAT_EQ(area(parts), c.left) << c.what;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(parts[i].inside(r)) << c.what;
            for (const Box& k : c.covers) {
                EXPECT_TRUE(parts[i].cut(k).empty()) << c.what;
            }
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                EXPECT_TRUE(parts[i].cut(parts[j]).empty()) << c.what;
            }
        }
    }
}

SurfacePtr argbSurface(int w, int h) {
    return SurfacePtr{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
}

void put(SDL_Surface& s, int x, int y, Uint32 argb) {
    static_cast<Uint32*>(s.pixels)[y * (s.pitch / 4) + x] = argb;
}

// A card: opaque inside, corners cut away (transparent), a see-through band along the top.
SurfacePtr card(int w, int h, int corner, int band) {
    SurfacePtr s = argbSurface(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool cornerCut = (x < corner || x >= w - corner) && (y < corner || y >= h - corner);
            const Uint32 colour = 0x00C04020u | (static_cast<Uint32>((x * 7 + y * 3) % 200) << 8);
            put(*s, x, y, cornerCut ? 0 : (y < band ? 0x80000000u : 0xFF000000u) | colour);
        }
    }
    return s;
}

TEST(OpaqueInside, IsTheRectangleOfOpaqueTexelsThroughTheMiddle) {
    // Between the corners the whole height (180 x 100) is larger than the whole width between them (200 x
    // 80).
    const SurfacePtr rounded = card(200, 100, 10, 0);
    const TexelBox r = opaqueInside(*rounded);
    EXPECT_EQ(r.x0, 10);
    EXPECT_EQ(r.x1, 190);
    EXPECT_EQ(r.y0, 0);
    EXPECT_EQ(r.y1, 100);
    const SurfacePtr banded = card(200, 100, 10, 30);
    const TexelBox b = opaqueInside(*banded);
    EXPECT_EQ(b.x0, 10);
    EXPECT_EQ(b.x1, 190);
    EXPECT_EQ(b.y0, 30);
    EXPECT_EQ(b.y1, 100);
    const SurfacePtr clear = card(50, 50, 25, 0); // the middle texel is a corner's: transparent
    EXPECT_TRUE(opaqueInside(*clear).empty());
    SurfacePtr rgb{SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 24, SDL_PIXELFORMAT_RGB24)};
    EXPECT_TRUE(opaqueInside(*rgb).empty()); // no alpha: its draws do not blend anyway
}

// Painting in parts (covered parts left out, a blended card's opaque inside without blending, no clear under
// full cover) gives the very pixels of painting each command whole, the background flipped or not, and a draw
// painted in parts makes one draw call for its parts painted without blending and one for those blended.
TEST(DrawListParts, PaintingInPartsGivesTheSamePixels) {
    // Large enough to be painted in parts; powers of two, as the software renderer turns a part's texture
    // coordinates back into whole texels, which is exact only for those sizes.
    constexpr int w = 512, h = 512;
    struct Painted {
        std::vector<Uint32> pixels;
        std::size_t calls;
    };
    const auto paintWith = [&](DrawList::Parts parts, std::uint8_t flip) {
        SurfacePtr target = argbSurface(w, h);
        RendererPtr r{SDL_CreateSoftwareRenderer(target.get())};
        SurfacePtr back = argbSurface(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                put(*back, x, y, 0xFF000000u | static_cast<Uint32>(x * 1000 + y * 77 + 1));
            }
        }
        const SurfacePtr cardPixels = card(260, 130, 16, 12);
        TexturePtr backT{SDL_CreateTextureFromSurface(r.get(), back.get())};
        TexturePtr cardT{SDL_CreateTextureFromSurface(r.get(), cardPixels.get())};
        DrawList list;
        DrawCommand c;
        c.op = DrawCommand::Op::Copy;
        c.texture = backT.get();
        c.flip = flip;
        c.x = 0, c.y = 0, c.w = w, c.h = h;
        list.add(c); // the background, mostly under the cards
        c.flip = 0;
        list.setClip(0, 20, w, 340);
        for (int row = 0; row < 3; ++row) {
            DrawCommand k = c;
            k.texture = cardT.get();
            k.blend = true;
            k.x = 30, k.y = static_cast<float>(row * 140), k.w = 260, k.h = 130;
            const TexelBox inside = opaqueInside(*cardPixels);
            k.ox0 = k.x + static_cast<float>(inside.x0) + 1, k.ox1 = k.x + static_cast<float>(inside.x1) - 1;
            k.oy0 = k.y + static_cast<float>(inside.y0) + 1, k.oy1 = k.y + static_cast<float>(inside.y1) - 1;
            list.add(k);
        }
        list.setClip(0, 0, -1, -1);
        DrawCommand fill;
        fill.op = DrawCommand::Op::Fill;
        fill.tint = {30, 60, 90, 255};
        fill.x = 0, fill.y = 360, fill.w = w, fill.h = 40;
        list.add(fill);
        list.paint(r.get(), parts);
        SDL_RenderPresent(r.get());
        const auto* p = static_cast<const Uint32*>(target->pixels);
        return Painted{std::vector<Uint32>(p, p + w * h), list.callsInLastPaint()};
    };
    for (const int flip : {SDL_FLIP_NONE, SDL_FLIP_HORIZONTAL, SDL_FLIP_VERTICAL}) {
        SCOPED_TRACE(flip);
        const Painted whole = paintWith(DrawList::Parts::WhereClipsArePerPixel,
                                        static_cast<std::uint8_t>(flip)); // software: whole
        const Painted parts = paintWith(DrawList::Parts::Always, static_cast<std::uint8_t>(flip));
        EXPECT_EQ(std::count(whole.pixels.begin(), whole.pixels.end(), 0xFF000000u), 0);
        EXPECT_TRUE(whole.pixels == parts.pixels);
        EXPECT_EQ(whole.calls, 5u); // background, three cards, fill
        // The background's many parts in one call, the middle card (the only one large enough) in two: its
        // inside and its edges.
        EXPECT_EQ(parts.calls, 6u);
    }
}

} // namespace
} // namespace eng
