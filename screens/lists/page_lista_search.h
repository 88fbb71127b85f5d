#pragma once
#include "engine/display/group.h"
#include "engine/scene/scope.h"

// The search results: the estates matching the search form, sortable by name, price or rating; a row opens
// its estate, the back button returns to the search form.
namespace app::page_lista_search {

eng::GroupRef create(eng::Scope& scope);

// Shown for a search that matches nothing and for a request that failed.
inline constexpr const char* noDataText = "No data found";

} // namespace app::page_lista_search
