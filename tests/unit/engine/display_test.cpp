/*
 * Checks the display tree without a window: how objects join and leave groups, how their
 * transforms and masks turn into canvas rectangles, and which of them a touch or an automation
 * script finds. Most tests build a small tree of boxes with known sizes and compare canvas
 * coordinates worked out by hand. Ownership is shared, so a test can hold a child while its group
 * is removed or destroyed and then look at the state left behind. The hit and visibility tests put
 * their trees into a Stage, whose scene layer lies below its overlay layer.
 */
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shape.h"
#include "engine/display/text.h"
#include "engine/input/stage.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// Gives the size first and the position last, so a box at the origin needs only two numbers. The
// position is that of the top left corner unless a test changes the anchor.
RectShapeRef box(float w, float h, float x = 0, float y = 0) {
    auto r = RectShape::create(w, h);
    r->setPosition(x, y);
    return r;
}

// A composite widget as automation sees it: listed as one object with its own kind and label.
class FakeInput : public Group {
public:
    // Public, as std::make_shared builds the widget in the VisibleObjects test.
    FakeInput() = default;
    std::string kind() const override { return "input"; }
    // Three bullet characters (U+2022) written as UTF-8 bytes, like the masked text of a password
    // field.
    std::string label() const override { return "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"; }
};

// Compares with a tolerance of a thousandth of a unit, since rotation and scaling leave small
// float errors that an exact comparison would trip over.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3);
    EXPECT_NEAR(r.y, y, 1e-3);
    EXPECT_NEAR(r.w, w, 1e-3);
    EXPECT_NEAR(r.h, h, 1e-3);
}

TEST(DisplayTree, RemovingMarksTheWholeSubtreeRemovedAndDetachesIt) {
    auto parent = Group::create();
    auto child = Group::create();
    auto leaf = box(10, 10);
    child->insert(leaf);
    parent->insert(child);
    EXPECT_EQ(leaf->parent(), child.get());

    child->removeSelf();
    EXPECT_TRUE(child->removed());
    // The leaf is still inside child and was not removed itself; the mark has to travel down from
    // the object that was taken out.
    EXPECT_TRUE(leaf->removed());
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(parent->numChildren(), 0u);

    // Put back, it is alive again.
    parent->insert(child);
    // Inserting into a live group clears the mark below the inserted object too, not only on it.
    EXPECT_FALSE(leaf->removed());
}

TEST(DisplayTree, InsertingMovesAChildFromItsOldGroupAndRefusesCycles) {
    auto a = Group::create();
    auto b = Group::create();
    auto item = box(5, 5);
    a->insert(item);
    b->insert(item);
    EXPECT_EQ(a->numChildren(), 0u);
    EXPECT_EQ(item->parent(), b.get());
    // Moving passes through leaving the old group, but the item must not end up marked as removed
    // by that.
    EXPECT_FALSE(item->removed());

    a->insert(b);
    b->insert(a); // a is b's parent: refused
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a.get());
    // A group inserted into itself is the shortest cycle. The count stays 1, which is b from
    // before.
    a->insert(a);
    EXPECT_EQ(a->numChildren(), 1u);
}

// The group dies at the end of the inner block while the test still holds the box. Its parent link
// must be cleared then, or canvasBounds would walk up to a destroyed group.
TEST(DisplayTree, AChildKeptAliveOutlivesItsGroupAsRemoved) {
    RectShapeRef kept = box(5, 5);
    {
        auto g = Group::create();
        g->insert(kept);
    }
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_TRUE(kept->removed());
    EXPECT_NO_FATAL_FAILURE((void)kept->canvasBounds());
}

// The removed state is taken over from the group at insertion, so code that holds only the new
// child can still tell that its screen is gone.
TEST(DisplayTree, InsertIntoARemovedGroupGivesARemovedChild) {
    auto g = Group::create();
    g->removeSelf();
    auto late = box(5, 5);
    g->insert(late); // a late callback drawing into a screen that was left
    EXPECT_TRUE(late->removed());
}

// Children are stored bottom to top, so index 0 is drawn first and the last one lies on top. The
// order goes from c, a, b to a, b, c when c moves to the front, back to c, a, b, and ends as c, b,
// a.
TEST(DisplayTree, OrderFollowsInsertIndexFrontAndBack) {
    auto g = Group::create();
    auto a = box(1, 1), b = box(1, 1), c = box(1, 1);
    g->insert(a);
    g->insert(b);
    g->insert(0, c); // bottom
    ASSERT_EQ(g->numChildren(), 3u);
    EXPECT_EQ(g->children()[0], c);
    c->toFront();
    EXPECT_EQ(g->children()[2], c);
    c->toBack();
    EXPECT_EQ(g->children()[0], c);
    g->moveToFront(a.get());
    EXPECT_EQ(g->children().back(), a);
}

