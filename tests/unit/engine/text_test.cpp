/*
 * Checks text drawing by rendering without a window and counting inked pixels, and text layout by
 * looking at lines and widths without rendering. The TextRendering fixture owns an engine with a
 * white background; show puts black text on it, and inkOf renders the scene and counts the ink in
 * that text's box. The ink limits are low bounds that tell drawn glyphs from missing ones and do
 * not pin exact shapes. The layout tests create no engine of their own.
 */
#include "engine/display/shape.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "engine/render/font_library.h"
#include "engine/render/text_layout.h"
#include "pixels.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using testing_pixels::inkedPixels;

// Both the background fill and the colour that ink is measured against, so the two cannot drift
// apart.
constexpr Color paper{255, 255, 255, 255};

class TextRendering : public ::testing::Test {
protected:
    // Declared before the engine, whose config uses its path: members are built in this order and
    // destroyed in reverse, so the folder outlives the engine.
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path())};

    // The background goes in first and so lies under every text shown later.
    void SetUp() override {
        auto bg = RectShape::create(640, 960);
        bg->fill = paper;
        engine.stage().sceneLayer()->insert(bg);
    }
    // The text stays in the scene until removeSelf is called on the result, so texts shown at the
    // same place would be drawn over each other.
    TextRef show(const std::string& s, FontWeight weight = FontWeight::Regular, float x = 20, float y = 20) {
        TextStyle style;
        style.fontSize = 32;
        style.weight = weight;
        style.color = Color{0, 0, 0, 255};
        auto t = Text::create(s, style);
        t->setPosition(x, y);
        engine.stage().sceneLayer()->insert(t);
        return t;
    }
    // Renders first so that the pixels are current. The box is widened by 8 on the right to count
    // ink that reaches past the measured width; ink of any other text inside the box would count
    // as well.
    int inkOf(const TextRef& t) {
        engine.render();
        const Rect b = t->canvasBounds();
        return inkedPixels(engine, {b.x, b.y, b.w + 8, b.h}, paper);
    }
};

// The name also becomes the suffix of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct Sample {
    const char* name;
    const char* text;
    int face; // the face of the fallback chain that draws it
};

class Scripts : public TextRendering, public ::testing::WithParamInterface<Sample> {};

TEST_P(Scripts, DrawInk) {
    // Without fonts every check below would fail, so the test stops here with the real cause.
    ASSERT_TRUE(FontLibrary::instance().hasFonts());
    const Sample s = GetParam();
    for (FontWeight weight : {FontWeight::Regular, FontWeight::Bold}) {
        auto t = show(s.text, weight);
        EXPECT_GT(t->measuredWidth(), 30) << s.name;
        EXPECT_GT(inkOf(t), 150) << s.name;
        const auto runs = FontLibrary::instance().split(s.text, weight);
        // One run means that a single face covers the whole sample, spaces and punctuation
        // included. It is an ASSERT because the next line reads the first run.
        ASSERT_EQ(runs.size(), 1u) << s.name;
        EXPECT_EQ(runs[0].face, s.face) << s.name;
        // The bold pass draws at the same position; without this its ink would include that of the
        // regular text.
        t->removeSelf();
    }
}

INSTANTIATE_TEST_SUITE_P(TenLanguages, Scripts,
                         ::testing::Values(Sample{"Italian", "Città più bella, è già qui", 0},
                                           Sample{"French", "Réservez à l'hôtel, Noël", 0},
                                           Sample{"German", "Größe, Grüße, Straße", 0},
                                           Sample{"Spanish", "Mañana, niño, ¿dónde?", 0},
                                           Sample{"Portuguese", "Ação, coração, irmã", 0},
                                           Sample{"Finnish", "Hyvää päivää, Åland", 0},
                                           Sample{"Russian", "Квартиры в центре Рима", 0},
                                           Sample{"Japanese", "ローマ中心部のアパート", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextRendering, AMixedLineFallsBackPerRun) {
    const auto runs = FontLibrary::instance().split("Roma ローマ Рим", FontWeight::Regular);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].face, 0);
    EXPECT_EQ(runs[1].face, 1);
    EXPECT_EQ(runs[2].face, 0);
    // Whichever run the spaces fall into, joining the runs must give back the input with no byte
    // lost or repeated.
    EXPECT_EQ(runs[0].text + runs[1].text + runs[2].text, "Roma ローマ Рим");
    EXPECT_GT(inkOf(show("Roma ローマ Рим")), 200);
}

