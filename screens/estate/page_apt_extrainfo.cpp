/*
 * Requests the plain estate answer and draws it as one scrolling area between header and footer.
 * answered gives drawAnswer either the answer's root or an absent node, so both cases take the
 * same drawing path. readContent gathers the separate lists into a single ExtraInfoContent for
 * drawExtraInfoContent.
 */
#include "screens/estate/page_apt_extrainfo.h"

#include "app/estate_chrome.h"
#include "app/estate_request.h"
#include "screens/estate/estate_screen_start.h"
#include "screens/estate/extrainfo_amenity_grid.h"
#include "screens/estate/extrainfo_content.h"
#include "screens/estate/extrainfo_sections.h"

namespace app::page_apt_extrainfo {
namespace {

using namespace estate_ui;

constexpr const char* screenType = "apt_extrainfo";

// The screen's own state, kept by its scope.
struct ExtraInfoScreen : AnswerScreenState {};

ExtraInfoContent readContent(const eng::XmlNode& root) {
    // The lists are taken in separate statements, which fixes the order in which missing ones are
    // noted: amenities, sleeps, extra information.
    const std::vector<estate::Amenity> currAmenities = estate::takeAmenities(root);
    const estate::SleepsList currSleeps = estate::takeSleeps(root);
    const std::vector<std::string> currExtrainfo = estate::takeExtraInfo(root);
    ExtraInfoContent info;
    info.sleeps = currSleeps;
    info.extraInfo = currExtrainfo;
    // Set from the full list and not from the icons, so it stays true even when no amenity yields
    // an icon.
    info.hasAmenities = !currAmenities.empty();
    info.amenityIcons = drawableAmenityIcons(currAmenities);
    // The one part that comes from the kept record instead of from root.
    info.description = estate::currentEstate().description;
    return info;
}

void drawAnswer(ExtraInfoScreen& state, const eng::XmlNode& root) {
    const auto screen = state.screen.lock();
    if (!screen) {
        return;
    }
    getAptHeader(*screen);
    const eng::ScrollViewRef area = createContentArea(*screen);
    drawExtraInfoContent(*area->content(), readContent(root));
    getAptFooter(*screen);
}

void answered(ExtraInfoScreen& state, const estate::Received& received) {
    // An answer with no element at all lacks every list: each is noted and the content is what is left.
    drawAnswer(state, received.root ? *received.root : eng::XmlNode::absent());
}

} // namespace

eng::GroupRef create(eng::Scope& scope) {
    eng::GroupRef screen = newTabScreen(screenType);
    requestEstateAnswer<ExtraInfoScreen>(scope, screen, estate::Variant::Plain, answered);
    return screen;
}

} // namespace app::page_apt_extrainfo
