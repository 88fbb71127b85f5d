/*
 * Pins down the source scanner with small tables of cases: what stringLiterals extracts, which
 * line it reports, and which texts isAppImageName accepts. The inputs are strings in memory, so no
 * source tree is needed. A new rule in the scanner is covered by adding a row to the matching
 * table.
 */
#include "tests/unit/images/source_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace imagecheck {
namespace {

// literals holds the expected texts in source order, with escapes left as written, and what is
// printed when the case fails.
struct LiteralCase {
    const char* what;
    const char* source;
    std::vector<std::string> literals;
};

class Literals : public testing::TestWithParam<LiteralCase> {};

TEST_P(Literals, AreReadOutsideCommentsAndCharacterLiterals) {
    std::vector<std::string> texts;
    for (const StringLiteral& literal : stringLiterals(GetParam().source)) {
        texts.push_back(literal.text);
    }
    EXPECT_EQ(texts, GetParam().literals) << GetParam().what;
}

// Inputs that contain )" themselves need an outer delimiter such as src, or the case would end
// early. The "raw string" row does the same to the scanner: its body holds )" and must run on to
// )x".
INSTANTIATE_TEST_SUITE_P(
    Cases, Literals,
    testing::Values(
        LiteralCase{"plain", R"(auto a = "img_a.png"; auto b = "b";)", {"img_a.png", "b"}},
        LiteralCase{"line comment", "// \"img_c.png\"\nauto d = \"img_d.png\";", {"img_d.png"}},
        LiteralCase{"block comment", "/* \"img_e.png\"\n \"x\" */ f(\"img_f.png\");", {"img_f.png"}},
        LiteralCase{"comment marks inside a string", R"(s = "a//b"; t = "c/*d";)", {"a//b", "c/*d"}},
        LiteralCase{"escaped quote", R"(s = "say \"hi\".png";)", {R"(say \"hi\".png)"}},
        LiteralCase{"character literals", R"(c = '"'; d = '\''; e = "img_g.png";)", {"img_g.png"}},
        LiteralCase{"digit separators", R"(n = 1'000'000; m = 0xFF'FF; s = "img_h.png";)", {"img_h.png"}},
        LiteralCase{"raw string",
                    "r = R\"x(a \"quoted\" )\" part)x\"; s = \"img_i.png\";",
                    {"a \"quoted\" )\" part", "img_i.png"}},
        LiteralCase{
            "prefixed literals", R"src(a = u8"img_j.png"; b = LR"(k)"; c = L'x';)src", {"img_j.png", "k"}},
        LiteralCase{"identifier ending in R is no raw string", R"src(FOOR"(" x ")";)src", {"(", ")"}}));

TEST(Literals, CarryTheLineTheyStartOn) {
    const auto literals = stringLiterals("a\n/* two\nlines */ \"x\"\nR\"(multi\nline)\" \"y\"");
    // Stops here on a wrong count, because the lines below index three elements.
    ASSERT_EQ(literals.size(), 3U);
    EXPECT_EQ(literals[0].line, 3);
    EXPECT_EQ(literals[1].line, 4);
    EXPECT_EQ(literals[2].line, 5);
}

struct NameCase {
    const char* text;
    bool isName;
};

class ImageNames : public testing::TestWithParam<NameCase> {};

TEST_P(ImageNames, AreOnlyPlainPngFileNames) {
    EXPECT_EQ(isAppImageName(GetParam().text), GetParam().isName);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageNames,
    testing::Values(NameCase{"img_flag_it.png", true}, NameCase{"img_mask-scroll.png", true},
                    NameCase{"loading.png", true}, NameCase{".png", false}, NameCase{"img_flag_", false},
                    NameCase{"photos/a.png", false}, NameCase{"../a.png", false}, NameCase{"a@2.png", false},
                    NameCase{"a.jpg", false}, NameCase{"A.PNG", false}, NameCase{"two words.png", false},
                    NameCase{"", false}, NameCase{"-x.png", false}, NameCase{"_hov.png", false}));

} // namespace
} // namespace imagecheck
