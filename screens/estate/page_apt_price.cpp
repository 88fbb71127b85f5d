#include "screens/estate/page_apt_price.h"

#include "app/app_context.h"
#include "app/estate_chrome.h"
#include "app/estate_request.h"
#include "screens/estate/estate_screen_start.h"
#include "screens/estate/extrainfo_sections.h"
#include "screens/estate/price_sections.h"

namespace app::page_apt_price {
namespace {

using namespace estate_ui;

constexpr const char* screenType = "apt_price";
// Room under the last row, so it does not end flush with the area's edge.
constexpr float bottomRoom{16};

// The screen's own state, kept by its scope. The lists of the answer live as long as the drawing made from
// them.
struct PriceScreen : AnswerScreenState {
    PriceLists lists;
};

void drawAnswer(PriceScreen& state, const eng::XmlNode& root) {
    const auto screen = state.screen.lock();
    if (!screen) {
        return;
    }
    state.lists = takePriceLists(root);
    getAptHeader(*screen);
    const eng::ScrollViewRef area = createContentArea(*screen);
    const float bottom = drawPriceSections(
        *area->content(), priceSections(state.lists, [](const std::string& id) { return ctx().label(id); }),
        0);
    endContentAt(*area->content(), bottom + bottomRoom);
    getAptFooter(*screen);
}

void answered(PriceScreen& state, const estate::Received& received) {
    // An answer with no element at all lacks every list: each is noted, and the prices show their heading.
    drawAnswer(state, received.root ? *received.root : eng::XmlNode::absent());
}

} // namespace

eng::GroupRef create(eng::Scope& scope) {
    eng::GroupRef screen = newTabScreen(screenType);
    requestEstateAnswer<PriceScreen>(scope, screen, estate::Variant::Price, answered);
    return screen;
}

} // namespace app::page_apt_price
