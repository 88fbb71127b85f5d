#pragma once
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "engine/widgets/scroll_view.h"

#include <string>

// The pieces the extra-info, prices and guestbook screens build their content from: the scroll area between
// the estate header and the footer, the section title on its bar, and single-line texts in fixed-height
// slots.
namespace app::estate_ui {

// The scroll area, canvas units. Its mask (img_mask_apt_dett_center.png, 640 x 410) is white all over, so the
// clip is the whole area.
inline constexpr float contentAreaTop{340};
inline constexpr float contentAreaBottom{750};
inline constexpr float contentAreaHeight{contentAreaBottom - contentAreaTop};

// A section title takes this much height: the bar (img_totalpricebg.png) with its text in the accent colour.
inline constexpr float sectionTitleHeight{64};
inline constexpr float sectionTitleTextLeft{35};

// The right margin texts are kept clear of (a single line too long for its place is squeezed to it).
inline constexpr float contentRightEdge{620};

// The vertical scroll area inserted into the screen; its content() is where the sections go (0 = the area's
// top).
eng::ScrollViewRef createContentArea(eng::Group& screen);

// The title bar with `text` on it, filling the slot from `top`; returns the slot's lower edge.
float addSectionTitle(eng::Group& content, const std::string& text, float top);

// One line of text, vertically centred in the slot [top, top + height], from `left`; squeezed to end by
// `right` when it is wider.
eng::TextRef addSlotText(eng::Group& content, const std::string& text, const eng::TextStyle& style,
                         float left, float top, float height, float right = contentRightEdge);

// Text wrapped to the style's wrap width, its top at `top`; returns its lower edge.
float addWrappedText(eng::Group& content, const std::string& text, const eng::TextStyle& style, float left,
                     float top);

// The content ends at `bottom` (trailing space included), so the area scrolls until that point meets its
// lower edge.
void endContentAt(eng::Group& content, float bottom);

} // namespace app::estate_ui
