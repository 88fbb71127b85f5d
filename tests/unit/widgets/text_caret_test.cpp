#include "engine/text/line_breaker.h"
#include "engine/widgets/text_caret.h"

#include <gtest/gtest.h>

#include <string>

namespace widgets_test {
namespace {

// One unit per byte: easy widths to reason about.
float byteWidth(std::string_view s) {
    return static_cast<float>(s.size());
}

TEST(TextCaret, TheCaretShowsOnTheLineItBelongsTo) {
    const auto lines = eng::breakLines("a\n\nb\n", 10, byteWidth);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(eng::lineOfCaret(lines, 0), 0u);
    EXPECT_EQ(eng::lineOfCaret(lines, 1), 0u); // at the end of "a", before its line break
    EXPECT_EQ(eng::lineOfCaret(lines, 2), 1u);
    EXPECT_EQ(eng::lineOfCaret(lines, 5), 3u);
    // On a wrapped line the caret after the hanging space is at the start of the next line.
    const auto wrapped = eng::breakLines("aaa bbb", 4, byteWidth);
    ASSERT_EQ(wrapped.size(), 2u);
    EXPECT_EQ(eng::lineOfCaret(wrapped, 3), 0u);
    EXPECT_EQ(eng::lineOfCaret(wrapped, 4), 1u);
}

TEST(TextCaret, TheCaretNearestATapLandsOnACharacterBoundary) {
    const std::string t = "a\xE6\x97\xA5z"; // widths 1, 3, 1
    EXPECT_EQ(eng::boundaryNearest(t, 0, t.size(), 0.4f, byteWidth), 0u);
    EXPECT_EQ(eng::boundaryNearest(t, 0, t.size(), 1.2f, byteWidth), 1u);
    EXPECT_EQ(eng::boundaryNearest(t, 0, t.size(), 3.6f, byteWidth), 4u);
    EXPECT_EQ(eng::boundaryNearest(t, 0, t.size(), 99, byteWidth), 5u);
}

} // namespace
} // namespace widgets_test
