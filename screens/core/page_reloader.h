#pragma once
#include "engine/display/group.h"
#include "engine/scene/scope.h"

// The screen the app passes through to show the current screen type again with fresh styles and labels. It
// leaves currPageType as it is and re-enters that screen when the pass ends.
namespace app::page_reloader {

eng::GroupRef create(eng::Scope& scope);

} // namespace app::page_reloader
