/*
 * Drives a clipped, vertically scrolling list with simulated touches, wheel turns and direct
 * calls, and checks where its content stands and when it reports coming to rest. The fixture
 * builds one view holding ten rows. A row counts the touches it gets and, once the finger has
 * moved far enough, hands the touch to the view, which cancels the row and moves the content
 * instead. Content positions are 0 at the top and negative further down the list. Tests of
 * momentum lift the finger, step frames until the view stops moving, then compare its position
 * with the recorded rest reports.
 */
#include "engine/widgets/image_button.h"
#include "engine/widgets/scroll_view.h"
#include "tests/unit/widgets/widget_fixture.h"

#include <cmath>

namespace widgets_test {
namespace {

using eng::ScrollView;
using eng::TouchPhase;
using eng::Vec2;

// Neighbouring rows are 202.5 - 182.5 = 20 units apart. With the content at 0, a press at y 700
// falls between the row ending at 687.5 and the one starting at 707.5, so it goes to the scroll
// view and not to a row.
constexpr float kRowPitch = 202.5f;
constexpr float kRowHeight = 182.5f;
constexpr float kMaskTop = 100;
constexpr float kMaskBottom = 800;
// Ten rows end at 100 + 9 * 202.5 + 182.5 = 2105, well past the clip's bottom at 800, so the
// content can move up to 800 - 2105 = -1305.
constexpr int kRows = 10;
// The content's bottom meets the clip's bottom.
constexpr float kLowest = kMaskBottom - (kMaskTop + (kRows - 1) * kRowPitch + kRowHeight);

// Touch counts of one row, written by its handler and read by the test through a shared pointer.
struct RowLog {
    int began{0};
    int taps{0};
    int cancels{0};
};

class ScrollViewTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        ScrollView::Options o;
        o.width = 640;
        o.height = 960;
        // The clip spans y 100 to 800 while the view is 960 high, which leaves strips inside the
        // view's rectangle where rows must not be touchable.
        o.mask = eng::Rect{0, kMaskTop, 640, kMaskBottom - kMaskTop};
        o.onRest = [this](float y) { rests.push_back(y); };
        o.onScroll = [this](float) { ++scrolls; };
        view = ScrollView::create(std::move(o));
        scene().insert(view);
        for (int i = 0; i < kRows; ++i) {
            addRow(kMaskTop + static_cast<float>(i) * kRowPitch);
        }
    }

    // A row like the list's: a touch that moves more than 5 units on either axis goes to the scroll view.
    std::shared_ptr<RowLog> addRow(float y) {
        auto log = std::make_shared<RowLog>();
        auto row = eng::RectShape::create(600, kRowHeight, 10);
        row->setPosition(20, y);
        // The content keeps the row and the row keeps this handler, so a strong pointer to the
        // view here would form a cycle and the view would never be freed.
        std::weak_ptr<ScrollView> weakView = view;
        row->setTouchHandler([weakView, log](const eng::TouchEvent& e) {
            switch (e.phase) {
            case TouchPhase::Began:
                ++log->began;
                break;
            case TouchPhase::Moved:
                if (std::abs(e.pos.x - e.start.x) > 5 || std::abs(e.pos.y - e.start.y) > 5) {
                    if (auto v = weakView.lock()) {
                        v->takeFocus(e);
                    }
                }
                break;
            case TouchPhase::Ended:
                ++log->taps;
                break;
            case TouchPhase::Cancelled:
                ++log->cancels;
                break;
            }
            // Claims the touch, so that its later phases come to this row until the view takes
            // over.
            return true;
        });
        view->content()->insert(row);
        rows.push_back(log);
        return log;
    }

    void settle() {
        // The limit of 1200 frames turns a motion that never ends into a failure instead of a
        // hang. The assertion below leaves only this helper; the calling test runs on.
        for (int i = 0; i < 1200 && view->moving(); ++i) {
            frames(1);
        }
        ASSERT_FALSE(view->moving());
    }

    std::shared_ptr<ScrollView> view;
    std::vector<std::shared_ptr<RowLog>> rows;
    std::vector<float> rests;
    int scrolls{0};
};

struct TakeoverCase {
    float dx;
    float dy;
    bool takesOver;
};

class ScrollTakeover : public ScrollViewTest, public ::testing::WithParamInterface<TakeoverCase> {};

TEST_P(ScrollTakeover, MovingMoreThanFiveUnitsOnEitherAxisHandsTheTouchToTheScrollView) {
    const TakeoverCase c = GetParam();
    const Vec2 start{320, 400}; // on row 2
    press(start);
    ASSERT_EQ(rows[1]->began, 1);
    moveTo({start.x + c.dx, start.y + c.dy});
    release({start.x + c.dx, start.y + c.dy});
    if (c.takesOver) {
        EXPECT_EQ(rows[1]->cancels, 1);
        EXPECT_EQ(rows[1]->taps, 0);
    } else {
        EXPECT_EQ(rows[1]->cancels, 0);
        EXPECT_EQ(rows[1]->taps, 1);
        EXPECT_EQ(view->contentY(), 0);
        EXPECT_TRUE(rests.empty());
    }
}

