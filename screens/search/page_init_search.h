#pragma once
#include "engine/display/group.h"

// The search form, the app's home screen: zone, check-in date, nights and guests, and the search button. It
// only edits the search fields of clConfig; the results screen sends the request.
namespace app::page_init_search {

eng::GroupRef create();

} // namespace app::page_init_search
