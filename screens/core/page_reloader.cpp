/*
 * Puts the main background and then the loading display on a new group, and starts the
 * style-and-label pass on it before handing the group back.
 */
#include "screens/core/page_reloader.h"

#include "app/loading.h"
#include "app/navigation.h"
#include "app/pass_retry.h"
#include "engine/display/image.h"

namespace app::page_reloader {

eng::GroupRef create(eng::Scope&) {
    eng::GroupRef screen = eng::Group::create();
    auto background = eng::Image::create("img_bg_main.png", 722, 962);
    background->setAnchor(0.5f, 0.5f);
    background->setPosition(320, 480);
    screen->insert(background);

    showLoading(*screen);
    runPassWithRetry(screen);
    return screen;
}

} // namespace app::page_reloader
