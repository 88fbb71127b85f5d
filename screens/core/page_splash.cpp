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
    auto background = eng::Image::create("img_splash_bg.png", 1542, 963);
    background->setAnchor(0.5f, 0.5f);
    background->setPosition(320, 480);
    screen.insert(background);

    auto logo = eng::Image::create("img_splash_logo.png", 504, 233);
    logo->setAnchor(0.5f, 0.5f);
    logo->setPosition(320, 480);
    screen.insert(logo);
}

// Any answer at all, whatever its status, means the service can be reached.
bool serviceReachable() {
    const eng::HttpResponse answer =
        eng::Engine::current().http().getBlocking(ctx().requestHost, ctx().connectivityTimeoutMs);
    return !answer.isError;
}

void offerExit() {
    eng::showAlert(noConnectionTitle, noConnectionMessage, {noConnectionButton},
                   [](size_t) { eng::Engine::current().quit(0); });
}

} // namespace

eng::GroupRef create() {
    ctx().currPageType = "splash";
    eng::GroupRef screen = newScreenGroup();
    drawArtwork(*screen);

    if (!serviceReachable()) {
        offerExit();
        return screen;
    }
    // Every run starts in English, whatever was chosen before.
    ctx().clConfig.langId = 2;
    ctx().currPageType = "init_search";
    runPassWithRetry(screen);
    return screen;
}

} // namespace app::page_splash
