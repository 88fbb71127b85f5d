#pragma once
#include <algorithm>
#include <cstdint>

namespace eng {

// Canvas units (the 640 x 960 virtual canvas) unless a name says otherwise.
struct Vec2 {
    float x{0};
    float y{0};
};

struct Rect {
    float x{0};
    float y{0};
    float w{0};
    float h{0};

    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    Rect intersect(const Rect& o) const {
        float l = std::max(x, o.x), t = std::max(y, o.y);
        float r = std::min(x + w, o.x + o.w), b = std::min(y + h, o.y + o.h);
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
    }
};

struct Color {
    uint8_t r{255};
    uint8_t g{255};
    uint8_t b{255};
    uint8_t a{255};
    bool operator==(const Color&) const = default;
};

// A 2D affine transform: canvas = M * local.
struct Affine {
    float a{1}, b{0}, c{0}, d{1}, tx{0}, ty{0}; // x' = a*x + c*y + tx; y' = b*x + d*y + ty

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const;
    static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotate(float degrees);
};

// The axis-aligned bounds of a rectangle after a transform.
Rect transformedBounds(const Affine& t, const Rect& r);
// The smallest rectangle holding both.
Rect unite(const Rect& a, const Rect& b);

// The canvas in canvas units.
inline constexpr float canvasWidth = 640;
inline constexpr float canvasHeight = 960;

} // namespace eng
