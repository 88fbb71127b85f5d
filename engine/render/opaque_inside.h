#pragma once

struct SDL_Surface;

namespace eng {

// A rectangle of texels of a picture with alpha in which every texel is fully opaque (x0, y0 inclusive, x1,
// y1 exclusive); empty when there is none worth knowing. A rounded card, say: what lies inside its corners.
struct TexelBox {
    int x0{0}, y0{0}, x1{0}, y1{0};
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Found from the middle row and the middle column outwards (the larger of the two rectangles they give);
// only for 32-bit pictures with an alpha mask, else empty.
TexelBox opaqueInside(const SDL_Surface& surface);

} // namespace eng
