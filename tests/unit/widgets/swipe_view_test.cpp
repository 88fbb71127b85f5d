/*
 * Checks a strip of photos that is swiped sideways one at a time, with a counter below. The
 * fixture writes three pictures of different proportions, and each test builds its own view over
 * them. Touches drag the whole strip; on release the view picks the photo by the distance dragged,
 * changes its index at once, and then slides the strip until that photo is centred. Tests
 * therefore read the index straight after a swipe, but run the clock before they compare
 * positions.
 */
#include "engine/widgets/swipe_view.h"
#include "tests/unit/widgets/png_files.h"
#include "tests/unit/widgets/widget_fixture.h"

namespace widgets_test {
namespace {

using eng::SwipeView;
using eng::Vec2;

// The area runs from y 346 to 960 and is centred on (320, 653), so the touches at y 600 below fall
// inside it.
constexpr eng::Rect kArea{0, 346, 640, 614};
constexpr float kPitch = 640 + 50;

struct FitCase {
    Vec2 pixels;
    Vec2 expected;
};

// Calls the size calculation directly, without a stage or picture files.
class FittedSize : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedSize, ScalesDownToFitKeepingProportionsAndNeverUp) {
    const FitCase c = GetParam();
    const Vec2 got = SwipeView::fittedSize(c.pixels, {kArea.w, kArea.h});
    EXPECT_NEAR(got.x, c.expected.x, 0.01);
    EXPECT_NEAR(got.y, c.expected.y, 0.01);
}

// The smaller of the two ratios sets the scale, capped at 1. For 360 x 640 they are 640 / 360 and
// 614 / 640 = 0.959375, which gives 345.375 x 614. An empty size has to come out as zero, not as
// the result of a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Photos, FittedSize,
    ::testing::Values(FitCase{{640, 360}, {640, 360}},      // the gallery's own size fits as it is
                      FitCase{{360, 640}, {345.375f, 614}}, // portrait: down to the area's height
                      FitCase{{200, 150}, {200, 150}},      // small: its own size
                      FitCase{{1280, 720}, {640, 360}},     // too wide: down to the width
                      FitCase{{2000, 2000}, {614, 614}},    // both too big: the tighter side decides
                      FitCase{{640, 614}, {640, 614}},      // exactly the area
                      FitCase{{0, 0}, {0, 0}}));            // not loaded: nothing

class SwipeViewTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // The data is PNG although the names end in .jpg, so these load only if the format is told
        // from the content. A failed write here ends the set-up and skips the test's body.
        ASSERT_TRUE(writePng(tempDir() + "/apt_img_big_7-1.jpg", 640, 360, 200, 120, 80));
        ASSERT_TRUE(writePng(tempDir() + "/apt_img_big_7-2.jpg", 360, 640, 80, 140, 200));
        ASSERT_TRUE(writePng(tempDir() + "/apt_img_big_7-3.jpg", 200, 150, 90, 180, 90));
    }

    std::shared_ptr<SwipeView> addView() {
        SwipeView::Options o;
        o.area = kArea;
        o.files = {"apt_img_big_7-1.jpg", "apt_img_big_7-2.jpg", "apt_img_big_7-3.jpg"};
        auto v = SwipeView::create(std::move(o));
        scene().insert(v);
        return v;
    }

    // A horizontal drag over the photo area, lifted at its end.
    void swipe(float dx) {
        // No time passes between these steps, so when this returns the index is decided but the
        // slide has yet to run.
        press({320, 600});
        moveTo({320 + dx / 2, 600});
        moveTo({320 + dx, 600});
        release({320 + dx, 600});
    }

    // Measured on the canvas, so it includes the strip's current offset and shows the slide as it
    // goes.
    float photoCentreX(const SwipeView& v, size_t i) { return centreOf(v.photos()[i]->canvasBounds()).x; }
};

