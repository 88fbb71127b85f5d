#pragma once
#include "app/rating.h"
#include "engine/xml/xml_node.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The records of the estate detail page, read by position from its XML answers. Every reader takes a node as
// the answer gave it (a missing position is the absent node) and fills plain values with the defaults of
// empty elements, so the screens never index an answer themselves.
namespace app::estate {

// ---- Defaults of empty elements ----

// An empty rating is defaultRating (app/rating.h), as in the lists.
inline constexpr std::string_view defaultZoneName = "Rome";
inline constexpr std::string_view defaultGuestbookFlag = "0";
inline constexpr std::string_view missingAmount = "error"; // an empty total, deposit, balance or rate
inline constexpr std::string_view noAmount = "0";          // an empty (or "0,00") discount or fee

// ---- The plain answer: root positions ----

inline constexpr std::size_t estateRecordPosition = 1;
inline constexpr std::size_t stayQuotePosition = 2;
inline constexpr std::size_t photoListPosition = 3;
inline constexpr std::size_t amenityListPosition = 4;
inline constexpr std::size_t sleepsListPosition = 5;
inline constexpr std::size_t extraInfoListPosition = 6;

struct MapPosition {
    std::string lat; // decimal degrees as the service wrote them; "" when the attribute is missing
    std::string lng;
};

// Root position 1.
struct EstateRecord {
    std::string estateId;                   // child 1; "" when empty (it then names no file)
    std::string estateName;                 // child 2; "" when empty
    std::string rating;                     // child 3; "9" when empty
    std::string zoneName;                   // child 6; "Rome" when empty
    std::string description;                // child 7; "" when empty
    std::optional<MapPosition> mapPosition; // child 8's attributes; nullopt when the element is missing
    std::string videoAddress;               // child 9; "" when empty (no video)
    std::string guestbookFlag;              // child 10; "0" when empty

    bool hasVideo() const { return !videoAddress.empty(); }
    bool hasGuestbook() const { return guestbookFlag == "1"; }
    bool hasDescription() const { return !description.empty(); }
};
EstateRecord readEstateRecord(const eng::XmlNode& record);

// Root position 2. Amounts are the service's texts ("1.234,50"), never computed with.
struct StayQuote {
    std::string available;            // child 1; "1" = bookable, anything else (or empty) = not
    std::string totalPrice;           // child 2; "error" when empty
    std::string deposit;              // child 3; "error" when empty
    std::string balanceOnArrival;     // child 4; "error" when empty
    std::string totalRate;            // child 5; "error" when empty
    std::string longStayDiscount;     // child 6; "0" when empty or "0,00"
    std::string specialOfferDiscount; // child 7; "0" when empty or "0,00"
    std::string agencyFee;            // child 8; "0" when empty or "0,00"

    bool isAvailable() const { return available == "1"; }
    bool hasLongStayDiscount() const { return longStayDiscount != noAmount; }
    bool hasSpecialOfferDiscount() const { return specialOfferDiscount != noAmount; }
    bool hasAgencyFee() const { return agencyFee != noAmount; }
};
StayQuote readStayQuote(const eng::XmlNode& quote);

// An amount as the screens show it: the service's text followed by "€", no space.
std::string euroAmount(std::string_view amount);

// One photo of root position 3.
struct Photo {
    std::string host;          // attribute `host`: scheme and host, no trailing "/"
    std::string thumbnailPath; // child 1
    std::string imagePath;     // child 2
};
std::vector<Photo> readPhotoList(const eng::XmlNode& list);

// The size the image server is asked for in the detail screen's strip.
inline constexpr int thumbnailWidth = 177;
inline constexpr int thumbnailHeight = 99;
// host + "/cache/177x99/" + thumbnail path.
std::string thumbnailAddress(const Photo& photo);
// host + "/cache/" + width + "x" + height + "/" + image path (the gallery asks for 640 x 360).
std::string galleryImageAddress(const Photo& photo, int width, int height);

// One amenity of root position 4.
struct Amenity {
    std::string title; // attribute `title` (not shown)
    std::string img;   // attribute `img`: the icon's file name among the app's images
};

// Root position 5: a heading line and one line per child.
struct SleepsList {
    bool present{false}; // the answer holds root position 5 (its heading line is shown, even an empty one)
    std::string title;
    std::vector<std::string> lines;
};

// ---- Lists that an answer may lack: each reader writes its console line and gives an empty list ----

// The plain answer's photo list as it is kept in currEstateGallery: root position 3, or (after "no gallery")
// an empty list node.
eng::XmlNode takeGalleryNode(const eng::XmlNode& plainRoot);
// "no Amenities" when root position 4 is missing.
std::vector<Amenity> takeAmenities(const eng::XmlNode& plainRoot);
// Root position 5. The service always sends it; a missing one is not present and has no heading or lines.
SleepsList takeSleeps(const eng::XmlNode& plainRoot);
// "no Extrainfo" when root position 6 is missing.
std::vector<std::string> takeExtraInfo(const eng::XmlNode& plainRoot);

// ---- The price answer (`action` "price") ----

struct PriceRow {
    std::string pax;                    // attribute `pax`: the row's heading
    std::array<std::string, 3> amounts; // seasons 1, 2, 3; "" when empty
};
struct SeasonPeriod {
    std::string firstDate; // shown as received
    std::string lastDate;
    std::string season; // the attribute `id` of child 3: "1", "2" or "3" ("" when missing)
};
struct SpecialOffer {
    std::string firstDate;
    std::string lastDate;
    std::string percentage; // digits
};

// "no prices", "no seasons", "no discounts", "no LongStayDiscounts" for a missing root position 1 to 4.
std::vector<PriceRow> takePriceTable(const eng::XmlNode& priceRoot);
std::vector<SeasonPeriod> takeSeasonList(const eng::XmlNode& priceRoot);
std::vector<SpecialOffer> takeOfferList(const eng::XmlNode& priceRoot);
std::vector<std::string> takeLongStayDiscountList(const eng::XmlNode& priceRoot);

// ---- The guestbook answer (`action` "guestbook"): the root is the list ----

struct GuestbookEntry {
    std::string entryHeading; // child 1
    std::string guestName;    // child 2
    std::string guestNote;    // child 3; "" when empty
    std::string entryText;    // child 5

    // guestName, followed by " (" + note + ")" when there is a note.
    std::string nameLine() const;
};
// "no Guestbook" when the answer held no element at all.
std::vector<GuestbookEntry> takeGuestbook(const std::optional<eng::XmlNode>& guestbookRoot);

// ---- Names that service data may become ----

// An estate id names files only when it is all digits (and of a sane length).
bool isEstateIdPattern(std::string_view estateId);
// "apt_img_dett_" + id + "-" + n + ".jpg"; nullopt (nothing to write) for an id that fails the pattern.
std::optional<std::string> detailThumbnailFileName(std::string_view estateId, int photoNumber);
// "apt_img_big_" + id + "-" + n + ".jpg"; nullopt likewise.
std::optional<std::string> galleryFileName(std::string_view estateId, int photoNumber);
// An amenity icon names an app image only as a plain file name: letters, digits, "_", "-", "." and no "..".
bool isIconFileName(std::string_view name);

} // namespace app::estate
