#include "engine/display/geometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) {
        // A collapsed transform (scale 0, e.g. mid-flip) maps everything to one point: nothing can be hit, so
        // any finite answer that keeps callers away from division by zero will do.
        return {0, 0, 0, 0, -1e9f, -1e9f};
    }
    const float inv = 1.0f / det;
    const float ia = d * inv;
    const float ib = -b * inv;
    const float ic = -c * inv;
    const float id = a * inv;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine Affine::rotate(float degrees) {
    // Canvas y grows downwards, so the usual counter-clockwise matrix turns clockwise on screen.
    const double rad = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const float cs = static_cast<float>(std::cos(rad));
    const float sn = static_cast<float>(std::sin(rad));
    return {cs, sn, -sn, cs, 0, 0};
}

Rect transformedBounds(const Affine& t, const Rect& r) {
    if (t.b == 0 && t.c == 0) {
        // Scale and move only, as for most of what is drawn: two corners say it all.
        const float x0 = t.a * r.x + t.tx, x1 = t.a * (r.x + r.w) + t.tx;
        const float y0 = t.d * r.y + t.ty, y1 = t.d * (r.y + r.h) + t.ty;
        return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    }
    const Vec2 p[4] = {t.apply({r.x, r.y}), t.apply({r.x + r.w, r.y}), t.apply({r.x, r.y + r.h}),
                       t.apply({r.x + r.w, r.y + r.h})};
    float l = p[0].x, rt = p[0].x, tp = p[0].y, bt = p[0].y;
    for (const Vec2& q : p) {
        l = std::min(l, q.x);
        rt = std::max(rt, q.x);
        tp = std::min(tp, q.y);
        bt = std::max(bt, q.y);
    }
    return {l, tp, rt - l, bt - tp};
}

Rect unite(const Rect& a, const Rect& b) {
    const float l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    const float r = std::max(a.x + a.w, b.x + b.w), btm = std::max(a.y + a.h, b.y + b.h);
    return {l, t, r - l, btm - t};
}

} // namespace eng
