/*
 * Checks a caller's method and headers before they are sent, and holds the small text helpers used
 * around those checks. Nothing here keeps state.
 */
#include "engine/net/request_rules.h"

#include <algorithm>
#include <cctype>

namespace eng::detail {
namespace {

bool splitsHeaderBlock(std::string_view text) {
    // The length 3 is given because the NUL would otherwise end the set after CR and LF.
    return text.find_first_of(std::string_view{"\r\n\0", 3}) != std::string_view::npos;
}

} // namespace

bool isMethodToken(std::string_view method) {
    return !method.empty() && std::all_of(method.begin(), method.end(), [](char c) {
        // Where char is signed, a byte above 0x7F would be negative, which std::isalpha does not
        // accept without the cast.
        return std::isalpha(static_cast<unsigned char>(c)) != 0;
    });
}

bool isSendableHeader(const HttpHeader& header) {
    return !header.name.empty() && header.name.find(':') == std::string::npos &&
           !splitsHeaderBlock(header.name) && !splitsHeaderBlock(header.value);
}

std::string upperCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string lowerCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string capText(std::size_t maxBytes) {
    return "answer larger than the limit of " + std::to_string(maxBytes) + " bytes";
}

} // namespace eng::detail
