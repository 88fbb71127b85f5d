#include "screens/estate/page_apt_price.h"

#include "app/app_context.h"
#include "app/estate_chrome.h"
#include "app/estate_request.h"
#include "app/header.h"
#include "app/navigation.h"
#include "app/shared_controls.h"
#include "screens/estate/extrainfo_sections.h"
#include "screens/estate/price_sections.h"
#include "screens/estate/screen_keeper.h"

namespace app::page_apt_price {
namespace {

using namespace estate_ui;

constexpr const char* screenType = "apt_price";
// Room under the last row, so it does not end flush with the area's edge.
constexpr float bottomRoom{16};

// The screen's own state, living as long as the screen's drawing (held by its keeper). The lists of the
// answer live as long as the drawing made from them.
struct PriceScreen {
    estate::ScreenTicket ticket;
    std::weak_ptr<eng::Group> screen;
    eng::HttpRequestRef request;
    PriceLists lists;
};

void drawAnswer(PriceScreen& state, const eng::XmlNode& root) {
    const auto screen = state.screen.lock();
    if (!screen) {
        return;
    }
    state.lists = takePriceLists(root);
    getAptHeader();
    const eng::ScrollViewRef area = createContentArea(*screen);
    const float bottom = drawPriceSections(
        *area->content(), priceSections(state.lists, [](const std::string& id) { return ctx().label(id); }),
        0);
    endContentAt(*area->content(), bottom + bottomRoom);
    getAptFooter();
}

void answered(PriceScreen& state, const eng::HttpResponse& response) {
    state.request.reset();
    const estate::Received received = estate::receiveEstateAnswer(response, state.ticket);
    if (!received.forScreen) {
        return;
    }
    // An answer with no element at all lacks every list: each is noted, and the prices show their heading.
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

    auto state = ScreenKeeper::keep(*screen, std::make_shared<PriceScreen>());
    state->ticket = estate::ticketOfScreenBeingBuilt();
    state->screen = screen;
    std::weak_ptr<PriceScreen> weak = state;
    state->request = estate::sendEstateRequest(
        estate::Variant::Price,
        [weak](const eng::HttpResponse& response) {
            if (const auto self = weak.lock()) {
                answered(*self, response);
            }
        },
        weak);
    return screen;
}

} // namespace app::page_apt_price