TEST_F(SwipeViewTest, PhotosAreFittedCentredAndTheirNeighboursWaitOneCanvasWidthPlusFiftyAway) {
    auto v = addView();
    ASSERT_EQ(v->photos().size(), 3u);
    const eng::Rect first = v->photos()[0]->canvasBounds();
    EXPECT_FLOAT_EQ(first.w, 640);
    EXPECT_FLOAT_EQ(first.h, 360);
    EXPECT_FLOAT_EQ(centreOf(first).x, 320);
    EXPECT_FLOAT_EQ(centreOf(first).y, kArea.y + kArea.h / 2);
    const eng::Rect portrait = v->photos()[1]->canvasBounds();
    EXPECT_NEAR(portrait.h, 614, 0.01);
    EXPECT_NEAR(portrait.w, 345.375, 0.01);
    const eng::Rect small = v->photos()[2]->canvasBounds();
    EXPECT_FLOAT_EQ(small.w, 200);
    EXPECT_FLOAT_EQ(small.h, 150);
    // The centres are 690 apart, at 320, 1010 and 1700. Even a neighbour of the full 640 width
    // starts at 690, 50 units beyond the canvas edge.
    EXPECT_FLOAT_EQ(photoCentreX(*v, 1), 320 + kPitch);
    EXPECT_FLOAT_EQ(photoCentreX(*v, 2), 320 + 2 * kPitch);
    // Only the photo in the area is visible for automation.
    EXPECT_EQ(visible("image", "apt_img_big_7-1.jpg").size(), 1u);
    EXPECT_TRUE(visible("image", "apt_img_big_7-2.jpg").empty());
}

TEST_F(SwipeViewTest, TheCounterReadsNOfTheCount) {
    auto v = addView();
    EXPECT_EQ(v->counterText(), "1 of 3");
    auto counter = visible("text", "1 of 3");
    ASSERT_EQ(counter.size(), 1u);
    EXPECT_NEAR(centreOf(counter[0].bounds).x, 320, 0.5);
    EXPECT_GT(counter[0].bounds.y, kArea.y + kArea.h - 80); // near the bottom of the area
    EXPECT_LT(counter[0].bounds.y + counter[0].bounds.h, kArea.y + kArea.h);
}

TEST_F(SwipeViewTest, ADragFollowsTheFinger) {
    auto v = addView();
    press({400, 600});
    moveTo({330, 600});
    // The finger moved 70 to the left, so the centre goes from 320 to 250 and the neighbour moves
    // by the same amount.
    EXPECT_FLOAT_EQ(photoCentreX(*v, 0), 250);
    EXPECT_FLOAT_EQ(photoCentreX(*v, 1), 250 + kPitch);
    release({330, 600});
}

struct ReleaseCase {
    float dx;
    size_t from;
    size_t expected;
};

class SwipeRelease : public SwipeViewTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(SwipeRelease, MoreThanFortyUnitsChangesThePhotoWithinTheList) {
    const ReleaseCase c = GetParam();
    auto v = addView();
    for (size_t i = 0; i < c.from; ++i) {
        swipe(-100);
        // Longer than a slide, so the next swipe starts from a strip at rest and is not a touch
        // that catches it midway.
        runFor(500);
    }
    ASSERT_EQ(v->index(), c.from);
    swipe(c.dx);
    EXPECT_EQ(v->index(), c.expected);
    runFor(SwipeView::kSlideMs + 50);
    // Holds for refused swipes too: the strip has to slide back to the photo it started from.
    EXPECT_FLOAT_EQ(photoCentreX(*v, c.expected), 320);
    EXPECT_EQ(v->counterText(), std::to_string(c.expected + 1) + " of 3");
    EXPECT_EQ(visible("text", v->counterText()).size(), 1u);
}

// The limit itself does not count: 40 units stay and 41 change the photo, in both directions. A
// long drag of 300 still moves by one photo only.
INSTANTIATE_TEST_SUITE_P(FortyUnitRule, SwipeRelease,
                         ::testing::Values(ReleaseCase{-40, 0, 0}, ReleaseCase{-41, 0, 1},
                                           ReleaseCase{40, 1, 1}, ReleaseCase{41, 1, 0},
                                           ReleaseCase{-300, 1, 2},
                                           ReleaseCase{150, 0, 0},  // the first photo has no previous one
                                           ReleaseCase{-150, 2, 2}, // the last has no next one
                                           ReleaseCase{-10, 2, 2}));

