/*
 * Checks that the ways of walking through a string of bytes agree, valid UTF-8 or not: cleaning
 * for display, decoding, stepping forward and back, deleting the last character and cutting to a
 * length. One parameterised test puts each byte string through all of them and compares the
 * boundaries where they stop. Smaller tests cover the decoded code points and the treatment of
 * line breaks and control characters.
 */
#include "engine/text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

const std::string bad = "\xEF\xBF\xBD"; // U+FFFD, what a malformed byte reads as

std::string bads(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += bad;
    }
    return out;
}

// One string of bytes, what showing it reads (every malformed byte one U+FFFD) and how many characters
// editing steps over: the two must agree, whatever the bytes.
struct BytesCase {
    // Becomes part of the test's name through the lambda that ends the list, so it must be unique
    // and made of letters, digits or underscores.
    const char* name;
    std::string bytes;
    std::string read;
    size_t characters;
};

class Utf8Bytes : public ::testing::TestWithParam<BytesCase> {};

TEST_P(Utf8Bytes, ShowingReadsWhatEditingStepsOver) {
    const BytesCase& c = GetParam();
    EXPECT_EQ(utf8::sanitize(c.bytes), c.read);
    EXPECT_EQ(utf8::countCharacters(c.bytes), c.characters);

    // Decoding and stepping forward stop at the same boundaries; stepping back stops there too.
    std::vector<size_t> decoded{0};
    for (size_t pos = 0; pos < c.bytes.size();) {
        // next() moves `pos` itself; it has to go forward even on a malformed byte, or this loop
        // would not end.
        utf8::next(c.bytes, pos);
        decoded.push_back(pos);
    }
    std::vector<size_t> forward{0};
    for (size_t pos = 0; pos < c.bytes.size();) {
        pos = utf8::nextBoundary(c.bytes, pos);
        forward.push_back(pos);
    }
    std::vector<size_t> backward{c.bytes.size()};
    for (size_t pos = c.bytes.size(); pos > 0;) {
        pos = utf8::previousBoundary(c.bytes, pos);
        backward.insert(backward.begin(), pos);
    }
    EXPECT_EQ(forward, decoded);
    EXPECT_EQ(backward, decoded);
    // n characters have n + 1 boundaries, with 0 and the end among them. It must hold before
    // decoded[c.characters - 1] is read below.
    ASSERT_EQ(decoded.size(), c.characters + 1);

    // Backspace takes the last character whole; cutting at any byte keeps only whole characters.
    std::string popped = c.bytes;
    utf8::popBack(popped);
    // That entry is where the last character starts. For TwoBytes the boundaries are 0, 1, 2, 3,
    // 4, 6, so decoded[4] = 4 leaves "citt"; an empty string has no last character and stays
    // empty.
    EXPECT_EQ(popped, c.bytes.substr(0, c.characters == 0 ? 0 : decoded[c.characters - 1]));
    // Text in fields is cleaned before it is cut, so cutting is checked on the cleaned text.
    const std::string cleaned = utf8::clean(c.bytes, utf8::LineBreaks::Keep);
    EXPECT_EQ(cleaned, c.read);
    for (size_t limit = 0; limit <= cleaned.size(); ++limit) {
        std::string cut = cleaned;
        utf8::truncate(cut, limit);
        EXPECT_EQ(utf8::sanitize(cut), cut) << "cut at " << limit;
        EXPECT_LE(cut.size(), limit);
        // A character has at most 4 bytes, so a cut gives up at most 3 bytes of the limit; cutting
        // away more than needed fails here.
        EXPECT_GT(cut.size() + 4, limit) << "cut at " << limit;
    }
}

