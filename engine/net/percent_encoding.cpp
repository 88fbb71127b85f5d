/*
 * Turns bytes into form-encoded text in a single pass with no failure case; an empty value gives
 * an empty string.
 */
#include "engine/net/percent_encoding.h"

namespace eng {
namespace {

bool staysAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '*';
}

} // namespace

std::string percentEncode(std::string_view value) {
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (staysAsIs(c)) {
            out.push_back(ch);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            // High four bits first: the byte 0xC3 gives "%C3". The unsigned value matters, as a
            // negative char would index outside the table.
            out.push_back(hexDigits[c >> 4]);
            out.push_back(hexDigits[c & 0x0F]);
        }
    }
    return out;
}

} // namespace eng
