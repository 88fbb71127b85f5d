/*
 * Checks isValidEmailAddress against tables of addresses, and isBlankFormText against a few short
 * texts. One parameterised test body compares the verdict with the expected one, and the tables
 * differ in which part of the address they vary. The first keeps the local part at a, the second
 * keeps the domain at b.com, and both fixed parts occur in an accepted address, so a refusal there
 * points at the part under test. The other tables cover the address as a whole and its byte
 * lengths, and a separate test guards the sums behind the longest addresses.
 */
#include "app/forms/email_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

struct EmailCase {
    std::string address;
    bool valid;
    // Holds a string literal, so the pointer stays valid for as long as the parameters do.
    const char* why;
};

class EmailRule : public ::testing::TestWithParam<EmailCase> {};

TEST_P(EmailRule, AcceptsOrRefuses) {
    const EmailCase& c = GetParam();
    // The address is printed in quotes so that a leading or trailing space shows in the failure
    // message.
    EXPECT_EQ(isValidEmailAddress(c.address), c.valid) << c.why << ": \"" << c.address << "\"";
}

// The pairs lie close to each rule's edge: b.co passes with two letters at the end and b.c fails
// with one. Hyphen and underscore pass inside b-c_d but fail as the first or last character of the
// host.
INSTANTIATE_TEST_SUITE_P(
    DomainsOfLocalPartA, EmailRule,
    ::testing::Values(EmailCase{"a@b.co", true, "a two-letter last label"},
                      EmailCase{"a@b.com", true, "plain address"},
                      EmailCase{"a@sub.b-c_d.travel", true, "hyphen and underscore inside the host"},
                      EmailCase{"a@b.c", false, "one-letter last label"},
                      EmailCase{"a@b.c0m", false, "digit in the last label"},
                      EmailCase{"a@b", false, "no dot in the domain"},
                      EmailCase{"a@b..com", false, "two dots in a row before the last label"},
                      EmailCase{"a@x..y.com", false, "two dots in a row inside the host"},
                      EmailCase{"a@-b.com", false, "host begins with a hyphen"},
                      EmailCase{"a@_b.com", false, "host begins with an underscore"},
                      EmailCase{"a@.b.com", false, "host begins with a dot"},
                      EmailCase{"a@b-.com", false, "host ends with a hyphen"},
                      EmailCase{"a@b_.com", false, "host ends with an underscore"},
                      EmailCase{"a@.com", false, "nothing before the last dot"},
                      EmailCase{"a@b.", false, "nothing after the last dot"},
                      EmailCase{"a@b.co.", false, "domain ends with a dot"}));

// One character of the set is enough to carry others: () fails, but (a) passes because of the a.
// Bytes beyond ASCII behave like the brackets, refused alone and accepted beside a letter.
INSTANTIATE_TEST_SUITE_P(
    LocalPartsOfDomainBCom, EmailRule,
    ::testing::Values(EmailCase{".a@b.com", false, "local part begins with a dot"},
                      EmailCase{"a.@b.com", false, "local part ends with a dot"},
                      EmailCase{"a..b@b.com", false, "two dots in a row"},
                      EmailCase{"()@b.com", false, "no character of the set"},
                      EmailCase{"a b@b.com", false, "a space"},
                      EmailCase{"(a)@b.com", true, "other characters beside one of the set"},
                      EmailCase{"a.b@b.com", true, "single dots inside"},
                      EmailCase{"~@b.com", true, "a special of the set alone"},
                      EmailCase{"\xC3\xA9@b.com", false, "only bytes beyond ASCII"},
                      EmailCase{"a\xC3\xA9@b.com", true, "bytes beyond ASCII beside a letter"},
                      EmailCase{"@b.com", false, "empty local part"}));

// White space is refused, not trimmed, whether it stands in front, at the end or inside.
INSTANTIATE_TEST_SUITE_P(WholeAddress, EmailRule,
                         ::testing::Values(EmailCase{"a@b@b.com", false, "a second at sign"},
                                           EmailCase{"ab.com", false, "no at sign"},
                                           EmailCase{"a@b.com ", false, "a trailing space"},
                                           EmailCase{" a@b.com", false, "a leading space"},
                                           EmailCase{"a@b.com\n", false, "a line feed"},
                                           EmailCase{"a\t@b.com", false, "a tab"},
                                           EmailCase{"a@b.co\rm", false, "a carriage return"},
                                           EmailCase{"a@", false, "empty domain"},
                                           EmailCase{"", false, "empty text"}));

// The byte limits: 64 for the local part, 254 for the whole address.
INSTANTIATE_TEST_SUITE_P(
    Lengths, EmailRule,
    ::testing::Values(
        EmailCase{std::string(64, 'a') + "@b.com", true, "64-byte local part"},
        EmailCase{std::string(65, 'a') + "@b.com", false, "65-byte local part"},
        EmailCase{std::string(32, '\xC3') + "a" + std::string(31, '\xA9') + "@b.com", true,
                  "64 bytes counted as bytes, not characters"},
        EmailCase{std::string(60, '\xC3') + std::string(5, 'a') + "@b.com", false,
                  "65 bytes of which few characters"},
        EmailCase{std::string(64, 'a') + "@" + std::string(185, 'b') + ".com", true, "254-byte address"},
        EmailCase{std::string(64, 'a') + "@" + std::string(186, 'b') + ".com", false, "255-byte address"}));

// The table above proves the limit only if its addresses really are 254 and 255 bytes long: 64 + 1
// + 185 + 4 = 254, and one more b gives 255.
TEST(EmailRuleLengths, TheLimitCasesHaveTheirLengths) {
    EXPECT_EQ((std::string(64, 'a') + "@" + std::string(185, 'b') + ".com").size(), 254u);
    EXPECT_EQ((std::string(64, 'a') + "@" + std::string(186, 'b') + ".com").size(), 255u);
}

TEST(FormWhiteSpace, OnlyTheSixCharactersCountAsBlank) {
    EXPECT_TRUE(isBlankFormText(""));
    // Holds all six: space, tab, line feed, vertical tab, form feed and carriage return.
    EXPECT_TRUE(isBlankFormText(" \t\n\v\f\r "));
    EXPECT_FALSE(isBlankFormText(" x "));
    EXPECT_FALSE(isBlankFormText("\xC2\xA0")); // a no-break space is a character like any other
}

} // namespace
} // namespace app
