#pragma once
#include "app/estate_request.h"
#include "app/state_keeper.h"
#include "engine/display/group.h"
#include "engine/net/http_client.h"

#include <memory>

// How the estate's screens begin: the chrome the tab screens share, and the estate request whose answer the
// screen draws.
namespace app::estate_ui {

// A tab screen beside the detail (extra info, prices, guestbook, map): `type` in force as currPageType, a new
// screen group with the header, the back button to the detail, the date strip and the large
// add-to-favourites control on it.
eng::GroupRef newTabScreen(const char* type);

// What an estate screen that draws the service's answer holds: the ticket of the screen that sent the
// request, the group it draws into, and the request while in flight.
struct AnswerScreenState {
    estate::ScreenTicket ticket;
    std::weak_ptr<eng::Group> screen;
    eng::HttpRequestRef request;
};

// Keeps a new State (an AnswerScreenState) for the screen, in a StateKeeper, and sends the estate request of
// the variant for it. An answer that the receiving steps give to the screen (see
// estate::receiveEstateAnswer) reaches onAnswer; one after the screen has gone reaches nothing.
template <class State>
void requestEstateAnswer(const eng::GroupRef& screen, estate::Variant variant,
                         void (*onAnswer)(State& state, const estate::Received& received)) {
    auto state = StateKeeper::keep(*screen, std::make_shared<State>());
    state->ticket = estate::ticketOfScreenBeingBuilt();
    state->screen = screen;
    std::weak_ptr<State> weak = state;
    // No owner: a transport error is written to the console even after the user has left; the answer itself
    // reaches the screen only while it is shown.
    state->request = estate::sendEstateRequest(
        variant, *screen,
        [weak, onAnswer, ticket = state->ticket](const eng::HttpResponse& response) {
            const estate::Received received = estate::receiveEstateAnswer(response, ticket);
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            self->request.reset();
            if (received.forScreen) {
                onAnswer(*self, received);
            }
        },
        {});
}

} // namespace app::estate_ui
