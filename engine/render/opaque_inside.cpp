/*
 * Looks for a large opaque rectangle in a 32-bit picture without searching all of them.
 * opaqueInside() turns away surfaces whose pixels it cannot read directly, then runs fromMiddle()
 * along the middle row and, through a transposed Alpha, along the middle column, and keeps the
 * larger box.
 */
#include "engine/render/opaque_inside.h"

#include <SDL.h>

#include <cstdint>

namespace eng {
namespace {

// Alpha of a 32-bit picture, read along (x, y) or, transposed, along (y, x).
struct Alpha {
    const SDL_Surface& s;
    bool transposed;
    bool opaque(int i, int j) const {
        const int x = transposed ? j : i, y = transposed ? i : j;
        const auto* row =
            static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch;
        std::uint32_t p = 0;
        // Copied out because a byte pointer promises no alignment for a 32-bit read.
        SDL_memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
        return (p & s.format->Amask) == s.format->Amask;
    }
    bool lineOpaque(int j, int i0, int i1) const {
        for (int i = i0; i < i1; ++i) {
            if (!opaque(i, j)) {
                return false;
            }
        }
        return true;
    }
};

long long area(const TexelBox& b) {
    return b.empty() ? 0 : static_cast<long long>(b.x1 - b.x0) * (b.y1 - b.y0);
}

// The opaque run through the middle line (w along it, h across), widened across while every texel stays
// opaque.
TexelBox fromMiddle(const Alpha& a, int w, int h) {
    const int mj = h / 2;
    int i0 = w / 2, i1 = w / 2;
    // One see-through texel at the centre gives an empty box, however opaque the rest is.
    if (!a.opaque(i0, mj)) {
        return {};
    }
    while (i0 > 0 && a.opaque(i0 - 1, mj)) {
        --i0;
    }
    // i1 is exclusive and starts on the centre texel, already known to be opaque, so the run is at
    // least one texel long.
    while (i1 < w && a.opaque(i1, mj)) {
        ++i1;
    }
    int j0 = mj, j1 = mj + 1;
    while (j0 > 0 && a.lineOpaque(j0 - 1, i0, i1)) {
        --j0;
    }
    while (j1 < h && a.lineOpaque(j1, i0, i1)) {
        ++j1;
    }
    // Transposed, i counts rows and j columns, so the pairs swap back into x and y.
    return a.transposed ? TexelBox{j0, i0, j1, i1} : TexelBox{i0, j0, i1, j1};
}

} // namespace

TexelBox opaqueInside(const SDL_Surface& surface) {
    if (surface.format == nullptr || surface.format->BytesPerPixel != 4 || surface.format->Amask == 0 ||
        surface.w <= 0 || surface.h <= 0 || SDL_MUSTLOCK(&surface)) {
        return {};
    }
    const TexelBox row = fromMiddle(Alpha{surface, false}, surface.w, surface.h);
    const TexelBox column = fromMiddle(Alpha{surface, true}, surface.h, surface.w);
    return area(row) >= area(column) ? row : column;
}

} // namespace eng
