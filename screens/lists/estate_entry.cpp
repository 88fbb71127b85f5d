/*
 * Reads the service's estate list into plain entries and forms texts and file names from their
 * values. readEstateListAnswer walks the root's children, keeps those in which readEstateEntry
 * finds an id, and then settles the total. Fields are found by child position, so a shifted
 * element would land in the wrong field.
 */
#include "screens/lists/estate_entry.h"

#include "app/estate_record.h"
#include "app/service_text.h"

namespace app::lists {
namespace {

std::string textOr(const eng::XmlNode& node, std::string_view fallback) {
    return node.valueOr(fallback);
}

} // namespace

bool isEmptyListAnswer(std::string_view text) {
    return text.find("listEmpty") != std::string_view::npos;
}

std::optional<EstateEntry> readEstateEntry(const eng::XmlNode& element) {
    const eng::XmlNode& id = element.child(1);
    if (!id.value) {
        return std::nullopt;
    }
    EstateEntry entry;
    entry.id = *id.value;
    entry.title = textOr(element.child(2), "");
    entry.rating = textOr(element.child(3), defaultRating);
    entry.thumbnailUrl = textOr(element.child(4), "");
    // Child 5 is not read, hence the jump from 4 to 6.
    entry.zone = textOr(element.child(6), defaultZone);
    entry.price = textOr(element.child(7), defaultPrice);
    return entry;
}

EstateListAnswer readEstateListAnswer(const eng::XmlNode& root) {
    EstateListAnswer answer;
    for (const eng::XmlNode& element : root.children) {
        if (auto entry = readEstateEntry(element)) {
            answer.estates.push_back(std::move(*entry));
        }
    }
    const std::optional<std::string> count = root.property("pagesTotalCount");
    const std::optional<int> total = count ? wholeNumber(*count, 1'000'000'000) : std::nullopt;
    // A readable count of 120 wins over ten entries read; without it the total is 10, leaving out
    // elements skipped for lack of an id.
    answer.total = total.value_or(static_cast<int>(answer.estates.size()));
    return answer;
}

std::string priceLabel(std::string_view price) {
    return std::string{price} + " \u20ac";
}

std::optional<std::string> thumbnailCacheName(std::string_view estateId) {
    if (!estate::isEstateIdPattern(estateId)) {
        return std::nullopt;
    }
    return "apt_img_" + std::string{estateId} + ".jpg";
}

} // namespace app::lists