// Exactly 5 units stays with the row and 6 goes to the view, in both directions of each axis. The
// case of -5 and 5 travels about 7 units diagonally and still stays, because the axes are compared
// separately and not as a distance.
INSTANTIATE_TEST_SUITE_P(FiveUnitRule, ScrollTakeover,
                         ::testing::Values(TakeoverCase{0, 5, false}, TakeoverCase{0, -5, false},
                                           TakeoverCase{5, 0, false}, TakeoverCase{-5, 5, false},
                                           TakeoverCase{0, 6, true}, TakeoverCase{0, -6, true},
                                           TakeoverCase{6, 0, true}, TakeoverCase{-6, 0, true},
                                           TakeoverCase{5, -6, true}));

TEST_F(ScrollViewTest, AfterTheTakeoverTheContentFollowsTheFingerFromWhereTheTouchBegan) {
    press({320, 650});
    // Six units pass the threshold, and the content shows all six at once: the position counts
    // from where the touch began, not from where the view took it over.
    moveTo({320, 644});
    EXPECT_EQ(rows[2]->cancels, 1);
    EXPECT_FLOAT_EQ(view->contentY(), -6);
    moveTo({320, 500});
    EXPECT_FLOAT_EQ(view->contentY(), -150);
    moveTo({310, 245}); // sideways movement is ignored
    EXPECT_FLOAT_EQ(view->contentY(), -405);
    EXPECT_GT(scrolls, 0);
    EXPECT_TRUE(rests.empty());
    release({310, 245});
    // A finger that stops and lifts leaves the content where it is, at rest at once.
    ASSERT_EQ(rests.size(), 1u);
    EXPECT_FLOAT_EQ(rests[0], -405);
    EXPECT_EQ(rows[2]->taps, 0);
    frames(30);
    EXPECT_FLOAT_EQ(view->contentY(), -405);
    EXPECT_EQ(rests.size(), 1u);
}

TEST_F(ScrollViewTest, AnImageButtonRowHandsItsTouchOverAndNeitherReleasesNorStaysPressed) {
    view->content()->removeAll();
    int releases = 0;
    eng::ImageButton::Options o;
    o.normal = "img_bg_riga.png";
    o.pressed = "img_bg_riga_hov.png";
    o.width = 600;
    o.height = 182;
    o.onRelease = [&releases] { ++releases; };
    std::weak_ptr<ScrollView> weakView = view;
    o.onEvent = [weakView](const eng::TouchEvent& e) {
        if (e.phase == TouchPhase::Moved &&
            (std::abs(e.pos.x - e.start.x) > 5 || std::abs(e.pos.y - e.start.y) > 5)) {
            if (auto v = weakView.lock()) {
                v->takeFocus(e);
            }
        }
    };
    for (int i = 0; i < kRows; ++i) {
        auto row = eng::ImageButton::create(o);
        row->setPosition(20, kMaskTop + static_cast<float>(i) * kRowPitch);
        view->content()->insert(row);
    }
    auto first = std::static_pointer_cast<eng::ImageButton>(view->content()->children()[0]);
    press({320, 150});
    EXPECT_TRUE(first->pressedShown());
    // Ten units of movement hand the touch over, and the button must drop its pressed picture at
    // that moment, not when the finger lifts.
    moveTo({320, 140});
    EXPECT_FALSE(first->pressedShown());
    moveTo({320, 50});
    release({320, 50});
    EXPECT_EQ(releases, 0);
    EXPECT_FLOAT_EQ(view->contentY(), -100);
    // With the content at -100 the second button spans 202.5 to 384.5, so this tap lands on it and
    // shows that the buttons still work after the scroll.
    tap({320, 300});
    EXPECT_EQ(releases, 1);
}

TEST_F(ScrollViewTest, AFlingCoastsOnAndReportsRestOnceWhereItStopped) {
    // 10 units a frame: about 0.6 units per ms when the finger lifts.
    dragOverFrames({320, 700}, {320, 650}, 5);
    EXPECT_TRUE(view->moving());
    EXPECT_TRUE(rests.empty());
    const float atLift = view->contentY();
    EXPECT_FLOAT_EQ(atLift, -50);
    settle();
    ASSERT_EQ(rests.size(), 1u);
    EXPECT_FLOAT_EQ(rests[0], view->contentY());
    EXPECT_LT(view->contentY(), atLift - 100); // momentum carried it on
    EXPECT_GT(view->contentY(), kLowest);      // and it slowed down before the end
}

TEST_F(ScrollViewTest, AHardFlingStopsAtTheBottomLimitAfterTheRubberBand) {
    // 300 units in 5 frames is 60 a frame, fast enough to carry the content beyond the limit.
    dragOverFrames({320, 750}, {320, 450}, 5);
    // The overshoot is over by the time the view settles, so the extreme has to be tracked frame
    // by frame.
    float lowest = 0;
    for (int i = 0; i < 1200 && view->moving(); ++i) {
        frames(1);
        lowest = std::min(lowest, view->contentY());
    }
    EXPECT_FALSE(view->moving());
    EXPECT_LT(lowest, kLowest);                 // it ran past the end
    EXPECT_FLOAT_EQ(view->contentY(), kLowest); // and came back to it
    ASSERT_EQ(rests.size(), 1u);
    EXPECT_FLOAT_EQ(rests[0], kLowest);
}

