#include "screens/core/page_splash.h"

#include "app/app_context.h"
#include "app/navigation.h"
#include "app/pass_retry.h"
#include "engine/display/image.h"
#include "engine/engine.h"
#include "engine/widgets/alert.h"

namespace app::page_splash {
namespace {

void drawArtwork(eng::Group& screen) {
    auto background = eng::Image::create(backgroundPicture, 1542, 963);
    background->setAnchor(0.5f, 0.5f);
    background->setPosition(320, 480);
    screen.insert(background);

    auto logo = eng::Image::create(logoPicture, 504, 233);
    logo->setAnchor(0.5f, 0.5f);
    logo->setPosition(320, 480);
    screen.insert(logo);
}

void offerExit() {
    eng::showAlert(noConnectionTitle, noConnectionMessage, {noConnectionButton},
                   [](size_t) { eng::Engine::current().quit(0); });
}

} // namespace

eng::GroupRef create(eng::Scope& scope) {
    ctx().currPageType = "splash";
    eng::GroupRef screen = eng::Group::create();
    drawArtwork(*screen);

    // Any answer at all, whatever its status, means the service can be reached. Natively the check blocks and
    // answers here; in the browser it answers from a later frame, with the artwork already shown.
    std::weak_ptr<eng::Group> splash = screen;
    eng::Engine::current().http().checkReachable(
        ctx().requestHost, ctx().connectivityTimeoutMs,
        [splash](const eng::HttpResponse& answer) {
            const eng::GroupRef shown = splash.lock();
            if (!shown) {
                return;
            }
            if (answer.isError) {
                offerExit();
                return;
            }
            // Every run starts in English, whatever was chosen before.
            ctx().clConfig.langId = 2;
            ctx().currPageType = "init_search";
            runPassWithRetry(shown);
        },
        scope);
    return screen;
}

} // namespace app::page_splash
