/*
 * Filters amenities down to the icons that can be loaded, and places those in rows. The layout is
 * pure arithmetic measured from zero; drawing adds the top offset and relies on one cell per icon.
 */
#include "screens/estate/extrainfo_amenity_grid.h"

#include "engine/device/console.h"
#include "engine/display/image.h"

namespace app::estate_ui {
namespace {

constexpr std::size_t maxShownNameLength{64};

// Service text in a console line: one line, of a sane length, whatever the service sent.
std::string printable(const std::string& text) {
    std::string shown;
    for (const char c : text.substr(0, maxShownNameLength)) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // turn into question marks.
        const auto byte = static_cast<unsigned char>(c);
        shown += (byte < 0x20 || byte == 0x7F) ? '?' : c;
    }
    return text.size() > maxShownNameLength ? shown + "..." : shown;
}

} // namespace

AmenityGridLayout amenityGridLayout(std::size_t count, float canvasWidth) {
    AmenityGridLayout layout;
    float x{amenityGridLeft};
    float y{0};
    std::size_t inRow{0};
    for (std::size_t i = 0; i < count; ++i) {
        layout.cells.push_back({x, y});
        ++inRow;
        const float usedWidth = x + amenityIconWidth;
        // The row breaks after the icon just placed, so even a narrow canvas gets one icon per
        // row. At 640 units the seventh icon starts at 487 and ends at 559; 559 + 72 + 50 = 681 is
        // too wide. The check for a further icon keeps seven icons from opening an empty second
        // row.
        if (usedWidth + amenityIconWidth + amenityRowEndRoom > canvasWidth && i + 1 < count) {
            layout.rowSizes.push_back(inRow);
            inRow = 0;
            x = amenityGridLeft;
            y += amenityIconHeight + amenityIconGap;
        } else {
            x = usedWidth + amenityIconGap;
        }
    }
    // Zero icons leave the height at 0; eight give rows of 7 and 1 and a height of 69 + 64 = 133.
    if (inRow > 0) {
        layout.rowSizes.push_back(inRow);
        layout.height = y + amenityIconHeight;
    }
    return layout;
}

std::vector<std::string> drawableAmenityIcons(const std::vector<estate::Amenity>& amenities) {
    std::vector<std::string> icons;
    for (const estate::Amenity& amenity : amenities) {
        // The name is checked before the image is created, so a refused name never reaches the
        // loader.
        if (!estate::isIconFileName(amenity.img)) {
            eng::console("amenity icon refused (not a plain file name): " + printable(amenity.img));
            continue;
        }
        // Loading it answers whether the app carries it; a missing file writes its own console line.
        if (eng::Image::create(amenity.img, amenityIconWidth, amenityIconHeight)->loaded()) {
            icons.push_back(amenity.img);
        }
    }
    return icons;
}

float drawAmenityGrid(eng::Group& content, const std::vector<std::string>& icons, float top) {
    const AmenityGridLayout layout = amenityGridLayout(icons.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
        auto icon = eng::Image::create(icons[i], amenityIconWidth, amenityIconHeight);
        icon->setPosition(layout.cells[i].x, top + layout.cells[i].y);
        content.insert(icon);
    }
    return top + layout.height;
}

} // namespace app::estate_ui
