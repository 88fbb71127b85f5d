#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// The diagnostic console: one line per event on standard output. Tests may add a sink to see the lines.
void console(std::string_view line);
using ConsoleSink = std::function<void(const std::string&)>;
// Replaces the extra sink (empty function: none). Lines still go to standard output.
void setConsoleSink(ConsoleSink sink);

} // namespace eng
