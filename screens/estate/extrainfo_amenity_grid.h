#pragma once
#include "app/estate_record.h"
#include "engine/display/geometry.h"
#include "engine/display/group.h"

#include <cstddef>
#include <string>
#include <vector>

// The extra-info screen's grid of amenity icons: left to right, a new row whenever the next icon would leave
// less than 50 units of the canvas free after it (rows of 7 on the 640-unit canvas).
namespace app::estate_ui {

inline constexpr float amenityIconWidth{72};
inline constexpr float amenityIconHeight{64};
inline constexpr float amenityGridLeft{25};
inline constexpr float amenityIconGap{5};
inline constexpr float amenityRowEndRoom{50};

struct AmenityGridLayout {
    std::vector<eng::Vec2> cells;      // each icon's top-left corner, from the grid's top
    std::vector<std::size_t> rowSizes; // icons per row, top row first
    float height{0};                   // from the grid's top to the last row's lower edge
};

// Where `count` icons go on a canvas `canvasWidth` units wide.
AmenityGridLayout amenityGridLayout(std::size_t count, float canvasWidth = eng::canvasWidth);

// The icons that can be drawn, in list order: an `img` that is not a plain file name is refused with a
// console line; a plain name that is not among the app's images (its own console line) is left out too.
std::vector<std::string> drawableAmenityIcons(const std::vector<estate::Amenity>& amenities);

// Draws the icons (72 x 64, not touchable) into the content from `top`; returns the grid's lower edge.
float drawAmenityGrid(eng::Group& content, const std::vector<std::string>& icons, float top);

} // namespace app::estate_ui