TEST_F(SwipeViewTest, TheSlideTakesFourHundredMillisecondsEasingOut) {
    auto v = addView();
    swipe(-41);
    // The release leaves the strip where the finger did: 1010 - 41 = 969, which is 649 units from
    // the centre.
    const float start = photoCentreX(*v, 1);
    EXPECT_FLOAT_EQ(start, 320 + kPitch - 41);
    runFor(100);
    const float early = photoCentreX(*v, 1);
    // Exponential ease-out: most of the way after a quarter of the time.
    EXPECT_LT(early - 320, (start - 320) * 0.3f);
    EXPECT_GT(early, 320);
    // Brings the total to 420 ms, just past the slide's end, where the photo must stand exactly at
    // the centre.
    runFor(320);
    EXPECT_FLOAT_EQ(photoCentreX(*v, 1), 320);
}

TEST_F(SwipeViewTest, ACancelledTouchCountsAsARelease) {
    auto v = addView();
    press({320, 600});
    moveTo({300, 600});
    // Taken at its word, this position would make a drag of 320 units and change the photo. The
    // last move was only 20, so the index stays.
    cancel({0, 0}); // where the system says means nothing: the finger was last at 300
    EXPECT_EQ(v->index(), 0u);
    runFor(500);
    EXPECT_FLOAT_EQ(photoCentreX(*v, 0), 320);

    // The same view again, now with a last move of 70 units, which is enough to change the photo.
    press({320, 600});
    moveTo({250, 600});
    cancel({0, 0});
    EXPECT_EQ(v->index(), 1u);
    runFor(500);
    EXPECT_FLOAT_EQ(photoCentreX(*v, 1), 320);
}

TEST_F(SwipeViewTest, ATouchDuringTheSlideCatchesThePhotos) {
    auto v = addView();
    swipe(-100);
    runFor(50);
    const float caught = photoCentreX(*v, 1);
    press({320, 600});
    // Long enough for the strip to travel visibly if the press had not stopped it.
    runFor(300);
    EXPECT_FLOAT_EQ(photoCentreX(*v, 1), caught);
    // A release without movement keeps the index already chosen, and the interrupted slide has to
    // be completed.
    release({320, 600});
    runFor(500);
    EXPECT_EQ(v->index(), 1u);
    EXPECT_FLOAT_EQ(photoCentreX(*v, 1), 320);
}

TEST_F(SwipeViewTest, TouchesOnTheViewDoNotReachWhatLiesBeneath) {
    auto below = std::make_shared<Counter>();
    // Added before the view and so already beneath it; it needs no reordering.
    auto catcher = addCatcher(scene(), {0, 0, 640, 960}, below);
    addView();
    tap({320, 600});
    EXPECT_EQ(below->began, 0);
    tap({320, 200}); // above the area
    EXPECT_EQ(below->began, 1);
}

TEST_F(SwipeViewTest, AnEmptyListShowsNoCounterAndIgnoresSwipes) {
    SwipeView::Options o;
    o.area = kArea;
    auto v = SwipeView::create(std::move(o));
    scene().insert(v);
    // The text exists even for an empty list, but it is not drawn.
    EXPECT_EQ(v->counterText(), "0 of 0");
    EXPECT_TRUE(visible("text", "of").empty());
    swipe(-200);
    runFor(500);
    EXPECT_EQ(v->index(), 0u);
}

TEST_F(SwipeViewTest, AFileThatIsNotAPictureTakesItsPlaceWithoutDrawing) {
    SwipeView::Options o;
    o.area = kArea;
    o.files = {"apt_img_big_7-1.jpg", "missing.jpg"};
    auto v = SwipeView::create(std::move(o));
    scene().insert(v);
    EXPECT_EQ(v->counterText(), "1 of 2");
    swipe(-100);
    EXPECT_EQ(v->index(), 1u);
    // The failed picture has no size, yet it keeps its place in the count and can be swiped to.
    EXPECT_FLOAT_EQ(v->photos()[1]->size().x, 0);
    runFor(500);
}

} // namespace
} // namespace widgets_test
