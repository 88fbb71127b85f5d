#pragma once
#include <string>
#include <string_view>

namespace eng::utf8 {

// The code point at `pos`, advancing `pos` past it. A byte that does not start a well-formed sequence yields
// U+FFFD and advances by one, so any byte string can be walked without risk.
char32_t next(std::string_view text, size_t& pos);
void append(std::string& out, char32_t cp);
// The text with every malformed sequence replaced by U+FFFD.
std::string sanitize(std::string_view text);

} // namespace eng::utf8
