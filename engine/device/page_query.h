#pragma once
#include <map>
#include <string>
#include <string_view>

namespace eng {

// The query of a page address ("script=search.flow&device=iPhone4%2FiPhone%20OS%2F6.1", with or without its
// leading '?', a '#' fragment ignored): name to value, both percent-decoded with '+' as a space. The first of
// repeated names counts; a name without '=' has the empty value; a '%' not followed by two hexadecimal digits
// stays as written.
std::map<std::string, std::string> parseQuery(std::string_view query);

} // namespace eng
