/*
 * Runs percentEncode over a table of value and encoding pairs, one test per row, and compares the
 * whole output string.
 */
#include "engine/net/percent_encoding.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct EncodingCase {
    std::string value;
    std::string encoded;
};

void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.value);
}

class PercentEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(PercentEncoding, EncodesLikeAFormPost) {
    EXPECT_EQ(eng::percentEncode(GetParam().value), GetParam().encoded);
}

// A space becomes +, so a literal + must be escaped: 1+1 gives 1%2B1. Escaping works on bytes, not
// characters: é is C3 A9 in UTF-8 and gives %C3%A9. The explicit length 3 keeps the null byte
// inside the string, where a plain literal would end at it.
INSTANTIATE_TEST_SUITE_P(
    FormRule, PercentEncoding,
    testing::Values(EncodingCase{"", ""}, EncodingCase{"AZaz09", "AZaz09"}, EncodingCase{"-_.*", "-_.*"},
                    EncodingCase{" ", "+"}, EncodingCase{"two words", "two+words"}, EncodingCase{"~", "%7E"},
                    EncodingCase{"a&b", "a%26b"}, EncodingCase{"k=v", "k%3Dv"}, EncodingCase{"1+1", "1%2B1"},
                    EncodingCase{"|", "%7C"}, EncodingCase{"|lblZone|lblDay", "%7ClblZone%7ClblDay"},
                    EncodingCase{"\xC3\xA9", "%C3%A9"},        // é
                    EncodingCase{"\xE6\x97\xA5", "%E6%97%A5"}, // 日
                    EncodingCase{"caf\xC3\xA9 & co", "caf%C3%A9+%26+co"},
                    EncodingCase{"/?#%@!'()", "%2F%3F%23%25%40%21%27%28%29"},
                    EncodingCase{"\r\n\t", "%0D%0A%09"}, EncodingCase{std::string{"a\0b", 3}, "a%00b"},
                    EncodingCase{"\x7F\xFF", "%7F%FF"}));

} // namespace
