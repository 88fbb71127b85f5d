#pragma once
#include "app/labels.h"
#include "engine/display/group.h"

namespace app {

// The style-and-label pass of the splash and reloader screens, with recovery: when a download fails, a short
// message and a "Retry" button appear on the screen, and the button runs the pass again.
void runPassWithRetry(const eng::GroupRef& screen);

// The texts of the recovery panel (the labels themselves are what failed to arrive, so these are built in).
inline constexpr const char* passFailedMessage = "Loading from the service failed.";
inline constexpr const char* passRetryCaption = "Retry";

} // namespace app
