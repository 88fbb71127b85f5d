/*
 * Checks the arithmetic between the window and the fixed 640 by 960 canvas: the scale and bands
 * that fit one into the other, touches mapped back, the choice and naming of high resolution
 * images, and the affine transforms beneath. Most tests are tables: a struct holds the input and
 * expected result, and a parameterised test runs once for each row, so a new case needs only a new
 * row. The remaining tests cover degenerate input, which has to give finite numbers.
 */
#include "engine/display/geometry.h"
#include "engine/render/letterbox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

// Window size in pixels, then the expected scale in pixels per canvas unit and the width in pixels
// of the left and top bands.
struct FitCase {
    int w, h;
    float scale, offsetX, offsetY;
};

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

// The smaller of the two possible scales wins. For 1920 by 1080 these are 1920 / 640 = 3 and 1080
// / 960 = 1.125, so the canvas becomes 720 pixels wide and (1920 - 720) / 2 = 600 are left on each
// side.
TEST_P(LetterboxFit, KeepsTheAspectAndCentresTheCanvas) {
    const FitCase c = GetParam();
    const Letterbox lb = Letterbox::fit(c.w, c.h);
    EXPECT_FLOAT_EQ(lb.scale, c.scale);
    EXPECT_FLOAT_EQ(lb.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(lb.offsetY, c.offsetY);
    // The canvas corners land on the letterboxed area, and back.
    const Vec2 topLeft = lb.toWindow({0, 0});
    const Vec2 bottomRight = lb.toWindow({640, 960});
    EXPECT_FLOAT_EQ(topLeft.x, c.offsetX);
    EXPECT_FLOAT_EQ(bottomRight.y, c.offsetY + 960 * c.scale);
    // Any point that is neither a corner nor the centre will do here; a swapped axis or a
    // forgotten offset would show in it.
    const Vec2 back = lb.toCanvas(lb.toWindow({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 456, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, LetterboxFit,
                         ::testing::Values(FitCase{640, 960, 1, 0, 0},    // exact
                                           FitCase{320, 480, 0.5f, 0, 0}, // same aspect, smaller
                                           FitCase{1280, 960, 1, 320, 0}, // wide: bands left and right
                                           FitCase{640, 1280, 1, 0, 160}, // tall: bands top and bottom
                                           FitCase{1920, 1080, 1.125f, 600, 0},
                                           FitCase{480, 720, 0.75f, 0, 0}));

struct TouchCase {
    int w, h;
    Vec2 pixel;
    Vec2 canvas;
};

class LetterboxTouch : public ::testing::TestWithParam<TouchCase> {};

// The band is subtracted first and the rest divided by the scale: pixel (960, 540) in a 1920 by
// 1080 window gives (960 - 600) / 1.125 = 320 and 540 / 1.125 = 480. Points in a band are not
// clamped, so pixel 100 beside a band of 320 becomes -220, and callers can tell that the touch was
// off the canvas.
TEST_P(LetterboxTouch, MapsWindowPixelsToCanvasUnits) {
    const TouchCase c = GetParam();
    const Vec2 p = Letterbox::fit(c.w, c.h).toCanvas(c.pixel);
    EXPECT_NEAR(p.x, c.canvas.x, 1e-3);
    EXPECT_NEAR(p.y, c.canvas.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Points, LetterboxTouch,
    ::testing::Values(TouchCase{640, 960, {320, 480}, {320, 480}}, // centre, 1:1
                      TouchCase{320, 480, {160, 240}, {320, 480}}, // half size
                      TouchCase{1280, 960, {320, 0}, {0, 0}},      // left edge of the canvas inside the band
                      TouchCase{1280, 960, {100, 500}, {-220, 500}}, // in the left band: beyond the canvas
                      TouchCase{1280, 960, {1000, 960}, {680, 960}}, // in the right band
                      TouchCase{
                          640, 1280, {640, 1120}, {640, 960}}, // bottom right corner with bands above/below
                      TouchCase{1920, 1080, {960, 540}, {320, 480}})); // centre of a wide screen

// A window of no size would give a scale of 0, and mapping to the canvas divides by the scale. It
// must therefore stay above zero, whatever value it takes.
TEST(Letterbox, AMinimisedWindowStillMapsToFiniteUnits) {
    const Letterbox lb = Letterbox::fit(0, 0);
    EXPECT_GT(lb.scale, 0);
    const Vec2 p = lb.toCanvas({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

struct HiResCase {
    float scale;
    float threshold;
    bool hiRes;
};

class HiResChoice : public ::testing::TestWithParam<HiResCase> {};

// The threshold itself already counts as high resolution, with a small tolerance below it for
// rounding: 1.99999 passes for 2, while 1.99 does not.
TEST_P(HiResChoice, UsesTheVariantFromTheThresholdOn) {
    const HiResCase c = GetParam();
    EXPECT_EQ(useHiResVariant(c.scale, c.threshold), c.hiRes) << c.scale << " vs " << c.threshold;
}

INSTANTIATE_TEST_SUITE_P(AroundThresholds, HiResChoice,
                         ::testing::Values(HiResCase{0.99f, 1, false}, HiResCase{1.0f, 1, true},
                                           HiResCase{1.01f, 1, true}, HiResCase{1.99f, 2, false},
                                           HiResCase{2.0f, 2, true}, HiResCase{2.5f, 2, true},
                                           HiResCase{0.75f, 1, false},
                                           // a scale computed as 1440 / 720 that lands a hair under 2
                                           HiResCase{1.99999f, 2, true}));

struct NameCase {
    const char* in;
    const char* out;
};

class HiResNames : public ::testing::TestWithParam<NameCase> {};

// The suffix goes before the last dot, so "photo.large.jpg" keeps its inner dot. A dot in a folder
// name is no extension: "dir.d/file" gets the suffix at its end.
TEST_P(HiResNames, PutsTheSuffixBeforeTheExtension) {
    EXPECT_EQ(hiResName(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Names, HiResNames,
                         ::testing::Values(NameCase{"img_btn_cerca.png", "img_btn_cerca@2.png"},
                                           NameCase{"photo.large.jpg", "photo.large@2.jpg"},
                                           NameCase{"noext", "noext@2"},
                                           NameCase{"dir.d/file", "dir.d/file@2"},
                                           NameCase{"a.png", "a@2.png"}));

// The two scale factors differ on purpose: with a rotation in between, an inverse that undid the
// steps in the wrong order would not lead back to the same point.
TEST(Affine, InverseUndoesARotatedScaledTranslatedTransform) {
    const Affine t = Affine::translate(100, 50) * Affine::rotate(30) * Affine::scale(2, 0.5f);
    const Vec2 p{17, -4};
    const Vec2 back = t.inverse().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
    // Clockwise on screen: +x turns towards +y.
    const Vec2 turned = Affine::rotate(90).apply({1, 0});
    EXPECT_NEAR(turned.x, 0, 1e-6);
    EXPECT_NEAR(turned.y, 1, 1e-6);
}

// A scale of 0 has determinant 0 and so no true inverse; dividing by it would give infinities or
// NaN that spread into hit testing. Only finiteness is required, not a particular point.
TEST(Affine, ACollapsedTransformHasAFiniteInverse) {
    const Affine flat = Affine::scale(0, 1);
    const Vec2 p = flat.inverse().apply({5, 5});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

} // namespace
} // namespace eng
