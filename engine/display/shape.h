#pragma once
#include "engine/display/display_object.h"

#include <optional>

namespace eng {

// A rectangle with optional rounded corners, filled and/or stroked. Dumped as "rect".
class RectShape : public DisplayObject {
public:
    static std::shared_ptr<RectShape> create(float w, float h, float cornerRadius = 0);

    std::optional<Color> fill{Color{255, 255, 255, 255}};
    std::optional<Color> stroke;
    float strokeWidth{1};
    float cornerRadius{0};

    Vec2 size() const override { return {w_, h_}; }
    void setSize(float w, float h) override { w_ = w, h_ = h; }
    std::string kind() const override { return "rect"; }
    void draw(RenderContext& ctx, const Affine& parentTransform, float parentAlpha) const override;

protected:
    RectShape(float w, float h, float radius);

private:
    float w_;
    float h_;
};

// A straight line from (x, y) to (x + dx, y + dy) in the parent's units. Dumped as "line"; never hit by
// touches.
class Line : public DisplayObject {
public:
    static std::shared_ptr<Line> create(float dx, float dy, Color color, float width = 1);

    Color color;
    float width;

    Vec2 size() const override { return {dx_, dy_}; }
    void setSize(float w, float h) override { dx_ = w, dy_ = h; }
    bool hitTest(Vec2) const override { return false; }
    Rect localBounds() const override; // the stroke's area: the end points' box widened by half the width
    std::string kind() const override { return "line"; }
    void draw(RenderContext& ctx, const Affine& parentTransform, float parentAlpha) const override;

protected:
    Line(float dx, float dy, Color c, float w);

private:
    float dx_;
    float dy_;
};

using RectShapeRef = std::shared_ptr<RectShape>;
using LineRef = std::shared_ptr<Line>;

} // namespace eng
