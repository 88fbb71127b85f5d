/*
 * Builds text styles from the current context's metrics and scales down texts that exceed a limit.
 * Sizes are looked up through ctx() on each call, so a context with its css filled must be current
 * first.
 */
#include "app/text_styles.h"

#include "app/app_context.h"

namespace app {

float cssFontSize(const char* cssName) {
    return static_cast<float>(ctx().css.num(cssName));
}

eng::TextStyle cssTextStyle(const char* cssName, eng::Color colour, eng::FontWeight weight) {
    eng::TextStyle style;
    style.fontSize = cssFontSize(cssName);
    style.weight = weight;
    style.color = colour;
    return style;
}

eng::TextStyle boldStyle(const char* cssName, eng::Color colour) {
    return cssTextStyle(cssName, colour, eng::FontWeight::Bold);
}

eng::TextStyle regularStyle(const char* cssName, eng::Color colour) {
    return cssTextStyle(cssName, colour, eng::FontWeight::Regular);
}

void squeezeToWidth(eng::Text& text, float maxWidth) {
    const float width = text.measuredWidth();
    // An 800-wide text limited to 600 gets 0.75; the width > 0 test keeps zero out of the
    // division.
    text.xScale = width > maxWidth && width > 0 ? maxWidth / width : 1;
}

void fitToHeight(eng::Text& text, float maxHeight) {
    const float height = text.measuredHeight();
    text.setScale(height > maxHeight && height > 0 ? maxHeight / height : 1);
}

} // namespace app