TEST(DisplayTransform, AnchorScaleAndRotationTurnAboutTheAnchor) {
    auto g = Group::create();
    g->setPosition(10, 20);
    auto r = box(100, 50);
    r->setAnchor(0.5f, 0.5f);
    r->setPosition(200, 200);
    r->setScale(2);
    g->insert(r);
    // Scaled by 2 the box is 200 by 100 around its anchor at (200, 200), so it starts at (100,
    // 150) in the group. The group's position (10, 20) moves that to (110, 170).
    expectRect(r->canvasBounds(), 110, 170, 200, 100);

    r->setScale(1);
    r->rotation = 90;
    // A quarter turn swaps the sides to 50 by 100 around the same anchor: 200 - 25 + 10 = 185 and
    // 200 - 50 + 20 = 170.
    expectRect(r->canvasBounds(), 185, 170, 50, 100);
    // Local coordinates start at the box's top left corner whatever the anchor is, so (50, 25) is
    // its centre. That is the anchor point here, which rotation leaves in place: (200, 200) plus
    // the group's (10, 20).
    const Vec2 centre = r->localToCanvas({50, 25});
    EXPECT_NEAR(centre.x, 210, 1e-3);
    EXPECT_NEAR(centre.y, 220, 1e-3);
    const Vec2 back = r->canvasToLocal(centre);
    EXPECT_NEAR(back.x, 50, 1e-3);
    EXPECT_NEAR(back.y, 25, 1e-3);
}

// The children cover x from 10 to 110 and y from 0 to 50. The size counts from the group's origin,
// giving 110 by 50, while the local bounds start at the leftmost child and are therefore only 100
// wide.
TEST(DisplayTransform, GroupSizeIsTheExtentOfItsChildrenFromTheOrigin) {
    auto g = Group::create();
    g->insert(box(50, 20, 10, 30));
    g->insert(box(10, 10, 100, 0));
    const Vec2 s = g->size();
    EXPECT_FLOAT_EQ(s.x, 110);
    EXPECT_FLOAT_EQ(s.y, 50);
    expectRect(g->localBounds(), 10, 0, 100, 50);
}

TEST(DisplayTransform, LinesHaveTheirStrokeAsBoundsAndAreNeverHit) {
    auto line = Line::create(100, 0, Color{}, 4);
    line->setPosition(20, 50);
    // Half the stroke of 4 is added on all sides, the ends included: x runs from 20 - 2 to 120 + 2
    // and y from 48 to 52.
    expectRect(line->canvasBounds(), 18, 48, 104, 4);
    // The point lies right on the line, so only the rule that lines take no touches can make this
    // false.
    EXPECT_FALSE(line->hitTest({50, 50}));
}

TEST(DisplayTransform, MasksClipTheBoundsOfEverythingInside) {
    auto list = Group::create();
    list->setPosition(0, 100);
    list->setMask(Rect{0, 0, 200, 100});
    auto row = box(200, 60, 0, 80);
    list->insert(row);
    // The mask covers y from 100 to 200 on the canvas and the row from 180 to 240, which leaves a
    // strip 20 high. Moved to y = 120 the row starts at 220, beyond the mask, and nothing is left.
    expectRect(row->clippedCanvasBounds(), 0, 180, 200, 20);
    row->y = 120;
    EXPECT_TRUE(row->clippedCanvasBounds().empty());
}

// Each test gets a fresh Stage, so objects and listeners of one test cannot be hit in another.
class HitTesting : public ::testing::Test {
protected:
    Stage stage;
    // The filter keeps only objects with a touch or tap listener, so plain boxes and groups in the
    // tree do not show up in the counts.
    std::vector<DisplayObjectRef> listenersAt(Vec2 p) {
        return stage.objectsAt(p, [](const DisplayObject& o) { return o.hasListeners(); });
    }
    // Puts the box straight into the scene layer, where later calls land above earlier ones. The
    // handler exists only to make the box a listener; these tests look up objects without sending
    // touches.
    RectShapeRef listening(float w, float h, float x, float y, const std::string& name) {
        auto r = box(w, h, x, y);
        r->name = name;
        r->setTouchHandler([](const TouchEvent&) { return true; });
        stage.sceneLayer()->insert(r);
        return r;
    }
};