// Malformed sequences are replaced byte by byte, not as a whole, and a broken lead does not
// swallow the good character after it. Mixed counts 5 for the first word and its space, 2 bad
// bytes, 1 space, 1 character, 3 bad bytes, then `!`, one character of four bytes and 1 bad byte:
// 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Bytes,
    ::testing::Values(
        BytesCase{"Empty", "", "", 0}, BytesCase{"Ascii", "Roma", "Roma", 4},
        BytesCase{"TwoBytes", "citt\xC3\xA0", "citt\xC3\xA0", 5},
        BytesCase{"ThreeBytes", "\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC", 2},
        BytesCase{"FourBytes", "x\xF0\x9F\x98\x80", "x\xF0\x9F\x98\x80", 2},
        BytesCase{"SmallestOfEachLength", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80",
                  "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", 3},
        BytesCase{"LargestCodePoint", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", 1},
        BytesCase{"AroundTheSurrogates", "\xED\x9F\xBF\xEE\x80\x80", "\xED\x9F\xBF\xEE\x80\x80", 2},
        BytesCase{"OverlongTwoBytes", "\xC0\xAF", bads(2), 2},
        BytesCase{"OverlongC1", "\xC1\xBF", bads(2), 2},
        BytesCase{"OverlongThreeBytes", "\xE0\x80\xAF", bads(3), 3},
        BytesCase{"OverlongFourBytes", "\xF0\x80\x80\xAF", bads(4), 4},
        BytesCase{"HighSurrogate", "\xED\xA0\x80", bads(3), 3},
        BytesCase{"LowSurrogate", "\xED\xBF\xBF", bads(3), 3},
        BytesCase{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", bads(4), 4},
        BytesCase{"LeadOfNoCodePoint", "\xF5\x80\x80\x80", bads(4), 4},
        BytesCase{"NeverALead", "\xFE\xFF", bads(2), 2},
        BytesCase{"CutAtTheEnd", "a\xE3\x81", "a" + bads(2), 3},
        BytesCase{"CutFourBytes", "\xF0\x9F\x98", bads(3), 3},
        BytesCase{"CutBeforeAnotherCharacter",
                  "\xE3\x81"
                  "a",
                  bads(2) + "a", 3},
        BytesCase{"StrayContinuations", "a\x80\x80\x80\x80", "a" + bads(4), 5},
        BytesCase{"LeadBeforeAWholeCharacter", "\xE6\xE6\x97\xA5", bad + "\xE6\x97\xA5", 2},
        BytesCase{"Mixed", "Ros\xC3\xA9 \xC0\xAF \xE6\x97\xA5\xED\xA0\x80!\xF0\x9F\x98\x80\xE9",
                  "Ros\xC3\xA9 " + bads(2) + " \xE6\x97\xA5" + bads(3) + "!\xF0\x9F\x98\x80" + bad, 15}),
    [](const auto& info) { return std::string{info.param.name}; });

TEST(Utf8Decode, ReadsTheCodePointsOfEachLength) {
    const std::string t = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";
    size_t pos = 0;
    EXPECT_EQ(utf8::next(t, pos), U'a');
    EXPECT_EQ(utf8::next(t, pos), U'\u00E9');
    EXPECT_EQ(utf8::next(t, pos), U'\u65E5');
    EXPECT_EQ(utf8::next(t, pos), U'\U0001F600');
    EXPECT_EQ(pos, t.size());
    std::string round;
    for (const char32_t cp : {U'a', U'\u00E9', U'\u65E5', U'\U0001F600'}) {
        // append() is the reverse of next(): the code points just read give the same bytes again.
        utf8::append(round, cp);
    }
    EXPECT_EQ(round, t);
}

struct CleanCase {
    std::string in;
    utf8::LineBreaks breaks;
    std::string out;
};

class Utf8Clean : public ::testing::TestWithParam<CleanCase> {};

TEST_P(Utf8Clean, KeepsEveryCharacterThatCanBeShown) {
    EXPECT_EQ(utf8::clean(GetParam().in, GetParam().breaks), GetParam().out);
}

constexpr auto keep = utf8::LineBreaks::Keep;
constexpr auto toSpace = utf8::LineBreaks::ToSpace;

// A CR LF pair is one line break, so two pairs give two breaks. A tab becomes a space, the bell,
// delete and zero bytes are dropped, and malformed bytes become U+FFFD. The string with a zero
// byte is built with its length, since a plain literal would end at that byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Clean,
    ::testing::Values(
        CleanCase{"Ros\xC3\xA9 \xD0\x96 \xE6\x97\xA5", toSpace, "Ros\xC3\xA9 \xD0\x96 \xE6\x97\xA5"},
        CleanCase{"two\nlines", toSpace, "two lines"}, CleanCase{"two\nlines", keep, "two\nlines"},
        CleanCase{"two\r\nlines", keep, "two\nlines"}, CleanCase{"two\r\nlines", toSpace, "two lines"},
        CleanCase{"old\rbreak", keep, "old\nbreak"}, CleanCase{"a\r\n\r\nb", keep, "a\n\nb"},
        CleanCase{"a\tb", keep, "a b"}, CleanCase{std::string("a\0b", 3), toSpace, "ab"},
        CleanCase{"bell\x07\x7F", toSpace, "bell"},
        CleanCase{"latin1 \xE9t\xE9", toSpace, "latin1 \xEF\xBF\xBDt\xEF\xBF\xBD"}));

} // namespace
} // namespace eng
