/*
 * Ties the scene names to the functions that create the screens, and lists the two pictures of the
 * splash screen. Registration hands over the functions without calling them, so no screen is built
 * here. Screen changes find a scene by its text, so the table has to be filled before the first
 * change.
 */
#include "app/navigation.h"

#include "screens/account/page_apt_book.h"
#include "screens/account/page_cl_login.h"
#include "screens/account/page_cl_pwdrecovery.h"
#include "screens/account/page_contactus.h"
#include "screens/core/page_reloader.h"
#include "screens/core/page_splash.h"
#include "screens/estate/page_apt_dett.h"
#include "screens/estate/page_apt_extrainfo.h"
#include "screens/estate/page_apt_gallery.h"
#include "screens/estate/page_apt_guestbook.h"
#include "screens/estate/page_apt_mappa.h"
#include "screens/estate/page_apt_price.h"
#include "screens/lists/page_lista_favoriti.h"
#include "screens/lists/page_lista_search.h"
#include "screens/search/page_init_search.h"
#include "screens/search/page_select_date.h"

namespace app {

// One line per screen module, registered under "page_<type>".
void registerScreens(eng::SceneManager& scenes) {
    // The name is plain text that the compiler can't check against its users: a screen change
    // makes it from "page_" + target, so renaming an entry means changing the targets too.
    scenes.registerScene("page_splash", page_splash::create);
    scenes.registerScene("page_reloader", page_reloader::create);
    scenes.registerScene("page_init_search", page_init_search::create);
    scenes.registerScene("page_select_date", page_select_date::create);
    // Where getBackBtn leads when no target is given: "page_" + "apt_dett".
    scenes.registerScene("page_apt_dett", page_apt_dett::create);
    scenes.registerScene("page_apt_extrainfo", page_apt_extrainfo::create);
    scenes.registerScene("page_apt_price", page_apt_price::create);
    scenes.registerScene("page_apt_gallery", page_apt_gallery::create);
    scenes.registerScene("page_apt_guestbook", page_apt_guestbook::create);
    scenes.registerScene("page_apt_mappa", page_apt_mappa::create);
    scenes.registerScene("page_lista_search", page_lista_search::create);
    scenes.registerScene("page_lista_favoriti", page_lista_favoriti::create);
    scenes.registerScene("page_cl_login", page_cl_login::create);
    scenes.registerScene("page_cl_pwdrecovery", page_cl_pwdrecovery::create);
    scenes.registerScene("page_apt_book", page_apt_book::create);
    scenes.registerScene("page_contactus", page_contactus::create);
}

// The names come from page_splash's own constants, so a picture changed there changes here as
// well.
std::vector<std::string> firstScreenPictures() {
    return {page_splash::backgroundPicture, page_splash::logoPicture};
}

} // namespace app
