#pragma once

#include <string>
#include <string_view>

#include "engine/net/http_client.h"

namespace eng::detail {

// What both HTTP back ends refuse before anything is sent.

// A method we can send: letters only (given in any case; sent in upper case).
bool isMethodToken(std::string_view method);
// A header that cannot split the header block or the name field: a non-empty name without ':' and neither
// name nor value holding CR, LF or NUL.
bool isSendableHeader(const HttpHeader& header);
std::string upperCase(std::string text);
std::string lowerCase(std::string text);
// The failure text of an answer or download over its cap.
std::string capText(std::size_t maxBytes);

} // namespace eng::detail
