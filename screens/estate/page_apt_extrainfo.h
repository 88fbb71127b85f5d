#pragma once
#include "engine/display/group.h"
#include "engine/scene/scope.h"

// The extra-info screen: the estate's sleeps, further information, amenity icons and description in a scroll
// area between the estate header and the footer, from a fresh plain estate request on every visit.
namespace app::page_apt_extrainfo {

eng::GroupRef create(eng::Scope& scope);

} // namespace app::page_apt_extrainfo
