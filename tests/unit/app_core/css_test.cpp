/*
 * Tests a table of metrics read by name: its built-in values, the font step that resizes the
 * defaultFontSize entries, and the named preset that overwrites form metrics. Each test starts
 * from its own copy of the built-ins, and fontSizes gathers the sizes in the order of fontNames so
 * that one comparison covers them.
 */
#include "app/css_metrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

const std::vector<std::string> fontNames{"defaultFontSize22", "defaultFontSize23", "defaultFontSize25",
                                         "defaultFontSize27", "defaultFontSize30", "defaultFontSize35",
                                         "defaultFontSize40", "defaultFontSize43", "defaultFontSize50"};

std::vector<double> fontSizes(const Css& css) {
    std::vector<double> sizes;
    for (const std::string& name : fontNames) {
        sizes.push_back(css.num(name));
    }
    return sizes;
}

TEST(Css, BuiltInValues) {
    const Css css = builtInCss();
    EXPECT_EQ(fontSizes(css), (std::vector<double>{22, 23, 25, 27, 30, 35, 40, 43, 50}));
    EXPECT_EQ(css.fakeInputText, "");
    EXPECT_EQ(css.num("FKB_fakeInputFontSize"), 28);
    EXPECT_EQ(css.num("FKB_txtFontSize"), 16);
    EXPECT_EQ(css.num("FKB_txtHeigth"), 36);
    EXPECT_EQ(css.num("FKB_txtBoxHeigth"), 100);
    EXPECT_EQ(css.num("FKB_txtBgY"), 500);
    EXPECT_EQ(css.num("FKB_txtBgHeigth"), 136);
    EXPECT_EQ(css.num("FKB_singleHeigth"), 36);
    EXPECT_EQ(css.num("FKB_txtPadY"), 10);
    // An unknown name reads as 0 instead of failing.
    EXPECT_EQ(css.num("noSuchMetric"), 0);
}

TEST(Css, FontStepMinusOne) {
    Css css = builtInCss();
    cssChange(css, -1);
    // The numbers fit a tenth of each built-in size, rounded down, being taken off: 27 loses 2 and
    // gives 25, 35 loses 3 and gives 32.
    EXPECT_EQ(fontSizes(css), (std::vector<double>{20, 21, 23, 25, 27, 32, 36, 39, 45}));
}

TEST(Css, FontStepStartsFromTheBuiltInsEveryTime) {
    Css css = builtInCss();
    cssChange(css, 1);
    // A second step of 1 does not add up: 22 stays at 24, where stepping on from 24 would give 26.
    cssChange(css, 1);
    EXPECT_EQ(css.num("defaultFontSize22"), 24);
    EXPECT_EQ(fontSizes(css), (std::vector<double>{24, 25, 27, 29, 33, 38, 44, 47, 55}));
    cssChange(css, 0);
    EXPECT_EQ(fontSizes(css), (std::vector<double>{22, 23, 25, 27, 30, 35, 40, 43, 50}));
}

TEST(Css, FontStepLeavesFormMetricsAlone) {
    Css css = builtInCss();
    // Differs from the built-in 36, so a reset to the built-ins would show.
    css.numbers["FKB_txtHeigth"] = 44;
    cssChange(css, 2);
    EXPECT_EQ(css.num("FKB_txtHeigth"), 44);
    EXPECT_EQ(css.num("FKB_fakeInputFontSize"), 28);
}

TEST(Css, GalaxyPresetSetsTheFormMetrics) {
    Css css = builtInCss();
    // Moves size 22 to 24 first, so the last check can tell untouched sizes from reset ones.
    cssChange(css, 1);
    EXPECT_TRUE(cssDefaultSets(css, "SumsungGalaxy"));
    EXPECT_EQ(css.num("FKB_fakeInputFontSize"), 26);
    EXPECT_EQ(css.num("FKB_txtFontSize"), 18);
    EXPECT_EQ(css.num("FKB_txtHeigth"), 70);
    EXPECT_EQ(css.num("FKB_txtBoxHeigth"), 100);
    EXPECT_EQ(css.num("FKB_txtBgY"), 460);
    EXPECT_EQ(css.num("FKB_txtBgHeigth"), 170);
    EXPECT_EQ(css.num("FKB_singleHeigth"), 36);
    EXPECT_EQ(css.num("FKB_txtPadY"), 10);
    // Font sizes are not part of the preset.
    EXPECT_EQ(css.num("defaultFontSize22"), 24);
}

TEST(Css, UnknownPresetChangesNothing) {
    // Names must match exactly: another spelling, lower case, an empty name and a trailing space
    // are all refused.
    for (const char* name : {"SamsungGalaxy", "sumsunggalaxy", "", "SumsungGalaxy "}) {
        Css css = builtInCss();
        css.numbers["FKB_txtHeigth"] = 50;
        const auto before = css.numbers;
        EXPECT_FALSE(cssDefaultSets(css, name)) << name;
        EXPECT_EQ(css.numbers, before) << name;
    }
}

} // namespace
} // namespace app
