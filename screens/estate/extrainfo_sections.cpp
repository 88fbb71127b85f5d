/*
 * Supplies the scroll area and the building blocks that are stacked inside it. The title and
 * wrapped text functions return a lower edge for the caller to continue from, while the slot text
 * returns its text object and leaves the advance to the caller. The end mark goes in last, at the
 * final edge.
 */
#include "screens/estate/extrainfo_sections.h"

#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/display/image.h"
#include "engine/display/shape.h"

namespace app::estate_ui {
namespace {

constexpr float titleBarWidth{620};
constexpr float titleBarHeight{60};
// The centred bar starts at 10 on the 640-unit canvas, so the text begins 25 units inside it. The
// same margin on the right leaves 620 - 2 * 25 = 570, and the text ends by 605.
constexpr float titleTextMaxWidth{titleBarWidth - 2 * (sectionTitleTextLeft - 10)};

} // namespace

eng::ScrollViewRef createContentArea(eng::Group& screen) {
    eng::ScrollView::Options options;
    options.width = eng::canvasWidth;
    options.height = contentAreaHeight;
    options.mask = eng::Rect{0, 0, eng::canvasWidth, contentAreaHeight};
    auto area = eng::ScrollView::create(std::move(options));
    area->setPosition(0, contentAreaTop);
    screen.insert(area);
    return area;
}

float addSectionTitle(eng::Group& content, const std::string& text, float top) {
    // Bar and text share this middle line; the 60-unit bar leaves 2 units free above and below in
    // its 64-unit slot.
    const float middle = top + sectionTitleHeight / 2;
    auto bar = eng::Image::create("img_totalpricebg.png", titleBarWidth, titleBarHeight);
    bar->setAnchor(0.5f, 0.5f);
    bar->setPosition(eng::canvasWidth / 2, middle);
    content.insert(bar);

    auto title = eng::Text::create(text, boldStyle("defaultFontSize40", accentColour));
    title->setAnchor(0, 0.5f);
    title->setPosition(sectionTitleTextLeft, middle);
    squeezeToWidth(*title, titleTextMaxWidth);
    content.insert(title);
    return top + sectionTitleHeight;
}

eng::TextRef addSlotText(eng::Group& content, const std::string& text, const eng::TextStyle& style,
                         float left, float top, float height, float right) {
    auto line = eng::Text::create(text, style);
    line->setAnchor(0, 0.5f);
    line->setPosition(left, top + height / 2);
    squeezeToWidth(*line, right - left);
    content.insert(line);
    return line;
}

float addWrappedText(eng::Group& content, const std::string& text, const eng::TextStyle& style, float left,
                     float top) {
    // Wrapping comes from the caller's style, as nothing here sets a width or squeezes the text.
    auto block = eng::Text::create(text, style);
    block->setPosition(left, top);
    content.insert(block);
    return top + block->measuredHeight();
}

void endContentAt(eng::Group& content, float bottom) {
    // An invisible mark: the content's bounds, and so the scroll range, reach down to it.
    auto mark = eng::RectShape::create(1, 1);
    mark->fill.reset();
    mark->isVisible = false;
    // The mark is 1 unit high, so it starts one unit higher for its lower edge to fall on bottom.
    mark->setPosition(0, bottom - 1);
    content.insert(mark);
}

} // namespace app::estate_ui
