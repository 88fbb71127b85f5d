/*
 * Splits a page address's query into a map of decoded fields. parseQuery first drops the fragment
 * and the leading '?', then cuts at each '&' and at the first '=' of each pair, and only then lets
 * decode work on the pieces.
 */
#include "engine/device/page_query.h"

namespace eng {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Expects one name or value, already split off. %2F becomes 2 * 16 + 15 = 47, a '/'; a cut-off %2
// at the end fails the length test and is copied as it stands.
std::string decode(std::string_view part) {
    std::string out;
    out.reserve(part.size());
    for (size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < part.size() && hexValue(part[i + 1]) >= 0 &&
                   hexValue(part[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(part[i + 1]) * 16 + hexValue(part[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::map<std::string, std::string> parseQuery(std::string_view query) {
    if (const size_t hash = query.find('#'); hash != std::string_view::npos) {
        query = query.substr(0, hash);
    }
    if (!query.empty() && query.front() == '?') {
        query.remove_prefix(1);
    }
    std::map<std::string, std::string> fields;
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) {
            continue;
        }
        const size_t eq = pair.find('=');
        // Decoding after the split keeps escaped separators as data: a=b%26c gives a the value
        // b&c.
        std::string name = decode(pair.substr(0, eq));
        std::string value = eq == std::string_view::npos ? std::string{} : decode(pair.substr(eq + 1));
        if (!name.empty()) {
            // emplace leaves an existing entry alone, which is what makes the first of repeated
            // names win.
            fields.emplace(std::move(name), std::move(value));
        }
    }
    return fields;
}

} // namespace eng
