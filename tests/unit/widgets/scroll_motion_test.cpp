#include "engine/widgets/scroll_motion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace widgets_test {
namespace {

using eng::ScrollMotion;

// A list of 2000 units in a 700-unit clip: it scrolls from 0 down to -1300.
ScrollMotion listMotion() {
    ScrollMotion m;
    m.setLimits(-1300, 0, 700);
    return m;
}

// A flick: the finger moves `speed` units per ms for 80 ms, then lifts; then the content runs out at
// `frameMs`.
float coastAfterFlick(float speed, double frameMs, int* restReports) {
    ScrollMotion m = listMotion();
    m.jumpTo(-600);
    double t = 0;
    m.beginDrag(500, t);
    for (int i = 1; i <= 8; ++i) {
        t += 10;
        m.dragTo(500 + speed * 10 * static_cast<float>(i), t);
    }
    *restReports = m.endDrag(t) ? 1 : 0;
    for (int i = 0; i < 100000 && m.moving(); ++i) {
        t += frameMs;
        *restReports += m.step(t) ? 1 : 0;
    }
    return m.position();
}

TEST(ScrollMotion, HowFarAFlickCarriesDoesNotDependOnTheFrameRate) {
    int rests60 = 0;
    int rests30 = 0;
    int rests120 = 0;
    const float at60 = coastAfterFlick(-0.8f, 1000.0 / 60, &rests60);
    const float at30 = coastAfterFlick(-0.8f, 1000.0 / 30, &rests30);
    const float at120 = coastAfterFlick(-0.8f, 1000.0 / 120, &rests120);
    EXPECT_NEAR(at60, at30, 2);
    EXPECT_NEAR(at60, at120, 2);
    EXPECT_LT(at60, -600 - 64 - 200); // the drag itself moved 64, momentum much more
    EXPECT_GT(at60, -1300);
    EXPECT_EQ(rests60, 1);
    EXPECT_EQ(rests30, 1);
    EXPECT_EQ(rests120, 1);
}

TEST(ScrollMotion, AFasterFlickGoesFurther) {
    int rests = 0;
    const float slow = coastAfterFlick(-0.3f, 16, &rests);
    const float fast = coastAfterFlick(-0.6f, 16, &rests);
    EXPECT_LT(fast, slow);
}

TEST(ScrollMotion, AFingerThatStopsBeforeLiftingLeavesTheContentAtRest) {
    ScrollMotion m = listMotion();
    m.beginDrag(500, 0);
    m.dragTo(400, 50);
    m.dragTo(300, 100);
    EXPECT_TRUE(m.endDrag(400)); // held still for 300 ms
    EXPECT_FALSE(m.moving());
    EXPECT_FLOAT_EQ(m.position(), -200);
}

TEST(ScrollMotion, TheRubberBandGivesLessAndLessAndNeverAsMuchAsTheExtent) {
    ScrollMotion m = listMotion();
    m.beginDrag(0, 0);
    float last = 0;
    for (float pull : {50.0f, 100.0f, 400.0f, 2000.0f, 100000.0f}) {
        m.dragTo(pull, 0);
        EXPECT_GT(m.position(), last);
        EXPECT_LT(m.position(), pull);
        EXPECT_LT(m.position(), 700);
        last = m.position();
    }
}

TEST(ScrollMotion, CatchingStretchedContentKeepsItWhereItIs) {
    ScrollMotion m = listMotion();
    m.beginDrag(0, 0);
    m.dragTo(300, 0);
    const float stretched = m.position();
    m.endDrag(0);
    m.beginDrag(600, 10); // caught at the same instant, by another touch
    m.dragTo(600, 10);
    EXPECT_NEAR(m.position(), stretched, 0.01);
    m.dragTo(300, 20); // pushed back by as much as it was pulled
    EXPECT_NEAR(m.position(), 0, 0.01);
}

TEST(ScrollMotion, APullPastTheEndSpringsBackWithoutOvershooting) {
    ScrollMotion m = listMotion();
    m.jumpTo(-1300);
    m.beginDrag(500, 0);
    m.dragTo(300, 0);
    ASSERT_LT(m.position(), -1300);
    EXPECT_FALSE(m.endDrag(0));
    float previous = m.position();
    int rests = 0;
    for (double t = 16; t < 3000 && m.moving(); t += 16) {
        rests += m.step(t) ? 1 : 0;
        EXPECT_GE(m.position(), previous - 1e-3f); // always on its way back
        EXPECT_LE(m.position(), -1300);            // never past the limit
        previous = m.position();
    }
    EXPECT_FALSE(m.moving());
    EXPECT_FLOAT_EQ(m.position(), -1300);
    EXPECT_EQ(rests, 1);
}

TEST(ScrollMotion, ContentShorterThanTheClipOnlyRestsAtTheTop) {
    ScrollMotion m;
    m.setLimits(200, 0, 700); // a minimum above the maximum means nothing to scroll
    EXPECT_FLOAT_EQ(m.minPos(), 0);
    m.jumpTo(-500);
    EXPECT_FLOAT_EQ(m.position(), 0);
}

TEST(ScrollMotion, ShrinkingContentBringsARestingViewBackInside) {
    ScrollMotion m = listMotion();
    m.jumpTo(-1200);
    m.setLimits(-300, 0, 700);
    EXPECT_FLOAT_EQ(m.position(), -300);
}

} // namespace
} // namespace widgets_test
