#pragma once
#include "engine/display/group.h"

// The guestbook screen: what earlier guests wrote about the estate, from a fresh guestbook request on every
// visit, in a scroll area between the estate header and the footer.
namespace app::page_apt_guestbook {

eng::GroupRef create();

} // namespace app::page_apt_guestbook
