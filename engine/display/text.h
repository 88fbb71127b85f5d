#pragma once
#include "engine/display/display_object.h"
#include <cstdint>

#include <memory>

namespace eng {

struct TextLayout;

enum class FontWeight { Regular, Bold };
enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float fontSize{24};
    FontWeight weight{FontWeight::Regular};
    Color color{0, 0, 0, 255};
    TextAlign align{TextAlign::Left}; // alignment of lines within the box (matters with a wrap width)
    float wrapWidth{0};               // 0: one line; otherwise lines are broken at spaces to fit this width
};

// Text in the system font, any UTF-8 (Latin, Cyrillic, Japanese: glyphs fall back across the font set; a
// glyph no font has draws as a box, never crashes). The box is the measured text; with wrapWidth > 0 its
// width is wrapWidth.
class Text : public DisplayObject {
public:
    static std::shared_ptr<Text> create(std::string text, TextStyle style);

    const std::string& text() const { return text_; }
    void setText(std::string t);
    const TextStyle& style() const { return style_; }
    void setStyle(TextStyle s);
    void setColor(Color c) { style_.color = c; } // colour does not change the layout
    // Width and height of the text as laid out, in canvas units (what callers squeeze to a width with).
    float measuredWidth() const;
    float measuredHeight() const;

    Vec2 size() const override;
    std::string kind() const override { return "text"; }
    std::string label() const override { return text_; }
    void draw(RenderContext& ctx, const Affine& parentTransform, float parentAlpha) const override;

    // Width of a text in the given style without creating an object.
    static float measure(const std::string& text, float fontSize, FontWeight weight);

    // The lines as laid out (computed once per text and style).
    const TextLayout& layout() const;

protected:
    Text(std::string text, TextStyle style);

private:
    std::string text_;
    TextStyle style_;
    mutable std::shared_ptr<const TextLayout> layout_;
    mutable uint64_t layoutGeneration_{0}; // the font library's generation the layout was made with
};

using TextRef = std::shared_ptr<Text>;

} // namespace eng
