/*
 * Pins down where breakLines splits a text, with a measure of one unit per character so that
 * widths can be counted by hand. The table of cases runs through broken(), which turns the
 * returned spans back into one string joined by "|". Two further tests pass in measure functions
 * that record their calls, to check which pieces get measured and how many bytes that comes to.
 */
#include "engine/text/line_breaker.h"
#include "engine/text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

// One unit per character: widths to reason about by counting.
float characterWidth(std::string_view s) {
    // Characters, not bytes: "日本語" is nine bytes in UTF-8 but three units wide, so the Japanese
    // cases count like the Latin ones.
    return static_cast<float>(utf8::countCharacters(s));
}

// The lines as written, joined by "|" (the spaces a line breaks after included).
std::string broken(std::string_view text, float width) {
    std::string out;
    const std::vector<LineSpan> lines = breakLines(text, width, characterWidth);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Spans are half-open byte ranges of the text, and a newline belongs to none of them.
        // "a\n\nb\n" has four lines, two of them empty, and so reads "a||b|".
        out += (i == 0 ? "" : "|") + std::string{text.substr(lines[i].begin, lines[i].end - lines[i].begin)};
    }
    return out;
}

// One row of the table. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores; the expected lines are in broken()'s notation.
struct BreakCase {
    const char* name;
    const char* text;
    float width;
    const char* lines;
};

class LineBreaker : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaker, BreaksWhereTheRuleSays) {
    EXPECT_EQ(broken(GetParam().text, GetParam().width), GetParam().lines);
}

// In "aaa bbb ccc" at width 7, "aaa bbb" fills the line and the space after it hangs over, giving
// a span of eight characters. In "東京「ローマ」" at 3, "東京「" would fit, but the bracket may not end a
// line and moves to the next.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreaker,
    ::testing::Values(BreakCase{"AfterSpaces", "aaa bbb ccc", 7, "aaa bbb |ccc"},
                      BreakCase{"SpacesHangOverTheEdge", "ab   cd", 2, "ab   |cd"},
                      BreakCase{"AtLineBreaks", "ab\ncd", 10, "ab|cd"},
                      BreakCase{"EmptyParagraphsAreLines", "a\n\nb\n", 10, "a||b|"},
                      BreakCase{"EmptyText", "", 10, ""},
                      BreakCase{"ALongWordBetweenItsCharacters", "abcdefghij", 4, "abcd|efgh|ij"},
                      BreakCase{"ALongWordStartsALineOfItsOwn", "ab abcdefgh", 4, "ab |abcd|efgh"},
                      BreakCase{"TheRestOfALongWordSharesItsLine", "abcdef g", 4, "abcd|ef g"},
                      BreakCase{"NoWidthNoWrapping", "aaa bbb", 0, "aaa bbb"},
                      BreakCase{"JapaneseBetweenCharacters", "日本語の文章", 4, "日本語の|文章"},
                      BreakCase{"JapaneseFillsTheLineAfterALatinWord", "ab 日本語の文", 5, "ab 日本|語の文"},
                      BreakCase{"ALatinWordAfterJapaneseStaysWhole", "日本Roma", 4, "日本|Roma"},
                      BreakCase{"NoLineStartsWithClosingPunctuation", "日本語です。", 5, "日本語で|す。"},
                      BreakCase{"NoLineStartsWithASmallKanaOrTheLongMark", "チェックイン", 2,
                                "チェ|ック|イン"},
                      BreakCase{"NoLineEndsWithAnOpeningBracket", "東京「ローマ」", 3, "東京|「ロー|マ」"},
                      BreakCase{"ATooNarrowWidthStillGivesEachLineACharacter", "日本", 0.5f, "日|本"},
                      BreakCase{"PunctuationThatCannotStartALineIsBrokenOffWhenNothingElseFits", "。。。。",
                                2, "。。|。。"}),
    [](const auto& info) { return std::string{info.param.name}; });

// Shown texts drop the spaces a line breaks after, so their width must never count them.
TEST(LineBreakerMeasure, NeverMeasuresTheSpacesALineBreaksAfter) {
    std::vector<std::string> measured;
    const MeasureFn recording = [&measured](std::string_view s) {
        measured.emplace_back(s);
        return characterWidth(s);
    };
    breakLines("Via dei   Coronari 12, Roma  centro storico ", 9, recording);
    // With nothing measured the loop below would pass without checking anything.
    ASSERT_FALSE(measured.empty());
    for (const std::string& s : measured) {
        EXPECT_FALSE(s.empty());
        EXPECT_NE(s.back(), ' ') << '"' << s << '"';
    }
}

// A long text without spaces costs a few measures a character, not a measure of the whole rest each time.
TEST(LineBreakerMeasure, ALongWordIsMeasuredLineByLine) {
    const std::string word(4000, 'x');
    size_t measuredBytes = 0;
    const MeasureFn counting = [&measuredBytes](std::string_view s) {
        measuredBytes += s.size();
        return characterWidth(s);
    };
    const std::vector<LineSpan> lines = breakLines(word, 40, counting);
    ASSERT_EQ(lines.size(), 100u);
    // The bound of 200,000 bytes sits just under the cost of measuring the whole rest for each
    // line: 4000 + 3960 + ... + 40 is 202,000.
    EXPECT_LT(measuredBytes, 4000u * 50u);
}

} // namespace
} // namespace eng
