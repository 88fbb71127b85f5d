#pragma once
#include "app/app_context.h"

// What the search form's steppers do to the app state.
namespace app::search_ui {

// Nights by one; never below 1, no upper bound. The check-out date follows.
void stepNights(ClConfig& config, int delta);
// Guests by one; never below 1, no upper bound. The dates are not touched.
void stepGuests(ClConfig& config, int delta);
// dataCheckout = the moment nightsNum x 86,400 s after dataCheckin, in local time.
void recomputeCheckout(ClConfig& config);

} // namespace app::search_ui
