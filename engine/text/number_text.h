#pragma once
#include <string_view>

namespace eng {

enum class NumberForm {
    General, // "12", "-0.5", "1e3"
    Fixed,   // no exponent: "12", "-0.5"
};

// A finite decimal number written as the whole text: no sign '+', no blanks, no hexadecimal, no "inf" or
// "nan" (std::from_chars' rules, which the web build's C++ library lacks for floating point).
bool parseFiniteNumber(std::string_view text, double& out, NumberForm form = NumberForm::General);

} // namespace eng
