#pragma once
#include <optional>
#include <string_view>

// Numbers in the texts the service sends. Service data is outside input: anything that is not plainly a whole
// number reads as none, never as a part of one.
namespace app {

// Only the digits 0 to 9, and at least one.
bool allDigits(std::string_view text);

// The text without blanks at either end.
std::string_view trimmed(std::string_view text);

// The whole number the text spells (blanks around it allowed), or nullopt for anything else: a sign, a
// fraction, more than nine digits, a value above maxValue.
std::optional<int> wholeNumber(std::string_view text, int maxValue);

} // namespace app
