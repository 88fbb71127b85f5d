#pragma once
#include "app/estate_request.h"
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

// What an estate screen that draws the service's answer holds: its scope (which keeps this state, so it is
// there whenever the state is), the group it draws into, and the request while in flight.
struct AnswerScreenState {
    eng::Scope* scope{nullptr};
    std::weak_ptr<eng::Group> screen;
    eng::HttpRequestRef request;
};

// Keeps a new State (an AnswerScreenState) in the screen's scope and sends the estate request of the variant
// for it, owned by the scope. An answer that the receiving steps give to the screen (see
// estate::receiveEstateAnswer) reaches onAnswer; once the screen is left nothing runs.
template <class State>
std::shared_ptr<State> requestEstateAnswer(eng::Scope& scope, const eng::GroupRef& screen,
                                           estate::Variant variant,
                                           void (*onAnswer)(State& state, const estate::Received& received)) {
    auto state = scope.keep(std::make_shared<State>());
    state->scope = &scope;
    state->screen = screen;
    std::weak_ptr<State> weak = state;
    state->request = estate::sendEstateRequest(
        variant, *screen,
        [weak, onAnswer](const eng::HttpResponse& response) {
            const estate::Received received = estate::receiveEstateAnswer(response);
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            self->request.reset();
            if (received.forScreen) {
                onAnswer(*self, received);
            }
        },
        scope);
    return state;
}

} // namespace app::estate_ui
