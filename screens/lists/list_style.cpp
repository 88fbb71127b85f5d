/*
 * Gives list texts their size and style from the style metrics and narrows those that are too
 * wide.
 */
#include "screens/lists/list_style.h"

#include "app/app_context.h"

namespace app::lists {

float cssFont(const char* name) {
    return static_cast<float>(ctx().css.num(name));
}

eng::TextStyle listTextStyle(const char* cssName, eng::Color colour, bool bold) {
    eng::TextStyle style;
    style.fontSize = cssFont(cssName);
    style.weight = bold ? eng::FontWeight::Bold : eng::FontWeight::Regular;
    style.color = colour;
    return style;
}

void fitToWidth(eng::Text& text, float maxWidth) {
    const float width = text.measuredWidth();
    // A width of 300 against 240 gives 0.8; a text that fits, or an empty one, gets 1.
    text.xScale = width > maxWidth && width > 0 ? maxWidth / width : 1;
}

} // namespace app::lists
