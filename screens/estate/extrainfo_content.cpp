/*
 * Stacks the extra-info sections from top to bottom by handing one y value along. Each helper
 * draws from the y it is given and returns the lower edge of what it drew, or the same y when it
 * has nothing to show. The order of the calls is therefore the order on screen, and the content's
 * end can be marked only after the last section.
 */
#include "screens/estate/extrainfo_content.h"

#include "app/app_context.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "screens/estate/extrainfo_amenity_grid.h"
#include "screens/estate/extrainfo_sections.h"

namespace app::estate_ui {
namespace {

eng::TextStyle lineStyle() {
    return boldStyle("defaultFontSize25", labelColour);
}

float addLine(eng::Group& content, const std::string& text, float left, float top) {
    addSlotText(content, text, lineStyle(), left, top, extraInfoLineHeight);
    return top + extraInfoLineHeight;
}

float drawSleeps(eng::Group& content, const estate::SleepsList& sleeps, float y) {
    // A missing sleeps list has neither heading nor lines: it takes no room.
    if (sleeps.present) {
        y = addLine(content, sleeps.title, sleepsTitleLeft, y);
    }
    for (const std::string& line : sleeps.lines) {
        y = addLine(content, "- " + line, sleepsLineLeft, y);
    }
    return y;
}

// The section stands whenever the list has entries; icons the app cannot draw only take no place in the grid.
float drawAmenities(eng::Group& content, const ExtraInfoContent& info, float y) {
    if (!info.hasAmenities) {
        return y;
    }
    // With y at 214 the title fills 232 to 296 and the grid starts at 306. If no icon is drawable
    // the title stays and 306 is returned.
    y = addSectionTitle(content, ctx().label("lblAmenities"), y + amenitiesSpaceAbove);
    return drawAmenityGrid(content, info.amenityIcons, y + amenitiesTitleSpaceBelow);
}

float drawDescription(eng::Group& content, const std::string& description, float y) {
    if (description.empty()) {
        return y;
    }
    y = addSectionTitle(content, ctx().label("mobileApartmentDescription"), y);
    eng::TextStyle style = regularStyle("defaultFontSize23", secondaryColour);
    // The wrap width has to be set before the text is created, since the measured height of the
    // wrapped block decides where the content ends.
    style.wrapWidth = descriptionWrapWidth;
    return addWrappedText(content, description, style, descriptionLeft, y) + descriptionSpaceBelow;
}

} // namespace

float drawExtraInfoContent(eng::Group& content, const ExtraInfoContent& info) {
    float y = addSectionTitle(content, ctx().label("mobileBtnExtrainfo"), extraInfoContentTop);
    y = drawSleeps(content, info.sleeps, y);
    for (const std::string& line : info.extraInfo) {
        y = addLine(content, line, extraInfoLineLeft, y);
    }
    y = drawAmenities(content, info, y);
    // The space above is added even when there is no description, so it then serves as trailing
    // room.
    y = drawDescription(content, info.description, y + descriptionSpaceAbove);
    endContentAt(content, y);
    return y;
}

} // namespace app::estate_ui
