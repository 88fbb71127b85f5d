#include "app/navigation.h"

#include "screens/core/page_reloader.h"
#include "screens/core/page_splash.h"
#include "screens/estate/page_apt_dett.h"
#include "screens/lists/page_lista_favoriti.h"
#include "screens/lists/page_lista_search.h"
#include "screens/search/page_init_search.h"
#include "screens/search/page_select_date.h"

namespace app {

// One line per screen module, registered under "page_<type>".
void registerScreens(eng::SceneManager& scenes) {
    scenes.registerScene("page_splash", page_splash::create);
    scenes.registerScene("page_reloader", page_reloader::create);
    scenes.registerScene("page_init_search", page_init_search::create);
    scenes.registerScene("page_select_date", page_select_date::create);
    scenes.registerScene("page_apt_dett", page_apt_dett::create);
    scenes.registerScene("page_lista_search", page_lista_search::create);
    scenes.registerScene("page_lista_favoriti", page_lista_favoriti::create);
}

} // namespace app
