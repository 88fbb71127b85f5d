#pragma once
#include "engine/display/geometry.h"
#include "engine/display/image.h"
#include "engine/display/text.h"

#include <string>

namespace eng {

struct TextLayout;

// What display objects draw with. Transforms map local units to canvas units; the renderer maps canvas units
// to pixels (device scale and letterbox offset). Clips are canvas rectangles and nest (intersect).
class RenderContext {
public:
    virtual ~RenderContext() = default;
    virtual void drawImage(const std::string& file, ImageSource source, const Affine& t, float w, float h,
                           float alpha) = 0;
    virtual void fillRoundRect(const Affine& t, float w, float h, float radius, Color c, float alpha) = 0;
    virtual void strokeRoundRect(const Affine& t, float w, float h, float radius, float width, Color c,
                                 float alpha) = 0;
    virtual void drawLine(const Affine& t, Vec2 from, Vec2 to, float width, Color c, float alpha) = 0;
    virtual void drawText(const std::string& text, const TextStyle& style, const Affine& t, float alpha) = 0;
    // A text already laid out (what Text objects keep), so drawing does not measure again.
    virtual void drawTextLayout(const TextLayout& layout, Color color, const Affine& t, float alpha) = 0;
    // True when nothing drawn inside this local rectangle can show (outside the clip and the target): a group
    // of a long list scrolled away is then skipped whole.
    virtual bool clippedAway(const Affine& t, const Rect& local) const {
        (void)t, (void)local;
        return false;
    }
    virtual void pushClip(const Rect& canvasRect) = 0;
    virtual void popClip() = 0;
};

} // namespace eng
