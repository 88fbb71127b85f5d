#pragma once
#include "engine/display/group.h"

// The screen the app passes through to show the current screen type again with fresh styles and labels. It
// leaves currPageType as it is and re-enters that screen when the pass ends.
namespace app::page_reloader {

eng::GroupRef create();

} // namespace app::page_reloader
