#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 texts for showing and for editing alike. Decoding is strict: an overlong form, a surrogate, a code
// point above U+10FFFF, a sequence cut short and a stray continuation byte are all malformed. A malformed
// byte counts as one character of its own (U+FFFD when decoded), so any byte string can be walked, stepped
// through and cut without risk. Positions are byte offsets.
namespace eng::utf8 {

inline constexpr char32_t replacementCharacter = 0xFFFD;

// The length of the well-formed sequence at `pos` (1 to 4), or 0 when the byte there does not start one.
size_t sequenceLength(std::string_view text, size_t pos);
// The code point at `pos`, advancing `pos` past it; a malformed byte yields U+FFFD and advances by one.
char32_t next(std::string_view text, size_t& pos);
void append(std::string& out, char32_t cp);
// The text with every malformed byte replaced by U+FFFD.
std::string sanitize(std::string_view text);

// The character boundary after / before the character at `pos` (clamped to the text).
size_t nextBoundary(std::string_view text, size_t pos);
size_t previousBoundary(std::string_view text, size_t pos);
size_t countCharacters(std::string_view text);
// Removes the last character (never leaves part of a sequence behind).
void popBack(std::string& text);
// Cuts the text to at most maxBytes, on a character boundary.
void truncate(std::string& text, size_t maxBytes);

enum class LineBreaks {
    Keep,    // a line break stays "\n" (CR LF and a lone CR become "\n")
    ToSpace, // a line break becomes a space (a one-line field)
};
// A text fit for showing: malformed bytes become U+FFFD, a tab becomes a space, line breaks as asked, and
// every other control character is dropped (it has no glyph worth drawing).
std::string clean(std::string_view text, LineBreaks breaks);

} // namespace eng::utf8
