#pragma once
#include <string>
#include <string_view>

namespace eng {

// Standard base64 (RFC 4648, with '=' padding): how shots travel as data addresses on the console.
std::string base64(std::string_view bytes);

} // namespace eng