TEST_F(TextRendering, SyntheticBoldMakesJapaneseHeavier) {
    // The two lines are 100 apart at font size 32, so each box holds the ink of its own line
    // though both are in one scene.
    auto regular = show("予約する", FontWeight::Regular, 20, 20);
    auto bold = show("予約する", FontWeight::Bold, 20, 120);
    EXPECT_GT(inkOf(bold), inkOf(regular));
}

TEST_F(TextRendering, MissingGlyphsAndBrokenBytesNeverCrash) {
    // A private-use code point no face has, an emoji, a lone continuation byte and a truncated sequence.
    const std::string nasty = "A\xEE\x80\x80 B \xF0\x9F\x98\x80 \x80 C \xE3\x81";
    auto t = show(nasty);
    // The plain letters around the bad bytes must still be drawn.
    EXPECT_GT(inkOf(t), 50);
    EXPECT_GT(Text::measure(nasty, 24, FontWeight::Bold), 0);
    auto empty = show("");
    EXPECT_FLOAT_EQ(empty->measuredWidth(), 0);
    EXPECT_FALSE(empty->effectivelyVisible());
    // Draws once more with the empty text in the scene, which must be harmless too.
    engine.render();
}

TEST_F(TextRendering, TextIsCrispAtScaleTwo) {
    test::TempFolder other;
    Engine hi{test::headlessConfig(other.path(), 2)};
    auto bg = RectShape::create(640, 960);
    bg->fill = paper;
    hi.stage().sceneLayer()->insert(bg);
    TextStyle style;
    style.fontSize = 32;
    style.color = {0, 0, 0, 255};
    auto t = Text::create("Il", style);
    hi.stage().sceneLayer()->insert(t);
    hi.render();
    // Rasterised at 64 pixels: the stems are solid black pixels, not a blur of a 32 pixel rendering.
    SDL_Surface* s = testing_pixels::canvas(hi);
    int solid = 0;
    // Covers 60 by 80 canvas pixels, which at scale 2 is the top left 30 by 40 units, where the
    // text sits.
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 60; ++x) {
            solid += testing_pixels::near(testing_pixels::pixelAt(s, x, y), {0, 0, 0, 255}, 10) ? 1 : 0;
        }
    }
    EXPECT_GT(solid, 300);
}

TEST(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
    TextStyle style;
    style.fontSize = 20;
    style.wrapWidth = 200;
    const TextLayout l =
        layoutText("Cerchi un appartamento vicino a Piazza Navona per tre notti e due ospiti", style);
    ASSERT_GT(l.lines.size(), 2u);
    for (const TextLine& line : l.lines) {
        EXPECT_LE(line.width, 200.0f) << line.text;
        EXPECT_FALSE(line.text.empty());
        // The space at a break belongs to neither line, so no line may start or end with one.
        EXPECT_NE(line.text.back(), ' ');
        EXPECT_NE(line.text.front(), ' ');
    }
    // With a wrap width set, the box takes that width even if every line is shorter.
    EXPECT_FLOAT_EQ(l.boxWidth, 200);
    EXPECT_FLOAT_EQ(l.boxHeight, l.lineHeight * static_cast<float>(l.lines.size()));
}

TEST(TextLayoutTest, WrapsJapaneseBetweenCharactersAndBreaksOverlongWords) {
    TextStyle style;
    style.fontSize = 20;
    style.wrapWidth = 120;
    // This text has no spaces, so it can only wrap if breaks between characters are allowed.
    const TextLayout jp = layoutText("ローマ中心部のアパートを予約する", style);
    EXPECT_GT(jp.lines.size(), 1u);
    const TextLayout word = layoutText("Supercalifragilistichespiralidoso", style);
    EXPECT_GT(word.lines.size(), 1u);
    std::string joined;
    for (const TextLine& line : word.lines) {
        EXPECT_LE(line.width, 120.0f);
        joined += line.text;
    }
    // A word too wide for the line is cut without adding a hyphen or losing a letter.
    EXPECT_EQ(joined, "Supercalifragilistichespiralidoso");
}

