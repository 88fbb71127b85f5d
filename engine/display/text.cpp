/*
 * Shows text through a layout that is made when first needed and then shared by measuring and
 * drawing. Changing the text or style only drops it; the next layout() call builds it again.
 */
#include "engine/display/text.h"

#include "engine/render/font_library.h"
#include "engine/render/render_context.h"
#include "engine/render/text_layout.h"

namespace eng {

std::shared_ptr<Text> Text::create(std::string text, TextStyle style) {
    return makeShared<Text>(std::move(text), style);
}

Text::Text(std::string text, TextStyle style) : text_{std::move(text)}, style_{style} {}

void Text::setText(std::string t) {
    if (t != text_) {
        text_ = std::move(t);
        layout_.reset();
    }
}

void Text::setStyle(TextStyle s) {
    style_ = s;
    layout_.reset();
}

const TextLayout& Text::layout() const {
    const uint64_t generation = FontLibrary::instance().generation();
    // A new font library generation also makes the kept layout stale, so even an unchanged text
    // can measure differently later. The returned reference holds only until the layout is
    // replaced or dropped.
    if (!layout_ || layoutGeneration_ != generation) {
        layout_ = std::make_shared<const TextLayout>(layoutText(text_, style_));
        layoutGeneration_ = generation;
    }
    return *layout_;
}

float Text::measuredWidth() const {
    // The widest line, whereas size() gives the box, which may be wider when a wrap width is set.
    return layout().maxLineWidth;
}

float Text::measuredHeight() const {
    return layout().boxHeight;
}

Vec2 Text::size() const {
    const TextLayout& l = layout();
    return {l.boxWidth, l.boxHeight};
}

void Text::draw(RenderContext& ctx, const Affine& parentTransform, float parentAlpha) const {
    Affine t;
    float a = 1;
    if (!beginDraw(ctx, parentTransform, parentAlpha, t, a)) {
        return;
    }
    ctx.drawTextLayout(layout(), style_.color, t, a);
    endDraw(ctx);
}

float Text::measure(const std::string& text, float fontSize, FontWeight weight) {
    return measureTextWidth(text, fontSize, weight);
}

} // namespace eng
