#pragma once
#include "engine/display/group.h"

// The map screen (reached on "iPhone OS" devices only): the estate on a standard map below its header, with
// one marker titled with its name and subtitled with its zone. No request, no footer.
namespace app::page_apt_mappa {

eng::GroupRef create();

} // namespace app::page_apt_mappa