// Set to the width of its first sentence without the full stop, a guest's Japanese review does not push the
// full stop alone onto the next line: the character before it goes with it.
TEST(TextLayoutTest, NoLineOfJapaneseStartsWithClosingPunctuation) {
    TextStyle style;
    style.fontSize = 20;
    // Exactly the first 17 characters fit, so the full stop would be the 18th and start line two.
    // The layout moves the character before it down as well, leaving 16 on the first line.
    style.wrapWidth = Text::measure("駅から近く、部屋はとても清潔でした", 20, FontWeight::Regular);
    const TextLayout l = layoutText("駅から近く、部屋はとても清潔でした。また泊まりたいです。", style);
    ASSERT_GT(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].text, "駅から近く、部屋はとても清潔でし");
    // Searching backwards from position 0 can only match at the very start, so 0 means the line
    // begins with this text.
    EXPECT_EQ(l.lines[1].text.rfind("た。", 0), 0u) << l.lines[1].text;
    for (const TextLine& line : l.lines) {
        EXPECT_LE(line.width, style.wrapWidth) << line.text;
        EXPECT_NE(line.text.rfind("。", 0), 0u) << line.text;
        EXPECT_NE(line.text.rfind("、", 0), 0u) << line.text;
    }
}

TEST(TextLayoutTest, LineBreaksAndAlignment) {
    TextStyle style;
    style.fontSize = 20;
    style.align = TextAlign::Right;
    const TextLayout l = layoutText("short\na longer line", style);
    ASSERT_EQ(l.lines.size(), 2u);
    // With no wrap width, the box is as wide as its widest line, here the second. That line
    // therefore has offset 0 and the short one is pushed right by the difference.
    EXPECT_FLOAT_EQ(l.boxWidth, l.lines[1].width);
    EXPECT_NEAR(l.lineOffset(0), l.lines[1].width - l.lines[0].width, 1e-3);
    EXPECT_FLOAT_EQ(l.lineOffset(1), 0);
    style.align = TextAlign::Center;
    const TextLayout c = layoutText("short\na longer line", style);
    EXPECT_NEAR(c.lineOffset(0), (c.lines[1].width - c.lines[0].width) / 2, 1e-3);
}

TEST(TextLayoutTest, MeasureMatchesTheObjectAndGrowsWithSizeAndWeight) {
    TextStyle style;
    style.fontSize = 24;
    auto t = Text::create("Piazza Navona", style);
    EXPECT_FLOAT_EQ(Text::measure("Piazza Navona", 24, FontWeight::Regular), t->measuredWidth());
    EXPECT_GT(Text::measure("WWWW", 24, FontWeight::Regular), Text::measure("iiii", 24, FontWeight::Regular));
    EXPECT_GT(Text::measure("Navona", 24, FontWeight::Bold),
              Text::measure("Navona", 24, FontWeight::Regular));
    // Hinting moves glyph edges to whole pixels, so sizes scale nearly, not exactly, in proportion.
    const float small = Text::measure("Navona", 24, FontWeight::Regular);
    // Allows 3 percent of the doubled width: if the small size measured 80, the large one would
    // have to be within 4.8 of 160.
    EXPECT_NEAR(Text::measure("Navona", 48, FontWeight::Regular), 2 * small, 0.03 * 2 * small);
    // A width kept from the old string would equal the full measure, and the strict comparison
    // below would fail.
    t->setText("Piazza");
    EXPECT_LT(t->measuredWidth(), Text::measure("Piazza Navona", 24, FontWeight::Regular));
    EXPECT_GT(t->measuredHeight(), 24);
}

} // namespace
} // namespace eng
