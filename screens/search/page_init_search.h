#pragma once
#include "engine/display/group.h"
#include "engine/scene/scope.h"

// The search form, the app's home screen: zone, check-in date, nights and guests, and the search button. It
// only edits the search fields of clConfig; the results screen sends the request.
namespace app::page_init_search {

eng::GroupRef create(eng::Scope& scope);

} // namespace app::page_init_search
