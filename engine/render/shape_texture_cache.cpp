/*
 * Draws rounded rectangles in software and keeps them as textures, one per size, radius and
 * stroke. A lookup stamps its entry with the caller's frame; on a miss the shape is computed pixel
 * by pixel from a signed distance, uploaded and added to the byte total. Trimming goes by those
 * stamps, so lookups and trims must use the same frame counter.
 */
#include "engine/render/shape_texture_cache.h"

#include "engine/render/cache_trim.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Signed distance from a point to a rounded box centred on (0, 0) with half sizes hx, hy and corner radius r.
float roundBoxDistance(float px, float py, float hx, float hy, float r) {
    // Folding by fabs leaves one quadrant to solve, measured from the centre of its corner circle.
    // With hx 10, hy 5 and r 2, the point (10, 0) gives qx 2 and qy -3, so 2 + 0 - 2 = 0: on the
    // edge. Inside is negative.
    const float qx = std::fabs(px) - (hx - r);
    const float qy = std::fabs(py) - (hy - r);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Turns a distance in pixels into a soft edge one pixel wide: 0.5 on the edge itself, 1 from half
// a pixel inside, 0 from half a pixel outside.
float coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

SurfacePtr drawRoundRect(int w, int h, float radius, float stroke) {
    SurfacePtr s{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!s) {
        return nullptr;
    }
    const float hx = static_cast<float>(w) / 2;
    const float hy = static_cast<float>(h) / 2;
    const float r = std::min({radius, hx, hy});
    // A stroke as thick as the smaller half size would leave no hole, so such a shape is filled.
    const bool outline = stroke > 0 && stroke < std::min(hx, hy);
    const float ihx = hx - stroke;
    const float ihy = hy - stroke;
    const float ir = std::max(r - stroke, 0.0f);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        const float py = static_cast<float>(y) + 0.5f - hy;
        for (int x = 0; x < w; ++x) {
            const float px = static_cast<float>(x) + 0.5f - hx;
            float c = coverage(roundBoxDistance(px, py, hx, hy, r));
            if (outline) {
                c = std::max(0.0f, c - coverage(roundBoxDistance(px, py, ihx, ihy, ir)));
            }
            const auto a = static_cast<Uint32>(std::lround(c * 255));
            row[x] = (a << 24) | 0x00FFFFFFu;
        }
    }
    return s;
}

} // namespace

SDL_Texture* ShapeTextureCache::roundRect(int widthPx, int heightPx, float radiusPx, float strokePx,
                                          uint64_t frame) {
    const int w = std::clamp(widthPx, 1, maxSide);
    const int h = std::clamp(heightPx, 1, maxSide);
    // Radius and stroke are keyed in quarter pixels and drawn from the rounded values: 3.1 becomes
    // 12 and is drawn as 3.0, so near-equal requests share one texture whichever comes first.
    const int rq = static_cast<int>(std::lround(std::max(radiusPx, 0.0f) * 4));
    const int sq = static_cast<int>(std::lround(std::max(strokePx, 0.0f) * 4));
    auto [it, inserted] = entries_.try_emplace(std::make_tuple(w, h, rq, sq));
    Entry& e = it->second;
    e.usedFrame = frame;
    if (inserted) {
        SurfacePtr s = drawRoundRect(w, h, static_cast<float>(rq) / 4, static_cast<float>(sq) / 4);
        if (s) {
            e.texture.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
            ++created_;
        }
        if (e.texture) {
            SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
            e.bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
            bytes_ += e.bytes;
        }
    }
    return e.texture.get();
}

// Kept outside the entries, so trimming leaves it alone and the byte total does not include it.
SDL_Texture* ShapeTextureCache::white() {
    if (!white_) {
        SurfacePtr s{SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888)};
        if (s) {
            SDL_FillRect(s.get(), nullptr, 0xFFFFFFFFu);
            white_.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
            ++created_;
        }
        if (white_) {
            SDL_SetTextureBlendMode(white_.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(white_.get(), SDL_ScaleModeNearest);
        }
    }
    return white_.get();
}

void ShapeTextureCache::trim(uint64_t frame) {
    dropUnused(entries_, bytes_, frame, keepFrames);
}

void ShapeTextureCache::releaseUnused(uint64_t frame) {
    dropUnused(entries_, bytes_, frame, 0);
}

} // namespace eng
