#include "screens/lists/estate_entry.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace app::lists {
namespace {

constexpr int maxRatingImage = 10;
// Longer than any id the service hands out, short enough for any file system.
constexpr size_t maxIdDigits = 18;

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<int> wholeNumber(std::string_view text, int maxValue) {
    text = trimmed(text);
    if (!allDigits(text) || text.size() > 9) {
        return std::nullopt;
    }
    int value{0};
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value > maxValue) {
        return std::nullopt;
    }
    return value;
}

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
    answer.total = total.value_or(static_cast<int>(answer.estates.size()));
    return answer;
}

std::string ratingImageName(std::string_view rating) {
    const std::optional<int> value = wholeNumber(rating, maxRatingImage);
    return "img_stellina_voto" + std::string{value ? std::to_string(*value) : defaultRating} + ".png";
}

std::string priceLabel(std::string_view price) {
    return std::string{price} + " \u20ac";
}

std::optional<std::string> thumbnailCacheName(std::string_view estateId) {
    if (!allDigits(estateId) || estateId.size() > maxIdDigits) {
        return std::nullopt;
    }
    return "apt_img_" + std::string{estateId} + ".jpg";
}

} // namespace app::lists
