/*
 * Draws rectangles and straight lines from their public style fields, which are read afresh at
 * each draw, so a change needs no further call. Both kinds do their drawing between beginDraw()
 * and endDraw(), and a size or width that is not positive skips only the drawing, since the pushed
 * mask must still be popped.
 */
#include "engine/display/shape.h"

#include "engine/render/render_context.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::shared_ptr<RectShape> RectShape::create(float w, float h, float cornerRadius) {
    return makeShared<RectShape>(w, h, cornerRadius);
}

RectShape::RectShape(float w, float h, float radius) : cornerRadius{radius}, w_{w}, h_{h} {}

void RectShape::draw(RenderContext& ctx, const Affine& parentTransform, float parentAlpha) const {
    Affine t;
    float a = 1;
    if (!beginDraw(ctx, parentTransform, parentAlpha, t, a)) {
        return;
    }
    if (w_ > 0 && h_ > 0) {
        // At most half the shorter side: 100 x 20 with a corner radius of 15 gets 10. The check
        // above keeps the upper limit positive, as std::clamp needs.
        const float radius = std::clamp(cornerRadius, 0.0f, std::min(w_, h_) / 2);
        if (fill) {
            ctx.fillRoundRect(t, w_, h_, radius, *fill, a);
        }
        if (stroke && strokeWidth > 0) {
            ctx.strokeRoundRect(t, w_, h_, radius, strokeWidth, *stroke, a);
        }
    }
    endDraw(ctx);
}

std::shared_ptr<Line> Line::create(float dx, float dy, Color color, float width) {
    return makeShared<Line>(dx, dy, color, width);
}

Line::Line(float dx, float dy, Color c, float w) : color{c}, width{w}, dx_{dx}, dy_{dy} {}

Rect Line::localBounds() const {
    // For dx -10, dy 0 and width 4 this gives (-12, -2, 14, 4).
    const float half = std::max(width, 0.0f) / 2;
    const float l = std::min(0.0f, dx_) - half, t = std::min(0.0f, dy_) - half;
    return {l, t, std::abs(dx_) + 2 * half, std::abs(dy_) + 2 * half};
}

void Line::draw(RenderContext& ctx, const Affine& parentTransform, float parentAlpha) const {
    Affine t;
    float a = 1;
    if (!beginDraw(ctx, parentTransform, parentAlpha, t, a)) {
        return;
    }
    if (width > 0) {
        ctx.drawLine(t, {0, 0}, {dx_, dy_}, width, color, a);
    }
    endDraw(ctx);
}

} // namespace eng
