#include "screens/search/search_steps.h"

#include <climits>

namespace app::search_ui {
namespace {

// One step of a count that is at least 1; a count at the largest whole number stays there.
int stepCount(int value, int delta) {
    if (delta > 0) {
        return value < INT_MAX ? value + 1 : value;
    }
    if (delta < 0) {
        return value > 1 ? value - 1 : 1;
    }
    return value;
}

} // namespace

void stepNights(ClConfig& config, int delta) {
    config.nightsNum = stepCount(config.nightsNum, delta);
    recomputeCheckout(config);
}

void stepGuests(ClConfig& config, int delta) {
    config.guestsNum = stepCount(config.guestsNum, delta);
}

void recomputeCheckout(ClConfig& config) {
    config.dataCheckout = addDays(config.dataCheckin, config.nightsNum);
}

} // namespace app::search_ui
