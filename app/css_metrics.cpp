/*
 * Fills and adjusts the style numbers that Css::num looks up by name. builtInCss writes the
 * starting values, cssChange recomputes the font sizes and cssDefaultSets overwrites the form
 * metrics, so a font step and a preset can come in either order. The overloads without a Css work
 * on the one in ctx().
 */
#include "app/css_metrics.h"

#include <array>
#include <utility>

namespace app {
namespace {

struct FontSize {
    std::string_view name;
    double builtIn;
    double stepFactor;
};

constexpr std::array<FontSize, 9> fontSizes{{
    {"defaultFontSize22", 22, 2},
    {"defaultFontSize23", 23, 2},
    {"defaultFontSize25", 25, 2},
    {"defaultFontSize27", 27, 2},
    {"defaultFontSize30", 30, 3},
    {"defaultFontSize35", 35, 3},
    {"defaultFontSize40", 40, 4},
    {"defaultFontSize43", 43, 4},
    {"defaultFontSize50", 50, 5},
}};

using Metric = std::pair<std::string_view, double>;

// Css::num answers 0 for a name it does not find, so the spelling here, Heigth included, has to
// match what callers ask for.
constexpr std::array<Metric, 8> formMetrics{{
    {"FKB_fakeInputFontSize", 28},
    {"FKB_txtFontSize", 16},
    {"FKB_txtHeigth", 36},
    {"FKB_txtBoxHeigth", 100},
    {"FKB_txtBgY", 500},
    {"FKB_txtBgHeigth", 136},
    {"FKB_singleHeigth", 36},
    {"FKB_txtPadY", 10},
}};

// The one preset the override document can name (spelled as the service spells it).
constexpr std::string_view galaxyPresetName = "SumsungGalaxy";
// Lists the same eight names as formMetrics; a name left out would keep its earlier value when the
// preset is applied.
constexpr std::array<Metric, 8> galaxyPreset{{
    {"FKB_fakeInputFontSize", 26},
    {"FKB_txtFontSize", 18},
    {"FKB_txtHeigth", 70},
    {"FKB_txtBoxHeigth", 100},
    {"FKB_txtBgY", 460},
    {"FKB_txtBgHeigth", 170},
    {"FKB_singleHeigth", 36},
    {"FKB_txtPadY", 10},
}};

} // namespace

Css builtInCss() {
    Css css;
    for (const FontSize& f : fontSizes) {
        css.numbers[std::string{f.name}] = f.builtIn;
    }
    for (const auto& [name, value] : formMetrics) {
        css.numbers[std::string{name}] = value;
    }
    css.fakeInputText = "";
    return css;
}

void cssChange(Css& css, double step) {
    for (const FontSize& f : fontSizes) {
        // Step 2 takes defaultFontSize22 to 22 + 2 x 2 = 26 and defaultFontSize50 to 50 + 2 x 5 =
        // 60; step 0 restores the built-in sizes.
        css.numbers[std::string{f.name}] = f.builtIn + step * f.stepFactor;
    }
}

void cssChange(double step) {
    cssChange(ctx().css, step);
}

bool cssDefaultSets(Css& css, std::string_view preset) {
    if (preset != galaxyPresetName) {
        return false;
    }
    for (const auto& [name, value] : galaxyPreset) {
        css.numbers[std::string{name}] = value;
    }
    return true;
}

bool cssDefaultSets(std::string_view preset) {
    return cssDefaultSets(ctx().css, preset);
}

} // namespace app
