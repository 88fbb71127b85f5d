#pragma once

#include <string>
#include <string_view>

namespace eng {

// Encodes a form field value the way an HTML form post does (application/x-www-form-urlencoded):
// ASCII letters, digits and "-", "_", ".", "*" stay, a space becomes "+", every other byte of the
// value (taken as UTF-8) becomes "%" and two upper-case hexadecimal digits.
std::string percentEncode(std::string_view value);

} // namespace eng
