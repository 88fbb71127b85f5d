/*
 * Turns the service's parsed XML answers into plain records, reading children by position and
 * attributes by name. textOr, propertyOr and optionalAmount settle what an empty or missing value
 * becomes, so the readers only map positions to fields. listAt adds a console line for a missing
 * list and hands back the absent node, which the loops treat as an empty list. The last functions
 * check ids, photo numbers and icon names that are to become file names. No state is kept between
 * calls.
 */
#include "app/estate_record.h"

#include "app/service_text.h"
#include "engine/device/console.h"

#include <algorithm>
#include <cctype>

namespace app::estate {
namespace {

constexpr std::string_view serviceZero = "0,00";
// Longer than any id the service hands out, short enough for any file system.
constexpr std::size_t maxIdDigits = 18;
constexpr std::size_t maxIconNameLength = 128;

std::string textOr(const eng::XmlNode& node, std::string_view fallback) {
    return node.valueOr(fallback);
}

// A discount or fee: "0" stands for none whichever way the service writes a zero.
std::string optionalAmount(const eng::XmlNode& node) {
    // An empty element becomes "0" through the fallback and "0,00" is rewritten to it, so the
    // has... tests of StayQuote need only one comparison.
    std::string amount = textOr(node, noAmount);
    return amount == serviceZero ? std::string{noAmount} : amount;
}

std::string propertyOr(const eng::XmlNode& node, std::string_view name) {
    return node.property(name).value_or(std::string{});
}

// The root position, or an empty list after its console line when the answer lacks it.
const eng::XmlNode& listAt(const eng::XmlNode& root, std::size_t position, std::string_view missingLine) {
    const eng::XmlNode& list = root.child(position);
    if (list.isAbsent()) {
        eng::console(missingLine);
    }
    return list;
}

std::vector<std::string> childTexts(const eng::XmlNode& list) {
    std::vector<std::string> lines;
    lines.reserve(list.childCount());
    for (const eng::XmlNode& line : list.children) {
        lines.push_back(textOr(line, ""));
    }
    return lines;
}

// Both parts are checked before any name is built: id "123" and photo 2 give prefix + "123-2.jpg",
// while photo 0 gives nullopt and a console line.
std::optional<std::string> numberedFileName(std::string_view prefix, std::string_view estateId,
                                            int photoNumber) {
    if (!isEstateIdPattern(estateId)) {
        // The logged id is cut to 18 + 2 = 20 characters, so an overlong one shows that it exceeds
        // the limit without flooding the console.
        eng::console("estate id unfit for a file name: " + std::string{estateId.substr(0, maxIdDigits + 2)});
        return std::nullopt;
    }
    if (photoNumber < 1) {
        eng::console("photo number unfit for a file name: " + std::to_string(photoNumber));
        return std::nullopt;
    }
    return std::string{prefix} + std::string{estateId} + "-" + std::to_string(photoNumber) + ".jpg";
}

} // namespace

EstateRecord readEstateRecord(const eng::XmlNode& record) {
    EstateRecord estate;
    estate.estateId = textOr(record.child(1), "");
    estate.estateName = textOr(record.child(2), "");
    estate.rating = textOr(record.child(3), defaultRating);
    estate.zoneName = textOr(record.child(6), defaultZoneName);
    estate.description = textOr(record.child(7), "");
    // A missing element leaves mapPosition unset, whereas an element without its attributes gives
    // a position with empty texts; a caller that needs coordinates has to check for both.
    if (const eng::XmlNode& map = record.child(8); !map.isAbsent()) {
        estate.mapPosition = MapPosition{propertyOr(map, "lat"), propertyOr(map, "lng")};
    }
    estate.videoAddress = textOr(record.child(9), "");
    estate.guestbookFlag = textOr(record.child(10), defaultGuestbookFlag);
    return estate;
}

// An empty price shows up as "error", while an empty discount or fee counts as none: the first
// four amounts are expected in a quote, the last three are optional.
StayQuote readStayQuote(const eng::XmlNode& quote) {
    StayQuote stay;
    stay.available = textOr(quote.child(1), "");
    stay.totalPrice = textOr(quote.child(2), missingAmount);
    stay.deposit = textOr(quote.child(3), missingAmount);
    stay.balanceOnArrival = textOr(quote.child(4), missingAmount);
    stay.totalRate = textOr(quote.child(5), missingAmount);
    stay.longStayDiscount = optionalAmount(quote.child(6));
    stay.specialOfferDiscount = optionalAmount(quote.child(7));
    stay.agencyFee = optionalAmount(quote.child(8));
    return stay;
}

std::string euroAmount(std::string_view amount) {
    return std::string{amount} + "\u20ac";
}

std::vector<Photo> readPhotoList(const eng::XmlNode& list) {
    std::vector<Photo> photos;
    photos.reserve(list.childCount());
    for (const eng::XmlNode& photo : list.children) {
        photos.push_back({propertyOr(photo, "host"), textOr(photo.child(1), ""), textOr(photo.child(2), "")});
    }
    return photos;
}

// The "/" before the path is added here, so a path "a/b.jpg" becomes host +
// "/cache/177x99/a/b.jpg".
std::string thumbnailAddress(const Photo& photo) {
    return photo.host + "/cache/" + std::to_string(thumbnailWidth) + "x" + std::to_string(thumbnailHeight) +
           "/" + photo.thumbnailPath;
}

std::string galleryImageAddress(const Photo& photo, int width, int height) {
    return photo.host + "/cache/" + std::to_string(width) + "x" + std::to_string(height) + "/" +
           photo.imagePath;
}

// Returned by value, so the kept gallery does not depend on the lifetime of plainRoot.
eng::XmlNode takeGalleryNode(const eng::XmlNode& plainRoot) {
    const eng::XmlNode& list = listAt(plainRoot, photoListPosition, "no gallery");
    return list.isAbsent() ? eng::XmlNode{} : list;
}

std::vector<Amenity> takeAmenities(const eng::XmlNode& plainRoot) {
    std::vector<Amenity> amenities;
    for (const eng::XmlNode& amenity : listAt(plainRoot, amenityListPosition, "no Amenities").children) {
        amenities.push_back({propertyOr(amenity, "title"), propertyOr(amenity, "img")});
    }
    return amenities;
}

SleepsList takeSleeps(const eng::XmlNode& plainRoot) {
    // Read without listAt, so a missing list writes no console line; present is what tells it from
    // a list that is merely empty.
    const eng::XmlNode& list = plainRoot.child(sleepsListPosition);
    return {!list.isAbsent(), propertyOr(list, "title"), childTexts(list)};
}

std::vector<std::string> takeExtraInfo(const eng::XmlNode& plainRoot) {
    return childTexts(listAt(plainRoot, extraInfoListPosition, "no Extrainfo"));
}

std::vector<PriceRow> takePriceTable(const eng::XmlNode& priceRoot) {
    std::vector<PriceRow> rows;
    for (const eng::XmlNode& row : listAt(priceRoot, 1, "no prices").children) {
        rows.push_back({propertyOr(row, "pax"),
                        {textOr(row.child(1), ""), textOr(row.child(2), ""), textOr(row.child(3), "")}});
    }
    return rows;
}

std::vector<SeasonPeriod> takeSeasonList(const eng::XmlNode& priceRoot) {
    std::vector<SeasonPeriod> seasons;
    for (const eng::XmlNode& period : listAt(priceRoot, 2, "no seasons").children) {
        // The season is the id attribute of the third child, not its text, unlike the two dates
        // before it.
        seasons.push_back(
            {textOr(period.child(1), ""), textOr(period.child(2), ""), propertyOr(period.child(3), "id")});
    }
    return seasons;
}

std::vector<SpecialOffer> takeOfferList(const eng::XmlNode& priceRoot) {
    std::vector<SpecialOffer> offers;
    for (const eng::XmlNode& offer : listAt(priceRoot, 3, "no discounts").children) {
        offers.push_back(
            {textOr(offer.child(1), ""), textOr(offer.child(2), ""), textOr(offer.child(3), "")});
    }
    return offers;
}

std::vector<std::string> takeLongStayDiscountList(const eng::XmlNode& priceRoot) {
    return childTexts(listAt(priceRoot, 4, "no LongStayDiscounts"));
}

std::string GuestbookEntry::nameLine() const {
    return guestNote.empty() ? guestName : guestName + " (" + guestNote + ")";
}

std::vector<GuestbookEntry> takeGuestbook(const std::optional<eng::XmlNode>& guestbookRoot) {
    std::vector<GuestbookEntry> entries;
    // Only an answer without a root is logged; a root without children gives the same empty list
    // silently.
    if (!guestbookRoot) {
        eng::console("no Guestbook");
        return entries;
    }
    for (const eng::XmlNode& entry : guestbookRoot->children) {
        entries.push_back({textOr(entry.child(1), ""), textOr(entry.child(2), ""), textOr(entry.child(3), ""),
                           textOr(entry.child(5), "")});
    }
    return entries;
}

bool isEstateIdPattern(std::string_view estateId) {
    // An id of 18 digits passes and one of 19 fails, however valid its characters.
    return allDigits(estateId) && estateId.size() <= maxIdDigits;
}

std::optional<std::string> detailThumbnailFileName(std::string_view estateId, int photoNumber) {
    return numberedFileName("apt_img_dett_", estateId, photoNumber);
}

std::optional<std::string> galleryFileName(std::string_view estateId, int photoNumber) {
    return numberedFileName("apt_img_big_", estateId, photoNumber);
}

bool isIconFileName(std::string_view name) {
    // The parameter is unsigned char because std::isalnum is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    const auto plain = [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_' || c == '-' || c == '.';
    };
    // Single dots are allowed but two in a row are not: "pool.v2.png" passes, "pool..png" fails,
    // and so does a name with a "/" in it.
    return !name.empty() && name.size() <= maxIconNameLength &&
           std::all_of(name.begin(), name.end(), plain) && name.find("..") == std::string_view::npos;
}

} // namespace app::estate
