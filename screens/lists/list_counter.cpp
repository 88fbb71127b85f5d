/*
 * Works out and formats the list's position counter.
 */
#include "screens/lists/list_counter.h"

#include <algorithm>
#include <cmath>

namespace app::lists {

int shownAtRest(float contentY, int total) {
    // At contentY -405 this is floor(435 / 202.5 + 0.5) = 2, so row 5 is the last in view.
    const double rowsAbove = std::floor((-static_cast<double>(contentY) + 30.0) / rowPitch + 0.5);
    return std::min(static_cast<int>(rowsAbove) + rowsInView, total);
}

std::string counterText(int shown, int total) {
    return std::to_string(shown) + "/" + std::to_string(total);
}

std::string firstCounterText(int total) {
    return counterText(total > rowsInView ? rowsInView : total, total);
}

} // namespace app::lists
