/*
 * Requests the guestbook variant of the estate answer and draws its entries in a scroll area.
 * answered reduces the answer to a list of entries, and drawAnswer adds header, list and footer if
 * the screen still exists.
 */
#include "screens/estate/page_apt_guestbook.h"

#include "app/estate_chrome.h"
#include "app/estate_request.h"
#include "screens/estate/estate_screen_start.h"
#include "screens/estate/extrainfo_sections.h"
#include "screens/estate/guestbook_entries.h"

namespace app::page_apt_guestbook {
namespace {

using namespace estate_ui;

constexpr const char* screenType = "apt_guestbook";

// The screen's own state, kept by its scope.
struct GuestbookScreen : AnswerScreenState {};

void drawAnswer(GuestbookScreen& state, const std::vector<estate::GuestbookEntry>& currGuestbook) {
    const auto screen = state.screen.lock();
    if (!screen) {
        return;
    }
    getAptHeader(*screen);
    const eng::ScrollViewRef area = createContentArea(*screen);
    // The title starts at the top of the scroll content. The returned edge is not needed, since
    // drawGuestbook has already passed it to endContentAt.
    drawGuestbook(*area->content(), currGuestbook, 0);
    getAptFooter(*screen);
}

void answered(GuestbookScreen& state, const estate::Received& received) {
    drawAnswer(state, estate::takeGuestbook(received.root));
}

} // namespace

eng::GroupRef create(eng::Scope& scope) {
    eng::GroupRef screen = newTabScreen(screenType);
    requestEstateAnswer<GuestbookScreen>(scope, screen, estate::Variant::Guestbook, answered);
    return screen;
}

} // namespace app::page_apt_guestbook
