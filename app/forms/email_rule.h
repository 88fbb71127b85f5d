#pragma once
#include <string_view>

namespace app {

// The white-space characters of the form rules: space, horizontal tab, line feed, vertical tab, form feed and
// carriage return.
bool isFormWhiteSpace(char c);

// True when nothing is left of the text once every white-space character is removed.
bool isBlankFormText(std::string_view text);

// The app's e-mail address rule. Lengths count bytes; characters beyond ASCII are bytes like any other, so a
// local part or host part may hold them beside the characters the rule asks for.
// 1. exactly one "@"; 2. at most 254 bytes; 3. no white space; 4. local part and domain both non-empty;
// 5. local part at most 64 bytes, holding at least one ASCII letter or digit or one of !#$%&'*+-/=?^_`{|}~;
// 6. local part neither begins nor ends with "." and has no ".."; 7. the domain ends with a letter, digit,
// "-" or "_", then ".", then two or more ASCII letters; 8. the host part (the domain before that last ".")
// neither begins nor ends with "-", "_" or "." and has no "..".
bool isValidEmailAddress(std::string_view text);

} // namespace app
