#pragma once
#include "engine/display/group.h"
#include "engine/scene/scope.h"

// The first screen of every run: the splash artwork, the blocking connectivity check, then the first
// style-and-label pass, which ends on the search form.
namespace app::page_splash {

eng::GroupRef create(eng::Scope& scope);

// The artwork's pictures.
inline constexpr const char* backgroundPicture = "img_splash_bg.png";
inline constexpr const char* logoPicture = "img_splash_logo.png";

// The alert shown when the service cannot be reached.
inline constexpr const char* noConnectionTitle = "Alert";
inline constexpr const char* noConnectionMessage =
    "An internet connection is required to use this application.";
inline constexpr const char* noConnectionButton = "Exit";

} // namespace app::page_splash
