#include "screens/estate/estate_screen_start.h"

#include "app/app_context.h"
#include "app/estate_chrome.h"
#include "app/header.h"
#include "app/navigation.h"
#include "app/screen_parts.h"

namespace app::estate_ui {

eng::GroupRef newTabScreen(const char* type) {
    eng::GroupRef screen = newScreenWithHeader(type);
    getBackBtn(*screen);
    getAptAddToFav(*screen, AddToFavSize::Large); // it lies on the date strip, so after it
    return screen;
}

} // namespace app::estate_ui
