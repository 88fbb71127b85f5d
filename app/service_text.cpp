/*
 * Reads whole numbers from service text: wholeNumber trims, checks and only then converts, each
 * step relying on the one before.
 */
#include "app/service_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace app {
namespace {

// Nine digits always fit an int.
constexpr std::size_t maxWholeDigits = 9;

} // namespace

// std::all_of is true for an empty range, hence the separate test.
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
    // Leading zeros count as digits, so "0000000010" is refused although it spells 10.
    if (!allDigits(text) || text.size() > maxWholeDigits) {
        return std::nullopt;
    }
    int value{0};
    // The result needs no check: the text is one to nine digits.
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value > maxValue) {
        return std::nullopt;
    }
    return value;
}

} // namespace app
