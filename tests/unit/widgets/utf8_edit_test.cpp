/*
 * Checks helpers for editing UTF-8 text and the line layout that places a caret in it. Two tables
 * of inputs and expected results drive the pop and cleaning suites, while plain tests cover
 * stepping, counting and truncation. The wrapping tests measure text with byteWidth, so x
 * positions and byte offsets are the same numbers and expected breaks can be counted by hand.
 */
#include "engine/widgets/text_layout.h"
#include "engine/widgets/utf8_edit.h"

#include <gtest/gtest.h>

#include <string>

namespace widgets_test {
namespace {

struct PopCase {
    std::string before;
    std::string after;
};

class PopUtf8Char : public ::testing::TestWithParam<PopCase> {};

TEST_P(PopUtf8Char, RemovesOneWholeCharacter) {
    // popUtf8Char edits its argument and GetParam() is const, so the test works on a copy.
    std::string t = GetParam().before;
    eng::popUtf8Char(t);
    EXPECT_EQ(t, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Texts, PopUtf8Char,
                         ::testing::Values(PopCase{"", ""}, PopCase{"a", ""}, PopCase{"ab", "a"},
                                           PopCase{"caf\xC3\xA9", "caf"},                       // é, 2 bytes
                                           PopCase{"\xD0\xB6\xD0\xB6", "\xD0\xB6"},             // жж
                                           PopCase{"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5"}, // 日本 -> 日
                                           PopCase{"x\xF0\x9F\x98\x80", "x"}, // an emoji, 4 bytes
                                           PopCase{"a\x80", "a"},             // a stray continuation byte
                                           PopCase{"a\xE6\x97", "a\xE6"}, // a cut sequence goes byte by byte
                                           PopCase{"\x80\x80\x80\x80", "\x80\x80\x80"}));

TEST(Utf8Edit, StepsOverWholeCharactersBothWays) {
    const std::string t = "a\xC3\xA9\xE6\x97\xA5z"; // a é 日 z
    // Characters start at 0, 1, 3 and 6 in these 7 bytes. A step from 3 skips all of 日 and gives
    // 6; a step outward from either end of the text stays put.
    EXPECT_EQ(eng::nextCharEnd(t, 0), 1u);
    EXPECT_EQ(eng::nextCharEnd(t, 1), 3u);
    EXPECT_EQ(eng::nextCharEnd(t, 3), 6u);
    EXPECT_EQ(eng::nextCharEnd(t, 7), 7u);
    EXPECT_EQ(eng::prevCharStart(t, 6), 3u);
    EXPECT_EQ(eng::prevCharStart(t, 3), 1u);
    EXPECT_EQ(eng::prevCharStart(t, 0), 0u);
    EXPECT_EQ(eng::countChars(t), 4u);
}

struct CleanCase {
    std::string in;
    bool multiLine;
    std::string out;
};

class CleanFieldText : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanFieldText, KeepsEveryCharacterAFieldCanShow) {
    EXPECT_EQ(eng::cleanFieldText(GetParam().in, GetParam().multiLine), GetParam().out);
}

// A single-line field turns a line break into a space; a multi-line one keeps it, with \r\n
// shortened to \n. Bytes that are not valid UTF-8 each become U+FFFD (EF BF BD), so C0 AF gives
// two marks. The NUL row passes its length, 3, because a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts, CleanFieldText,
    ::testing::Values(CleanCase{"Ros\xC3\xA9 \xD0\x96 \xE6\x97\xA5", false,
                                "Ros\xC3\xA9 \xD0\x96 \xE6\x97\xA5"},
                      CleanCase{"two\nlines", false, "two lines"},
                      CleanCase{"two\r\nlines", true, "two\nlines"}, CleanCase{"a\tb", true, "a b"},
                      CleanCase{std::string("a\0b", 3), false, "ab"}, CleanCase{"bell\x07", false, "bell"},
                      CleanCase{"latin1 \xE9t\xE9", false, "latin1 \xEF\xBF\xBDt\xEF\xBF\xBD"},
                      CleanCase{"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},                   // overlong
                      CleanCase{"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"})); // surrogate

TEST(Utf8Edit, TruncationNeverCutsACharacter) {
    std::string t = "ab\xE6\x97\xA5"; // 5 bytes
    // 日 fills bytes 2 to 4, so a limit of 4 falls inside it and the cut moves back to 2.
    eng::truncateUtf8(t, 4);
    EXPECT_EQ(t, "ab");
    t = "ab\xE6\x97\xA5";
    eng::truncateUtf8(t, 5);
    EXPECT_EQ(t, "ab\xE6\x97\xA5");
    eng::truncateUtf8(t, 0);
    EXPECT_EQ(t, "");
}

// One unit per byte: easy widths to reason about.
float byteWidth(std::string_view s) {
    return static_cast<float>(s.size());
}

TEST(WrapLines, BreaksAfterSpacesAndAtLineBreaks) {
    const std::string t = "aaa bbb ccc\ndd";
    // "aaa bbb " fills the width of 8 exactly, trailing space included. The line break at byte 11
    // belongs to no line, so "dd" starts at 12.
    const auto lines = eng::wrapLines(t, 8, byteWidth);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(t.substr(lines[0].begin, lines[0].end - lines[0].begin), "aaa bbb ");
    EXPECT_EQ(t.substr(lines[1].begin, lines[1].end - lines[1].begin), "ccc");
    EXPECT_EQ(t.substr(lines[2].begin, lines[2].end - lines[2].begin), "dd");
}

TEST(WrapLines, BreaksAWordTooLongForALineBetweenCharacters) {
    const std::string t = "abcdefghij";
    const auto lines = eng::wrapLines(t, 4, byteWidth);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].end, 4u);
    EXPECT_EQ(lines[1].end, 8u);
    EXPECT_EQ(lines[2].end, 10u);
    // Even a width narrower than one character gives one character a line and ends.
    EXPECT_EQ(eng::wrapLines("\xE6\x97\xA5\xE6\x9C\xAC", 0.5f, byteWidth).size(), 2u);
}

