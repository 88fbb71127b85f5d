#include "screens/estate/page_apt_guestbook.h"

#include "app/app_context.h"
#include "app/estate_chrome.h"
#include "app/estate_request.h"
#include "app/header.h"
#include "app/navigation.h"
#include "app/shared_controls.h"
#include "screens/estate/extrainfo_sections.h"
#include "screens/estate/guestbook_entries.h"
#include "screens/estate/screen_keeper.h"

namespace app::page_apt_guestbook {
namespace {

using namespace estate_ui;

constexpr const char* screenType = "apt_guestbook";

// The screen's own state, living as long as the screen's drawing (held by its keeper).
struct GuestbookScreen {
    estate::ScreenTicket ticket;
    std::weak_ptr<eng::Group> screen;
    eng::HttpRequestRef request;
};

void drawAnswer(GuestbookScreen& state, const std::vector<estate::GuestbookEntry>& currGuestbook) {
    const auto screen = state.screen.lock();
    if (!screen) {
        return;
    }
    getAptHeader();
    const eng::ScrollViewRef area = createContentArea(*screen);
    drawGuestbook(*area->content(), currGuestbook, 0);
    getAptFooter();
}

void answered(GuestbookScreen& state, const eng::HttpResponse& response) {
    state.request.reset();
    const estate::Received received = estate::receiveEstateAnswer(response, state.ticket);
    if (!received.forScreen) {
        return;
    }
    drawAnswer(state, estate::takeGuestbook(received.root));
}

} // namespace

eng::GroupRef create() {
    ctx().currPageType = screenType;
    eng::GroupRef screen = newScreenGroup();
    getMainMenu(screen);
    getBackBtn();
    getLastSearchDates();
    getAptAddToFav(AddToFavSize::Large); // it lies on the date strip, so after it

    auto state = ScreenKeeper::keep(*screen, std::make_shared<GuestbookScreen>());
    state->ticket = estate::ticketOfScreenBeingBuilt();
    state->screen = screen;
    std::weak_ptr<GuestbookScreen> weak = state;
    state->request = estate::sendEstateRequest(
        estate::Variant::Guestbook,
        [weak](const eng::HttpResponse& response) {
            if (const auto self = weak.lock()) {
                answered(*self, response);
            }
        },
        weak);
    return screen;
}

} // namespace app::page_apt_guestbook
