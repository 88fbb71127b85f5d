#include "app/screen_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// WCAG relative luminance and contrast ratio.
double luminance(eng::Color c) {
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(eng::Color a, eng::Color b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The backgrounds texts sit on: the screens' cream, from its lightest to its darkest, the price box's tint
// and white fields and rows.
constexpr eng::Color backgrounds[] = {
    {246, 241, 232, 255}, {244, 238, 228, 255}, {245, 227, 216, 255}, {255, 255, 255, 255}};

TEST(TextContrast, EveryTextColourReadsAtFourAndAHalfToOneOnEveryBackground) {
    EXPECT_NEAR(contrast({118, 118, 128, 255}, backgrounds[0]), 3.99, 0.01); // the old grey, for the record
    for (const eng::Color text : {accentColour, labelColour, secondaryColour}) {
        for (const eng::Color background : backgrounds) {
            EXPECT_GE(contrast(text, background), 4.5)
                << int{text.r} << "," << int{text.g} << "," << int{text.b} << " on " << int{background.r}
                << "," << int{background.g} << "," << int{background.b};
        }
    }
    // White text on the accent-coloured strip and buttons of the artwork (#C4532F).
    EXPECT_GE(contrast(whiteColour, {196, 83, 47, 255}), 4.5);
}

} // namespace
} // namespace app
