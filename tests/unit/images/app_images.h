#pragma once

#include <string>
#include <vector>

namespace imagecheck {

// An image the app draws, by file name, with the size it is drawn at when that size is fixed (0 x 0 when the
// artwork chooses it).
struct ExpectedImage {
    std::string name;
    int width{0};
    int height{0};
    std::string role;
};

// Every image the app's behaviour names, including the names it builds at run time from parts (flags,
// rating stars, sort icons, date-screen titles, footer tabs and their pressed images, check box states),
// which no scan of the sources can find.
std::vector<ExpectedImage> expectedAppImages();

} // namespace imagecheck
