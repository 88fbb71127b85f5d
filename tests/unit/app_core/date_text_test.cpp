/*
 * Tests the date formatter, which replaces tokens between "#" signs with parts of a CalDate and
 * takes month and day names from the set of a language code. A table runs one date through many
 * templates and languages; the tests after it try other dates, out-of-range fields and odd years.
 * The last test covers the fixed eight-digit form.
 */
#include "app/dates/date_text.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

// 5 March 2013 was a Tuesday (weekday 3, counted from Sunday).
constexpr CalDate march5{2013, 3, 5, 10, 0, 0, 3};

struct FormatCase {
    const char* templ;
    const char* langCode;
    const char* expected;
};

class FormatCustom : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatCustom, Examples) {
    const FormatCase& c = GetParam();
    // The last argument is a text no row expects back: even an unknown or empty code falls back to
    // English names, not to it.
    EXPECT_EQ(dateText::formatCustom(march5, c.templ, c.langCode, "5/3/2013"), c.expected);
}

// The doubled letter changes the form: "#m#" gives 3 and "#mm#" 03, "#M#" gives Mar and "#MM#"
// March, "#y#" gives 13 and "#yy#" 2013.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatCustom,
    testing::Values(
        FormatCase{"#d# #MM# #yy#", "it", "5 Marzo 2013"}, FormatCase{"#d# #MM# #yy#", "pt", "5 Março 2013"},
        FormatCase{"#d# #MM# #yy#", "ru", "5 Март 2013"}, FormatCase{"#d# #MM# #yy#", "ja", "5 3月 2013"},
        FormatCase{"#d# #MM# #yy#", "en", "5 March 2013"},
        // No name set for the code: the English names.
        FormatCase{"#d# #MM# #yy#", "xx", "5 March 2013"}, FormatCase{"#d# #MM# #yy#", "", "5 March 2013"},
        FormatCase{"#dd#.#mm#.#y#", "en", "05.03.13"}, FormatCase{"#D# #d# #M#", "en", "Tue 5 Mar"},
        FormatCase{"#DD# #d# #MM#", "fr", "Mardi 5 Mars"}, FormatCase{"#D#", "de", "Di"},
        FormatCase{"#DD#, #M#", "es", "Martes, Mar"}, FormatCase{"#DD#", "ru", "вторник"},
        FormatCase{"#D# #M#", "ja", "火 3月"}, FormatCase{"#DD#", "pt", "Terça-feira"},
        // Text outside the tokens, a lone "#" and wrong-case tokens stay as written.
        FormatCase{"no tokens here", "en", "no tokens here"}, FormatCase{"", "en", ""},
        FormatCase{"# #d #Yy# #d#", "en", "# #d #Yy# 5"}, FormatCase{"#m#/#m#/#yy#", "en", "3/3/2013"},
        // "#yy#" is replaced before "#y#".
        FormatCase{"#yy##y#", "en", "201313"}));

TEST(FormatCustom, EverySetHasItsNames) {
    // Weekdays run from 1 for Sunday to 7 for Saturday, so Thursday is 5.
    const CalDate thursday{2013, 1, 3, 0, 0, 0, 5};
    EXPECT_EQ(dateText::formatCustom(thursday, "#D#", "es", ""), "Juv");
    const CalDate sunday{2013, 12, 1, 0, 0, 0, 1};
    EXPECT_EQ(dateText::formatCustom(sunday, "#DD# #MM# #M#", "fi", ""), "Sunnuntai Joulukuu Joulu");
    EXPECT_EQ(dateText::formatCustom(sunday, "#DD# #MM# #M#", "nl", ""), "zondag december dec");
    EXPECT_EQ(dateText::formatCustom(sunday, "#DD# #MM# #M#", "it", ""), "Domenica Dicembre Dic");
    const CalDate saturday{2013, 2, 2, 0, 0, 0, 7};
    EXPECT_EQ(dateText::formatCustom(saturday, "#D# #M#", "fr", ""), "Sam. Févr.");
    EXPECT_EQ(dateText::formatCustom(saturday, "#D# #MM#", "ru", ""), "сбт Февраль");
    for (const char* code : {"it", "en", "es", "fr", "de", "ru", "nl", "ja", "pt", "fi"}) {
        const dateText::NameSet* set = dateText::nameSet(code);
        ASSERT_NE(set, nullptr) << code;
        for (auto name : set->monthsLong) {
            EXPECT_FALSE(name.empty()) << code;
        }
        for (auto name : set->daysShort) {
            EXPECT_FALSE(name.empty()) << code;
        }
    }
    // The lookup itself gives null for an unknown code, although formatCustom still writes English
    // names for it.
    EXPECT_EQ(dateText::nameSet("xx"), nullptr);
}

TEST(FormatCustom, OutOfRangeFieldsGiveEmptyNames) {
    // Month 13 and weekday 0 lie just outside 1 to 12 and 1 to 7; each gives an empty name, and
    // the brackets make that visible.
    const CalDate odd{2013, 13, 5, 0, 0, 0, 0};
    EXPECT_EQ(dateText::formatCustom(odd, "[#MM#][#D#]", "en", ""), "[][]");
}

TEST(FormatCustom, ShortYearOutsideFourDigits) {
    // The short year is the last two digits, zero included: 999 gives 99, 10005 gives 05.
    EXPECT_EQ(dateText::formatCustom(CalDate{999, 1, 1, 0, 0, 0, 1}, "#y#", "en", ""), "99");
    EXPECT_EQ(dateText::formatCustom(CalDate{10005, 1, 1, 0, 0, 0, 1}, "#y#", "en", ""), "05");
    EXPECT_EQ(dateText::formatCustom(CalDate{2007, 1, 1, 0, 0, 0, 1}, "#y#", "en", ""), "07");
}

TEST(DateToString, Examples) {
    // Month and day are padded to two digits, so 5 March gives 0305, and the time of day is left
    // out.
    EXPECT_EQ(dateText::dateToString(march5), "20130305");
    EXPECT_EQ(dateText::dateToString(CalDate{2012, 12, 25, 23, 30, 0, 3}), "20121225");
    EXPECT_EQ(dateText::dateToString(CalDate{2013, 10, 1, 0, 0, 0, 3}), "20131001");
}

} // namespace
} // namespace app