TEST(WrapLines, EmptyTextsAndEmptyParagraphsAreLines) {
    EXPECT_EQ(eng::wrapLines("", 10, byteWidth).size(), 1u);
    // The lines are [0,1), [2,2), [3,4) and [5,5): a break at the very end opens one more empty
    // line, which holds caret 5.
    const auto lines = eng::wrapLines("a\n\nb\n", 10, byteWidth);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].begin, lines[1].end);
    EXPECT_EQ(eng::lineOfCaret(lines, 0), 0u);
    EXPECT_EQ(eng::lineOfCaret(lines, 1), 0u); // at the end of "a", before its line break
    EXPECT_EQ(eng::lineOfCaret(lines, 2), 1u);
    EXPECT_EQ(eng::lineOfCaret(lines, 5), 3u);
}

TEST(WrapLines, TheCaretNearestATapLandsOnACharacterBoundary) {
    const std::string t = "a\xE6\x97\xA5z"; // widths 1, 3, 1
    // The boundaries lie at x 0, 1, 4 and 5. A tap at 3.6 is inside 日 and nearer to 4 than to 1.
    EXPECT_EQ(eng::boundaryNearest(t, 0, t.size(), 0.4f, byteWidth), 0u);
    EXPECT_EQ(eng::boundaryNearest(t, 0, t.size(), 1.2f, byteWidth), 1u);
    EXPECT_EQ(eng::boundaryNearest(t, 0, t.size(), 3.6f, byteWidth), 4u);
    EXPECT_EQ(eng::boundaryNearest(t, 0, t.size(), 99, byteWidth), 5u);
}

} // namespace
} // namespace widgets_test
