/*
 * Pins the strict parsing of short texts: a digit test, trimming, and a whole-number reader that
 * returns no value instead of a partial or clamped one.
 */
#include "app/service_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace app {
namespace {

TEST(ServiceText, OnlyPlainDigitsAreDigits) {
    EXPECT_TRUE(allDigits("0"));
    EXPECT_TRUE(allDigits("0123456789"));
    EXPECT_FALSE(allDigits(""));
    EXPECT_FALSE(allDigits("12a"));
    EXPECT_FALSE(allDigits(" 12"));
    EXPECT_FALSE(allDigits("-1"));
    EXPECT_FALSE(allDigits("\xD9\xA1\xD9\xA2")); // digits of another script are not ours
}

TEST(ServiceText, TrimmingTakesBlanksFromBothEndsOnly) {
    EXPECT_EQ(trimmed("  a b \t\n"), "a b");
    EXPECT_EQ(trimmed(" \t "), "");
    EXPECT_EQ(trimmed(""), "");
    EXPECT_EQ(trimmed("x"), "x");
}

TEST(ServiceText, AWholeNumberIsDigitsWithinTheLimit) {
    struct Case {
        const char* text;
        int maxValue;
        std::optional<int> value;
    };
    // Outer blanks and leading zeros are accepted, so " 42 " gives 42 and "007" gives 7, but
    // signs, inner blanks and decimals are not. The limit is inclusive: with a maximum of 100,
    // "100" is read and "101" is refused.
    const Case cases[] = {
        {"42", 100, 42},
        {" 42 ", 100, 42},
        {"0", 0, 0},
        {"007", 10, 7},
        {"100", 100, 100},
        {"101", 100, std::nullopt},
        {"", 100, std::nullopt},
        {"4 2", 100, std::nullopt},
        {"+4", 100, std::nullopt},
        {"-4", 100, std::nullopt},
        {"4.0", 100, std::nullopt},
        {"999999999", 1'000'000'000, 999'999'999},
        {"1000000000", 2'000'000'000, std::nullopt}, // more than nine digits is never read
    };
    for (const Case& c : cases) {
        // The quotes in the message make empty and blank inputs visible.
        EXPECT_EQ(wholeNumber(c.text, c.maxValue), c.value) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace app
