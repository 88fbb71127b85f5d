#pragma once
#include <string>

namespace app::lists {

// Rows follow each other every 202.5 units with the standard fonts (a row of 182.5 and a gap of 20); the
// position counter divides by this constant whatever the fonts.
inline constexpr double rowPitch = 202.5;
// Rows in view at once, and the counter's first value.
inline constexpr int rowsInView = 3;

// The number of the last row in view once the list rests at contentY (0 at the top, negative when scrolled
// down): the nearest whole number (halves up) to (-contentY + 30) / rowPitch, plus 3, at most the total.
int shownAtRest(float contentY, int total);

// "shown/total", e.g. "5/12".
std::string counterText(int shown, int total);
// The text of a freshly drawn answer: "3/total", or "total/total" when there are no more than 3.
std::string firstCounterText(int total);

} // namespace app::lists
