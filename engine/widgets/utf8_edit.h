#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// Editing helpers for UTF-8 texts. Positions are byte offsets that always sit on a character boundary; a
// "character" is one code point.

// Removes the last UTF-8 character of a text (never leaves a broken sequence).
void popUtf8Char(std::string& text);
// The boundary before / after the character at `pos` (clamped to the text).
size_t prevCharStart(std::string_view text, size_t pos);
size_t nextCharEnd(std::string_view text, size_t pos);
size_t countChars(std::string_view text);
// A text fit for a field: invalid sequences become U+FFFD, control characters are dropped, except that a line
// break (and a tab) becomes a space in a single-line field and a line break stays in a multi-line one.
std::string cleanFieldText(std::string_view text, bool multiLine);
// Cuts the text to at most maxBytes, on a character boundary.
void truncateUtf8(std::string& text, size_t maxBytes);

} // namespace eng
