#pragma once
#include "engine/display/group.h"
#include "engine/scene/scope.h"

// The map screen (reached on "iPhone OS" devices only): the estate on a standard map below its header, with
// one marker titled with its name and subtitled with its zone. No request, no footer.
namespace app::page_apt_mappa {

eng::GroupRef create(eng::Scope& scope);

} // namespace app::page_apt_mappa