TEST_F(HitTesting, TopmostComesFirst) {
    auto below = listening(100, 100, 0, 0, "below");
    auto above = listening(50, 50, 25, 25, "above");
    auto hits = listenersAt({30, 30});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], above);
    EXPECT_EQ(hits[1], below);
    below->toFront();
    EXPECT_EQ(listenersAt({30, 30})[0], below);
    // The overlay layer is above every scene.
    auto modal = box(640, 960);
    modal->setTouchHandler([](const TouchEvent&) { return true; });
    stage.overlayLayer()->insert(modal);
    EXPECT_EQ(listenersAt({30, 30})[0], modal);
}

TEST_F(HitTesting, HiddenAndTransparentObjectsAndTheirChildrenAreNotHit) {
    auto g = Group::create();
    stage.sceneLayer()->insert(g);
    auto r = box(100, 100);
    r->setTouchHandler([](const TouchEvent&) { return true; });
    g->insert(r);
    EXPECT_EQ(listenersAt({10, 10}).size(), 1u);
    r->isVisible = false;
    EXPECT_TRUE(listenersAt({10, 10}).empty());
    r->isVisible = true;
    r->alpha = 0;
    EXPECT_TRUE(listenersAt({10, 10}).empty());
    // Only full transparency takes an object out of hit testing; one that is barely visible still
    // gets touches.
    r->alpha = 0.01f;
    EXPECT_EQ(listenersAt({10, 10}).size(), 1u);
    // From here the box itself is visible and the group is switched off, which must hide the box
    // from touches as well.
    g->isVisible = false;
    EXPECT_TRUE(listenersAt({10, 10}).empty());
    g->isVisible = true;
    g->alpha = 0;
    EXPECT_TRUE(listenersAt({10, 10}).empty());
}

TEST_F(HitTesting, MasksOfAncestorsKeepTouchesOutsideThemAway) {
    auto list = Group::create();
    list->setPosition(0, 100);
    list->setMask(Rect{0, 0, 200, 100});
    stage.sceneLayer()->insert(list);
    auto row = box(200, 300);
    row->setTouchHandler([](const TouchEvent&) { return true; });
    list->insert(row);
    EXPECT_EQ(listenersAt({50, 150}).size(), 1u); // inside the mask
    EXPECT_TRUE(listenersAt({50, 250}).empty());  // on the row, but beyond the mask
    EXPECT_TRUE(listenersAt({250, 150}).empty()); // beside it
    // hitTest takes canvas coordinates and applies the ancestors' masks itself, so calling it
    // directly agrees with the search through the stage.
    EXPECT_FALSE(row->hitTest({50, 250}));
    EXPECT_TRUE(row->hitTest({50, 150}));
}

TEST_F(HitTesting, AGroupListenerIsHitOnItsChildrenOnly) {
    auto g = Group::create();
    g->setTapHandler([](Vec2) { return true; });
    g->insert(box(20, 20, 0, 0));
    g->insert(box(20, 20, 100, 0));
    stage.sceneLayer()->insert(g);
    EXPECT_EQ(listenersAt({10, 10}).size(), 1u);
    // The point is inside the rectangle spanning both children (0 to 120) but on neither of them,
    // so a group cannot be tested by its bounds alone.
    EXPECT_TRUE(listenersAt({60, 10}).empty()); // between the children
}

TEST_F(HitTesting, RotatedObjectsAreHitOnTheirTurnedArea) {
    auto r = listening(200, 20, 100, 100, "bar");
    r->rotation = 90; // now a vertical bar from (80, 100) to (100, 300)
    EXPECT_EQ(listenersAt({90, 250}).size(), 1u);
    // This point was on the bar before the turn (100 to 300 across, 100 to 120 down), so a test
    // against the unrotated rectangle would wrongly hit it.
    EXPECT_TRUE(listenersAt({250, 105}).empty());
}

