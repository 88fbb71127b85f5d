#pragma once
#include "engine/display/group.h"
#include "engine/scene/scope.h"

// The estate detail screen, the hub of one estate: it asks the service for currEstateID, keeps the record and
// the photo list for the other estate screens, and shows the estate header, up to three thumbnails, the price
// box for the searched stay, the previous/next arrows and the estate footer.
namespace app::page_apt_dett {

eng::GroupRef create(eng::Scope& scope);

} // namespace app::page_apt_dett
