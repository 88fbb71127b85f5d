/*
 * Turns a whole text into a double, through strtod behind a character filter on Emscripten and
 * through from_chars elsewhere; both routes succeed only if the parse reaches the last byte and
 * the value is finite.
 */
#include "engine/text/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace eng {

bool parseFiniteNumber(std::string_view text, double& out, NumberForm form) {
    if (text.empty()) {
        return false;
    }
#if defined(__EMSCRIPTEN__)
    // strtod with from_chars' rules on top: it would also take blanks, '+', hexadecimal, "inf" and exponents.
    const char first = text.front();
    const char* refused = form == NumberForm::Fixed ? "xXpPeE" : "xXpP";
    if (!(first == '-' || first == '.' || (first >= '0' && first <= '9')) ||
        text.find_first_of(refused) != std::string_view::npos) {
        return false;
    }
    // strtod reads up to a terminating null, which a string_view need not have.
    const std::string copy{text};
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(out);
#else
    const char* end = text.data() + text.size();
    const auto format = form == NumberForm::Fixed ? std::chars_format::fixed : std::chars_format::general;
    const auto [ptr, ec] = std::from_chars(text.data(), end, out, format);
    // A false return can still have written out: "12x" stores 12 before the end check fails.
    return ec == std::errc{} && ptr == end && std::isfinite(out);
#endif
}

} // namespace eng