// Plain groups such as screen and list are not listed themselves, only what they contain. The
// input widget is the reverse: it appears as one object, and the box inside it is left out.
TEST(VisibleObjects, ListsWhatIsShownWithItsVisibleBoundsBottomToTop) {
    Stage stage;
    auto screen = Group::create();
    stage.sceneLayer()->insert(screen);
    auto bg = screen->add<RectShape>(640.0f, 960.0f);
    auto title = screen->add<Text>("Title", TextStyle{});
    title->setPosition(10, 10);
    auto hidden = screen->add<Text>("Hidden", TextStyle{});
    hidden->isVisible = false;
    auto clear = screen->add<Text>("Clear", TextStyle{});
    clear->alpha = 0;
    auto off = screen->add<RectShape>(50.0f, 50.0f);
    off->setPosition(700, 100); // beyond the canvas
    auto half = screen->add<RectShape>(100.0f, 100.0f);
    half->setPosition(-50, 900); // half on the canvas
    auto list = Group::create();
    list->setMask(Rect{0, 0, 100, 50});
    list->setPosition(0, 300);
    auto shownRow = list->add<RectShape>(100.0f, 40.0f);
    auto clippedRow = list->add<RectShape>(100.0f, 40.0f);
    clippedRow->setPosition(0, 60);
    screen->insert(list);
    auto input = std::make_shared<FakeInput>();
    input->add<RectShape>(200.0f, 40.0f);
    input->setPosition(0, 400);
    screen->insert(input);
    // Never inserted anywhere; without a path up to the stage it does not count as visible,
    // although its own flags hide nothing.
    auto detached = RectShape::create(10, 10);

    const auto shown = stage.visibleObjects();
    std::vector<DisplayObject*> objects;
    for (const auto& v : shown) {
        objects.push_back(v.object.get());
    }
    const std::vector<DisplayObject*> expected{bg.get(), title.get(), half.get(), shownRow.get(),
                                               input.get()};
    EXPECT_EQ(objects, expected);
    // Bounds are cut to the 640 by 960 canvas: x from -50 to 50 leaves 0 to 50, and y from 900 to
    // 1000 leaves 60 units.
    expectRect(shown[2].bounds, 0, 900, 50, 60);
    expectRect(shown[4].bounds, 0, 400, 200, 40);
    EXPECT_TRUE(title->effectivelyVisible());
    EXPECT_FALSE(hidden->effectivelyVisible());
    EXPECT_FALSE(clear->effectivelyVisible());
    EXPECT_FALSE(clippedRow->effectivelyVisible());
    EXPECT_FALSE(off->effectivelyVisible());
    EXPECT_FALSE(detached->effectivelyVisible());
}

TEST(EffectiveAlpha, MultipliesDownTheTree) {
    auto g = Group::create();
    g->alpha = 0.5f;
    auto r = g->add<RectShape>(1.0f, 1.0f);
    r->alpha = 0.5f;
    EXPECT_FLOAT_EQ(r->effectiveAlpha(), 0.25f);
}

// What culling measures: a group draws nothing outside its mask, nothing of a hidden child, and a big group
// is not measured at all (it counts as everywhere, its children are measured one by one).
TEST(DisplayTree, DrawnBoundsStopAtMasksSkipHiddenChildrenAndDoNotMeasureBigGroups) {
    auto row = Group::create();
    auto near = row->add<RectShape>(20.0f, 10.0f);
    near->setPosition(5, 5);
    auto far = row->add<RectShape>(20.0f, 10.0f);
    far->setPosition(500, 500);
    far->isVisible = false;
    const Rect shown = row->drawnBounds();
    EXPECT_FLOAT_EQ(shown.x, 5);
    EXPECT_FLOAT_EQ(shown.w, 20);
    // The hidden box ends at 520 and the near one starts at 5, hence 515. Drawing skips the hidden
    // box, while layout still makes room for it.
    EXPECT_FLOAT_EQ(row->localBounds().w, 515) << "layout still measures every child";

    auto masked = Group::create();
    masked->setMask(Rect{0, 0, 30, 40});
    masked->add<RectShape>(300.0f, 300.0f);
    const Rect clipped = masked->drawnBounds();
    EXPECT_FLOAT_EQ(clipped.w, 30);
    EXPECT_FLOAT_EQ(clipped.h, 40);

    auto big = Group::create();
    for (int i = 0; i < 40; ++i) {
        big->add<RectShape>(10.0f, 10.0f)->setPosition(0, 10.0f * static_cast<float>(i));
    }
    // Forty children are over the limit for measuring, so the result is a huge rectangle that
    // culling cannot discard. The local bounds still add up: 40 boxes of 10 make 400.
    EXPECT_GT(big->drawnBounds().w, 1e6f);
    EXPECT_FLOAT_EQ(big->localBounds().h, 400);
}

} // namespace
} // namespace eng
