#pragma once
#include "engine/display/group.h"
#include "engine/scene/scope.h"

// The photo gallery: every photo of the current estate, large, one at a time in a swipe view, once all have
// been fetched afresh into the temporary folder. It sends no estate request: it works from the record and the
// photo list the detail screen kept.
namespace app::page_apt_gallery {

eng::GroupRef create(eng::Scope& scope);

} // namespace app::page_apt_gallery
