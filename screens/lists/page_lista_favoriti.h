#pragma once
#include "engine/display/group.h"
#include "engine/scene/scope.h"

// The favourites: the estates the user has marked during the run, in the rows of the results. A row opens its
// estate, a row's delete button drops it from the favourites, the contact button asks the agency about them.
namespace app::page_lista_favoriti {

eng::GroupRef create(eng::Scope& scope);

// Shown in the list area when the service finds none of the favourites, or could not be asked.
inline constexpr const char* noDataText = "No data found";

} // namespace app::page_lista_favoriti
