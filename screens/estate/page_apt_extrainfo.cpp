#include "screens/estate/page_apt_extrainfo.h"

#include "app/app_context.h"
#include "app/estate_chrome.h"
#include "app/estate_request.h"
#include "app/header.h"
#include "app/navigation.h"
#include "app/shared_controls.h"
#include "screens/estate/extrainfo_amenity_grid.h"
#include "screens/estate/extrainfo_content.h"
#include "screens/estate/extrainfo_sections.h"
#include "screens/estate/screen_keeper.h"

namespace app::page_apt_extrainfo {
namespace {

using namespace estate_ui;

constexpr const char* screenType = "apt_extrainfo";

// The screen's own state, living as long as the screen's drawing (held by its keeper).
struct ExtraInfoScreen {
    estate::ScreenTicket ticket;
    std::weak_ptr<eng::Group> screen;
    eng::HttpRequestRef request;
};

ExtraInfoContent readContent(const eng::XmlNode& root) {
    const std::vector<estate::Amenity> currAmenities = estate::takeAmenities(root);
    const estate::SleepsList currSleeps = estate::takeSleeps(root);
    const std::vector<std::string> currExtrainfo = estate::takeExtraInfo(root);
    ExtraInfoContent info;
    info.sleeps = currSleeps;
    info.extraInfo = currExtrainfo;
    info.amenityIcons = drawableAmenityIcons(currAmenities);
    info.description = estate::currentEstate().description;
    return info;
}

void drawAnswer(ExtraInfoScreen& state, const eng::XmlNode& root) {
    const auto screen = state.screen.lock();
    if (!screen) {
        return;
    }
    getAptHeader();
    const eng::ScrollViewRef area = createContentArea(*screen);
    drawExtraInfoContent(*area->content(), readContent(root));
    getAptFooter();
}

void answered(ExtraInfoScreen& state, const eng::HttpResponse& response) {
    state.request.reset();
    const estate::Received received = estate::receiveEstateAnswer(response, state.ticket);
    if (!received.forScreen) {
        return;
    }
    // An answer with no element at all lacks every list: each is noted and the content is what is left.
    drawAnswer(state, received.root ? *received.root : eng::XmlNode::absent());
}

} // namespace

eng::GroupRef create() {
    ctx().currPageType = screenType;
    eng::GroupRef screen = newScreenGroup();
    getMainMenu(screen);
    getBackBtn();
    getLastSearchDates();
    getAptAddToFav(AddToFavSize::Large); // it lies on the date strip, so after it

    auto state = ScreenKeeper::keep(*screen, std::make_shared<ExtraInfoScreen>());
    state->ticket = estate::ticketOfScreenBeingBuilt();
    state->screen = screen;
    std::weak_ptr<ExtraInfoScreen> weak = state;
    state->request = estate::sendEstateRequest(
        estate::Variant::Plain,
        [weak](const eng::HttpResponse& response) {
            if (const auto self = weak.lock()) {
                answered(*self, response);
            }
        },
        weak);
    return screen;
}

} // namespace app::page_apt_extrainfo