TEST_F(ScrollViewTest, PullingPastTheTopStretchesLessThanTheFingerAndSpringsBack) {
    press({320, 700});
    // The finger travels 200 units down with the content already at its top, so the stretch must
    // come out well below 200. The finger also leaves the clip here, and the view goes on
    // following it.
    moveTo({320, 900});
    EXPECT_GT(view->contentY(), 0);
    EXPECT_LT(view->contentY(), 150);
    release({320, 900});
    EXPECT_TRUE(rests.empty());
    EXPECT_TRUE(view->moving());
    settle();
    EXPECT_FLOAT_EQ(view->contentY(), 0);
    ASSERT_EQ(rests.size(), 1u);
    EXPECT_FLOAT_EQ(rests[0], 0);
}

TEST_F(ScrollViewTest, TouchingCoastingContentStopsIt) {
    dragOverFrames({320, 700}, {320, 600}, 5);
    frames(3);
    ASSERT_TRUE(view->moving());
    press({320, 697}); // between two rows: the scroll view's own touch
    const float caught = view->contentY();
    frames(10);
    EXPECT_FLOAT_EQ(view->contentY(), caught);
    release({320, 697});
    EXPECT_FALSE(view->moving());
    // The fling and the touch that caught it give one report between them, not one each.
    EXPECT_EQ(rests.size(), 1u);
}

TEST_F(ScrollViewTest, ScrollToMovesAtOnceWithinTheLimitsWithoutARestReport) {
    view->scrollTo(-300);
    EXPECT_FLOAT_EQ(view->contentY(), -300);
    // Targets beyond either end are clamped: this one to -1305, and 250 further down to 0.
    view->scrollTo(-100000);
    EXPECT_FLOAT_EQ(view->contentY(), kLowest);
    view->scrollTo(250);
    EXPECT_FLOAT_EQ(view->contentY(), 0);
    view->scrollTo(-500);
    view->scrollToTop();
    EXPECT_FLOAT_EQ(view->contentY(), 0);
    frames(5);
    EXPECT_TRUE(rests.empty());
    EXPECT_FALSE(view->moving());
    // The height is measured from the content's origin, so it includes the 100 units above the
    // first row: 2105 in all.
    EXPECT_FLOAT_EQ(view->scrollHeight(), kMaskTop + (kRows - 1) * kRowPitch + kRowHeight);
}

TEST_F(ScrollViewTest, ContentOutsideTheClipNeverReceivesTouches) {
    auto below = std::make_shared<Counter>();
    auto catcher = addCatcher(scene(), {0, 0, 640, 960}, below);
    // The catcher was added after the view and would otherwise lie over it and take the touches
    // first.
    catcher->toBack();
    auto hidden = addRow(820); // in the view's rectangle but below its clip
    tap({320, 850});
    EXPECT_EQ(hidden->began, 0);
    EXPECT_EQ(below->began, 1);
    // Scrolled into the clip, the same row is touchable: the check above can fail.
    view->scrollTo(-300);
    // The row now spans 520 to 702.5. The fourth row, at 407.5 to 590, also lies under this point,
    // but the added one came later and is in front.
    tap({320, 550});
    EXPECT_EQ(hidden->began, 1);
    EXPECT_EQ(below->began, 1);
}

TEST_F(ScrollViewTest, TheWheelScrollsWithinTheLimitsAndReportsRestWhenItStops) {
    EXPECT_TRUE(stage().dispatchWheel({320, 500}, -120));
    view->scrollBy(-120);
    EXPECT_FLOAT_EQ(view->contentY(), -240);
    EXPECT_TRUE(rests.empty());
    // A wheel has no release to mark its end, so rest is reported only after a quiet time; the
    // extra 50 ms step past it.
    runFor(ScrollView::kWheelRestMs + 50);
    ASSERT_EQ(rests.size(), 1u);
    EXPECT_FLOAT_EQ(rests[0], -240);
    // From -240 this would reach 260, and the top limit holds it at 0.
    view->scrollBy(500);
    EXPECT_FLOAT_EQ(view->contentY(), 0);
    // Outside the clip the wheel is not the list's.
    EXPECT_FALSE(stage().dispatchWheel({320, 900}, -120));
    EXPECT_FLOAT_EQ(view->contentY(), 0);
}

TEST_F(ScrollViewTest, AShortListCannotScrollAway) {
    view->content()->removeAll();
    // A single row ends at 282.5, far above the clip's bottom, so 0 is the only resting position.
    // The press at y 500 falls on empty space and goes to the view.
    addRow(kMaskTop);
    press({320, 500});
    moveTo({320, 200});
    EXPECT_LT(view->contentY(), 0);
    release({320, 200});
    settle();
    EXPECT_FLOAT_EQ(view->contentY(), 0);
}

} // namespace
} // namespace widgets_test
