#pragma once
#include "engine/display/group.h"
#include "engine/scene/scope.h"

// The guestbook screen: what earlier guests wrote about the estate, from a fresh guestbook request on every
// visit, in a scroll area between the estate header and the footer.
namespace app::page_apt_guestbook {

eng::GroupRef create(eng::Scope& scope);

} // namespace app::page_apt_guestbook
