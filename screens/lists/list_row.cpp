/*
 * Draws one estate row as a group of its own: background button, title, thumbnail slot with a
 * turning placeholder, zone and rating, and price plate. drawRow fixes the row's height first and
 * then calls the helpers from back to front, since later children lie above earlier ones. The
 * returned DrawnRow hands the caller the parts it needs later, such as the placeholder, its
 * spinner and the area where the picture will go.
 */
#include "screens/lists/list_row.h"

#include "app/loading.h"
#include "app/rating.h"
#include "app/screen_parts.h"
#include "app/text_styles.h"
#include "engine/display/text.h"

#include <algorithm>

namespace app::lists {
namespace {

constexpr float inset = 16;
constexpr float titleTop = 10;
constexpr eng::Rect thumbnailSlot{14, 52, 185, 95};
constexpr float placeholderSize = 64;
// 14 + 185 + 14 = 213, so a zone 332 wide ends at 545, inside the row's 600.
constexpr float zoneLeft = thumbnailSlot.x + thumbnailSlot.w + 14;
constexpr float zoneTop = 50;
constexpr float zoneHeight = 60;
constexpr float ratingWidth = 130;
constexpr float ratingHeight = 28;
constexpr float ratingTop = 114;
constexpr float plateWidth = 240;
constexpr float plateHeight = 56;
constexpr float platePadding = 16;
constexpr float plateMargin = 12;
// With the standard font sizes.
constexpr float standardRowHeight = 182.5f;
constexpr float standardPriceFont = 35;

// The text keeps its natural size and the mask cuts off whatever passes the box. It is centred on
// the box's height, at y 16 for a height of 32.
eng::GroupRef clippedText(const std::string& text, eng::TextStyle style, float width, float height) {
    eng::GroupRef box = eng::Group::create();
    auto shown = eng::Text::create(text, style);
    shown->setAnchor(0, 0.5f);
    shown->setPosition(0, height / 2);
    box->insert(shown);
    box->setMask(eng::Rect{0, 0, width, height});
    return box;
}

// Reads row.height, which therefore has to be set before. It is the first child, so everything
// else in the row lies above it.
void addBackground(DrawnRow& row, RowHandlers handlers) {
    eng::ImageButton::Options options;
    options.normal = "img_bg_riga.png";
    options.pressed = "img_bg_riga_hov.png";
    options.width = rowWidth;
    options.height = row.height;
    options.onEvent = std::move(handlers.onEvent);
    options.onRelease = std::move(handlers.onRelease);
    row.background = eng::ImageButton::create(std::move(options));
    row.background->setAnchor(0, 0);
    row.background->setPosition(0, 0);
    row.group->insert(row.background);
}

void addTitle(eng::Group& row, const EstateEntry& entry, const RowLayout& layout) {
    // The title has 600 - 32 = 568 units; a longer one is cut at the right edge.
    auto title = clippedText(entry.title, boldStyle("defaultFontSize30", labelColour), rowWidth - 2 * inset,
                             layout.titleHeight);
    title->setPosition(inset, titleTop);
    row.insert(title);
}

void addThumbnailArea(DrawnRow& row, const std::string& spinnerName) {
    row.thumbnailArea = thumbnailSlot;
    auto slot = eng::Image::create("img_bg_thumb.png", thumbnailSlot.w, thumbnailSlot.h);
    slot->setPosition(thumbnailSlot.x, thumbnailSlot.y);
    row.group->insert(slot);

    row.placeholder = eng::Image::create("img_loading_imglista.png", placeholderSize, placeholderSize);
    row.placeholder->setAnchor(0.5f, 0.5f);
    // Its centre is the slot's centre, (106.5, 99.5), so it turns in place and the picture later
    // covers it.
    row.placeholder->setPosition(thumbnailSlot.x + thumbnailSlot.w / 2,
                                 thumbnailSlot.y + thumbnailSlot.h / 2);
    row.group->insert(row.placeholder);

    // Returned to the caller, which pauses it once the picture is in place.
    row.spinner = stashSpin(spinnerName, row.placeholder, placeholderTurnMs);
}

void addZoneAndRating(eng::Group& row, const EstateEntry& entry, const RowLayout& layout) {
    eng::TextStyle style = regularStyle("defaultFontSize27", secondaryColour);
    style.wrapWidth = layout.zoneWidth;
    eng::GroupRef zone = eng::Group::create();
    auto text = eng::Text::create(entry.zone, style);
    zone->insert(text);
    // The text wraps at the zone's width, and lines below 60 units are cut. The zone ends at y
    // 110, just above the rating at 114.
    zone->setMask(eng::Rect{0, 0, layout.zoneWidth, zoneHeight});
    zone->setPosition(zoneLeft, zoneTop);
    row.insert(zone);

    auto rating = eng::Image::create(ratingImageName(entry.rating), ratingWidth, ratingHeight);
    rating->setPosition(zoneLeft, ratingTop);
    row.insert(rating);
}

void addPricePlate(eng::Group& row, const EstateEntry& entry, float rowHeight) {
    const float priceFont = cssFontSize("defaultFontSize35");
    const float height = plateHeight + std::max(0.0f, priceFont - standardPriceFont);
    const float left = rowWidth - plateMargin - plateWidth;
    // Plate and row grow by the same amount, so the top edge stays put: 182.5 - 12 - 56 = 114.5
    // with the standard font, and 187.5 - 12 - 61 = 114.5 with a price font of 40.
    const float top = rowHeight - plateMargin - height;
    auto plate = eng::Image::create("img_bg_prezzo.png", plateWidth, height);
    plate->setPosition(left, top);
    row.insert(plate);

    auto price = eng::Text::create(priceLabel(entry.price), boldStyle("defaultFontSize35", whiteColour));
    price->setAnchor(1, 0.5f);
    // Anchored at its right end, at 348 + 240 - 16 = 572, so prices line up on the right and grow
    // to the left, up to 208 units.
    price->setPosition(left + plateWidth - platePadding, top + height / 2);
    // A long price text is squeezed into the plate rather than running out of it.
    squeezeToWidth(*price, plateWidth - 2 * platePadding);
    row.insert(price);
}

} // namespace

DrawnRow drawRow(const EstateEntry& entry, const RowLayout& layout, RowHandlers handlers,
                 const std::string& spinnerName) {
    DrawnRow row;
    row.group = eng::Group::create();
    // Larger fonts (a device's style overrides) make the price plate, and so the row, taller.
    row.height = standardRowHeight + std::max(0.0f, cssFontSize("defaultFontSize35") - standardPriceFont);
    addBackground(row, std::move(handlers));
    addTitle(*row.group, entry, layout);
    addThumbnailArea(row, spinnerName);
    addZoneAndRating(*row.group, entry, layout);
    addPricePlate(*row.group, entry, row.height);
    return row;
}

} // namespace app::lists
