#pragma once
#include "app/rating.h"
#include "engine/xml/xml_node.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::lists {

// One estate element of the list answer, read by position, with the defaults for absent texts.
struct EstateEntry {
    std::string id;           // child 1
    std::string title;        // child 2; "" when absent
    std::string rating;       // child 3; "9" when absent
    std::string thumbnailUrl; // child 4; "" when absent
    std::string zone;         // child 6; "Rome" when absent
    std::string price;        // child 7; "error" when absent
};

struct EstateListAnswer {
    int total{0}; // pagesTotalCount, or the number of estates when the root does not say
    std::vector<EstateEntry> estates;
};

// The defaults of absent texts (an absent rating is defaultRating, app/rating.h).
inline constexpr std::string_view defaultZone = "Rome";
inline constexpr std::string_view defaultPrice = "error";

// The marker the service writes when nothing matches.
bool isEmptyListAnswer(std::string_view text);

// An element without an id names no estate: nothing to open and nothing to cache, so it is no row.
std::optional<EstateEntry> readEstateEntry(const eng::XmlNode& element);
// Every estate of the answer in order. A missing or unreadable pagesTotalCount counts the estates instead.
EstateListAnswer readEstateListAnswer(const eng::XmlNode& root);

// The price as the plate shows it: the service's text, a blank and the euro sign.
std::string priceLabel(std::string_view price);

// The thumbnail cache file in the temporary folder, "apt_img_" + id + ".jpg". Only an id of digits makes a
// file name; anything else has no cache file.
std::optional<std::string> thumbnailCacheName(std::string_view estateId);

} // namespace app::lists
