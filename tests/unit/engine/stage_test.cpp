/*
 * Feeds a Stage made-up touch, wheel, text and key events and compares what its objects heard with
 * the expected log. The Dispatch fixture owns the stage and one shared vector; its helpers insert
 * rectangles whose handlers append to that vector, so one comparison checks receiver, phase and
 * order together. Later insertions lie on top, so the order of the add calls decides who is asked
 * first. The keyboard and key tests build their own Stage and use recording inputs in place of a
 * real text field.
 */
#include "engine/display/shape.h"
#include "engine/input/stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

// Records what each object heard, in order, as "name:phase".
class Dispatch : public ::testing::Test {
protected:
    Stage stage;
    std::vector<std::string> heard;

    // The handler holds the name by value and reaches the log through the fixture, so it stays
    // valid after this returns. It gives the same answer for every phase: true keeps the touch,
    // false lets it pass on to what lies below.
    RectShapeRef add(const std::string& name, Rect area, bool claims) {
        auto r = RectShape::create(area.w, area.h);
        r->setPosition(area.x, area.y);
        r->name = name;
        r->setTouchHandler([this, name, claims](const TouchEvent& e) {
            heard.push_back(name + ":" + phase(e.phase));
            return claims;
        });
        stage.sceneLayer()->insert(r);
        return r;
    }
    // Sets a tap handler and no touch handler, so such a rectangle never claims a touch and never
    // logs a phase. The return value says whether the tap is used up here or offered to the next
    // object down.
    RectShapeRef addTap(const std::string& name, Rect area, bool takes) {
        auto r = RectShape::create(area.w, area.h);
        r->setPosition(area.x, area.y);
        r->setTapHandler([this, name, takes](Vec2) {
            heard.push_back(name + ":tap");
            return takes;
        });
        stage.sceneLayer()->insert(r);
        return r;
    }
    // Each event of one touch repeats the same start, the point where it began, while at is the
    // current position. The id tells fingers apart; tests with a single finger leave it at 0.
    void touch(TouchPhase p, Vec2 at, Vec2 start, int id = 0) { stage.dispatchTouch({p, at, start, id}); }
    // Began and Ended at one point with no Moved between them, so the distance from the start is
    // zero.
    void tap(Vec2 at) {
        touch(TouchPhase::Began, at, at);
        touch(TouchPhase::Ended, at, at);
    }
    static std::string phase(TouchPhase p) {
        switch (p) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
        }
        // Reached only by a value outside the four enumerators. Without a default label in the
        // switch, a compiler can still warn when a new phase is added and not named here.
        return "?";
    }
    using Log = std::vector<std::string>;
};

TEST_F(Dispatch, TheTopmostClaimantGetsTheWholeTouchEvenOutsideItself) {
    add("below", {0, 0, 300, 300}, true);
    add("above", {0, 0, 100, 100}, true);
    // Both rectangles contain 50,50. The later one is asked first and its true ends the search, so
    // "below" must not appear in the log, even when the finger moves over it.
    touch(TouchPhase::Began, {50, 50}, {50, 50});
    touch(TouchPhase::Moved, {250, 250}, {50, 50}); // over "below" now
    touch(TouchPhase::Ended, {600, 900}, {50, 50}); // off both
    EXPECT_EQ(heard, (Log{"above:began", "above:moved", "above:ended"}));
}

TEST_F(Dispatch, AHandlerReturningFalseLetsTheTouchFallThrough) {
    add("below", {0, 0, 300, 300}, true);
    add("above", {0, 0, 100, 100}, false);
    // The same Began is offered twice: "above" declines it and "below" claims it. From then on the
    // touch has an owner, so Ended goes to "below" without asking "above" again.
    touch(TouchPhase::Began, {50, 50}, {50, 50});
    touch(TouchPhase::Ended, {50, 50}, {50, 50});
    EXPECT_EQ(heard, (Log{"above:began", "below:began", "below:ended"}));
}

TEST_F(Dispatch, AnUnclaimedTouchIsOfferedToWhateverLiesUnderTheFinger) {
    add("left", {0, 0, 100, 100}, false);
    add("right", {200, 0, 100, 100}, false);
    touch(TouchPhase::Began, {50, 50}, {50, 50});
    // Nobody claimed Began, so the receiver is looked up anew for each event: x 250 lies in the
    // 200 to 300 of "right" and outside the 0 to 100 of "left". As "right" declines too, Ended is
    // looked up once more.
    touch(TouchPhase::Moved, {250, 50}, {50, 50});
    touch(TouchPhase::Ended, {250, 50}, {50, 50});
    EXPECT_EQ(heard, (Log{"left:began", "right:moved", "right:ended"}));
}

TEST_F(Dispatch, TapsNeedTheTouchToStayNearItsStartAndEndOnTheObject) {
    addTap("button", {0, 0, 100, 100}, true);
    tap({50, 50});
    EXPECT_EQ(heard, (Log{"button:tap"}));

    heard.clear();
    touch(TouchPhase::Began, {50, 50}, {50, 50});
    // 8 across and 5 down is about 9.4 from the start, which must still count as a tap.
    touch(TouchPhase::Moved, {58, 55}, {50, 50}); // within the slop
    touch(TouchPhase::Ended, {58, 55}, {50, 50});
    EXPECT_EQ(heard, (Log{"button:tap"}));

    heard.clear();
    touch(TouchPhase::Began, {50, 50}, {50, 50});
    // 40 from the start is too far. The touch has to remember that it strayed, because its last
    // point is only 2 away and a check of the final distance alone would accept it.
    touch(TouchPhase::Moved, {90, 50}, {50, 50}); // strayed
    touch(TouchPhase::Ended, {52, 50}, {50, 50}); // back near the start: still not a tap
    EXPECT_TRUE(heard.empty());

    // The finger travels 8, a distance accepted above, but the button ends at x 100 and the touch
    // at x 103, so the position at the end rules the tap out.
    touch(TouchPhase::Began, {95, 50}, {95, 50});
    touch(TouchPhase::Ended, {103, 50}, {95, 50}); // near, but ended off the object
    EXPECT_TRUE(heard.empty());
}

TEST_F(Dispatch, TapsAreOfferedTopmostFirstUntilOneTakesIt) {
    addTap("bottom", {0, 0, 200, 200}, true);
    addTap("middle", {0, 0, 150, 150}, true);
    addTap("top", {0, 0, 100, 100}, false);
    // All three contain the point. "top" is asked and declines, "middle" takes the tap, and
    // "bottom" is never asked although it would have taken it.
    tap({50, 50});
    EXPECT_EQ(heard, (Log{"top:tap", "middle:tap"}));
}

TEST_F(Dispatch, AClaimedTouchTapsNothingBeneathTheClaimant) {
    addTap("beneath", {0, 0, 200, 200}, true);
    add("button", {0, 0, 100, 100}, true);
    // "button" has only a touch handler and claims Began. That alone keeps the tap from "beneath",
    // although the touch ends where it started and inside both.
    tap({50, 50});
    EXPECT_EQ(heard, (Log{"button:began", "button:ended"}));
}

TEST_F(Dispatch, SetFocusHandsTheRestOfATouchOverWithCancelledToTheOldReceiver) {
    auto scroller = add("scroller", {0, 0, 640, 960}, true);
    add("row", {0, 0, 640, 100}, true);
    touch(TouchPhase::Began, {50, 50}, {50, 50});
    // "row" was inserted last and has claimed finger 0. The new receiver gets no Began of its own:
    // the first event it hears is the next Moved, so a handler that takes over a touch must cope
    // with that.
    stage.setFocus(0, scroller);
    EXPECT_EQ(stage.focus(0), scroller);
    touch(TouchPhase::Moved, {50, 200}, {50, 50});
    touch(TouchPhase::Ended, {50, 300}, {50, 50});
    EXPECT_EQ(heard, (Log{"row:began", "row:cancelled", "scroller:moved", "scroller:ended"}));
    EXPECT_EQ(stage.focus(0), nullptr); // the touch is over
}

TEST_F(Dispatch, WhileBlockedTouchesAreDroppedAndATouchInProgressIsCancelled) {
    add("button", {0, 0, 100, 100}, true);
    addTap("tappable", {200, 0, 100, 100}, true);
    touch(TouchPhase::Began, {50, 50}, {50, 50});
    // The claimant hears a single cancelled in place of the Moved and Ended that follow.
    stage.setBlocked(true);
    touch(TouchPhase::Moved, {60, 50}, {50, 50});
    touch(TouchPhase::Began, {250, 50}, {250, 50}, 3); // another finger taps during the effect
    touch(TouchPhase::Ended, {250, 50}, {250, 50}, 3);
    stage.setBlocked(false);
    touch(TouchPhase::Ended, {60, 50}, {50, 50}); // the rest of the cancelled touch stays dropped
    EXPECT_EQ(heard, (Log{"button:began", "button:cancelled"}));

    heard.clear();
    touch(TouchPhase::Began, {250, 50}, {250, 50}, 1); // blocked when it began...
    // "tappable" has no touch handler, so nobody owns this touch and no cancelled is logged. A
    // block that both starts and ends between Began and Ended must still spoil the tap.
    stage.setBlocked(true);
    stage.setBlocked(false);
    touch(TouchPhase::Ended, {250, 50}, {250, 50}, 1); // ...so it taps nothing after the effect
    EXPECT_TRUE(heard.empty());
    // A touch that begins after the block taps as usual, so blocking leaves no lasting state
    // behind.
    tap({250, 50});
    EXPECT_EQ(heard, (Log{"tappable:tap"}));
}

TEST_F(Dispatch, ARemovedObjectNeverHearsTheRestOfItsTouch) {
    auto button = add("button", {0, 0, 100, 100}, true);
    touch(TouchPhase::Began, {50, 50}, {50, 50});
    // The local reference keeps the object alive, so the silence comes from its removal from the
    // stage and not from its destruction. Unlike setFocus and setBlocked, removal sends no
    // cancelled.
    button->removeSelf();
    touch(TouchPhase::Moved, {60, 50}, {50, 50});
    touch(TouchPhase::Ended, {60, 50}, {50, 50});
    EXPECT_EQ(heard, (Log{"button:began"}));
}

TEST_F(Dispatch, AHandlerThatRemovesWhatLiesBelowStopsItBeingOffered) {
    auto below = add("below", {0, 0, 300, 300}, true);
    auto above = RectShape::create(100, 100);
    // Runs in the middle of a dispatch. "below" also contains 50,50 and would be next in turn
    // after the false, so the stage must notice that it has gone before offering it the touch.
    above->setTouchHandler([&](const TouchEvent&) {
        heard.push_back("above:began");
        below->removeSelf();
        return false;
    });
    stage.sceneLayer()->insert(above);
    touch(TouchPhase::Began, {50, 50}, {50, 50});
    EXPECT_EQ(heard, (Log{"above:began"}));
}

TEST_F(Dispatch, FingersAreIndependent) {
    add("left", {0, 0, 100, 100}, true);
    add("right", {200, 0, 100, 100}, true);
    touch(TouchPhase::Began, {50, 50}, {50, 50}, 1);
    // Finger 2 starts second and ends first. Each Ended must go to the claimant recorded for its
    // own id, not to the one that claimed last.
    touch(TouchPhase::Began, {250, 50}, {250, 50}, 2);
    touch(TouchPhase::Ended, {250, 50}, {250, 50}, 2);
    touch(TouchPhase::Ended, {50, 50}, {50, 50}, 1);
    EXPECT_EQ(heard, (Log{"left:began", "right:began", "right:ended", "left:ended"}));
}

// The letterbox bands show what lies past the canvas edge, but a touch that begins there reaches nobody; one
// that begins on the canvas is followed into them.
TEST_F(Dispatch, OnlyTouchesThatBeginOnTheCanvasAreDelivered) {
    // Spans y -300 to 1260 around a canvas 640 wide and 960 tall, so touches above and below the
    // canvas do lie over an object and only the canvas rule keeps them from it.
    add("panel", {0, -300, 640, 1560}, true); // reaches into both bands
    addTap("flag", {100, -200, 100, 100}, true);
    // The first point lies over both "flag" and "panel", the second over the lower reach of
    // "panel", the third left of the canvas. x 640 counts as outside: the canvas covers 0 up to,
    // but not including, its width.
    for (const Vec2 outside : {Vec2{150, -150}, Vec2{320, 1000}, Vec2{-10, 400}, Vec2{640, 400}}) {
        tap(outside);
        touch(TouchPhase::Began, outside, outside);
        touch(TouchPhase::Moved, {320, 480}, outside); // even once it comes onto the canvas
        touch(TouchPhase::Ended, {320, 480}, outside);
    }
    EXPECT_TRUE(heard.empty());

    touch(TouchPhase::Began, {320, 10}, {320, 10});
    touch(TouchPhase::Moved, {320, -100}, {320, 10});
    touch(TouchPhase::Ended, {320, -100}, {320, 10});
    EXPECT_EQ(heard, (Log{"panel:began", "panel:moved", "panel:ended"}));
}

TEST_F(Dispatch, TheWheelGoesToTheTopmostWheelHandlerUnderThePointer) {
    std::vector<float> scrolled;
    auto view = RectShape::create(300, 300);
    view->setWheelHandler([&](Vec2, float dy) {
        scrolled.push_back(dy);
        return true;
    });
    stage.sceneLayer()->insert(view);
    // Covers the top left 100 by 100 of the view and is asked first at 50,50. Its false passes the
    // wheel on, so the view records 60 and the dispatch returns true.
    auto cover = RectShape::create(100, 100);
    cover->setWheelHandler([](Vec2, float) { return false; }); // not its business: passes it on
    stage.sceneLayer()->insert(cover);
    EXPECT_TRUE(stage.dispatchWheel({50, 50}, 60));
    // 400,400 is past the 300 by 300 view, so no handler is asked and the result is false.
    EXPECT_FALSE(stage.dispatchWheel({400, 400}, 60));
    stage.setBlocked(true);
    // While blocked the view is not called, so -60 must be missing from the recorded values.
    EXPECT_FALSE(stage.dispatchWheel({50, 50}, -60));
    EXPECT_EQ(scrolled, std::vector<float>{60});
}

// Keeps all kinds of calls in one list, so their order relative to each other is checked too. Only
// Return is logged by name; any other key becomes "key".
class RecordingInput : public TextInputTarget {
public:
    std::vector<std::string> got;
    void onTextInput(const std::string& t) override { got.push_back("text:" + t); }
    void onTextEditing(const std::string& t) override { got.push_back("edit:" + t); }
    void onKey(Key k) override { got.push_back(k == Key::Return ? "return" : "key"); }
    void onFocusLost() override { got.push_back("lost"); }
};

// A text target that is also a display object, so taking it off the stage can end its keyboard
// focus. A plain RecordingInput has no place on the stage.
class InputObject : public RectShape, public RecordingInput {
public:
    InputObject() : RectShape(10, 10, 0) {}
};

TEST(KeyboardFocus, OneInputAtATimeAndTheOldOneHearsItLostIt) {
    Stage stage;
    auto first = std::make_shared<RecordingInput>();
    auto second = std::make_shared<RecordingInput>();
    // Nothing has the focus yet, so this text is dropped and must not turn up in either list.
    stage.dispatchText("nobody");
    stage.setKeyboardFocus(first);
    stage.dispatchText("é");
    stage.dispatchEditing("ロ");
    stage.setKeyboardFocus(second);
    stage.dispatchKey(Key::Return);
    stage.clearKeyboardFocus();
    EXPECT_FALSE(stage.keyboardActive());
    EXPECT_EQ(first->got, (std::vector<std::string>{"text:é", "edit:ロ", "lost"}));
    EXPECT_EQ(second->got, (std::vector<std::string>{"return", "lost"}));
}

TEST(KeyboardFocus, ARemovedFieldTakesNoMoreText) {
    Stage stage;
    auto field = std::make_shared<InputObject>();
    // The two casts pick the display side and the text side of one object; both pointers share
    // ownership with the local one.
    stage.sceneLayer()->insert(std::static_pointer_cast<RectShape>(field));
    stage.setKeyboardFocus(std::static_pointer_cast<TextInputTarget>(field));
    EXPECT_TRUE(stage.keyboardActive());
    field->removeSelf();
    EXPECT_FALSE(stage.keyboardActive());
    stage.dispatchText("late");
    // An empty list also rules out "lost": a field removed from the stage is not told that its
    // focus went.
    EXPECT_TRUE(field->got.empty());
}

// An input that keeps Return and Backspace and leaves Tab and Escape to the screen, as a text field does.
class EditingInput : public RecordingInput {
public:
    // A key refused here goes to the key handlers on the stage first and comes back to the input
    // only if none of them takes it.
    bool takesKey(const KeyPress& press) const override {
        return press.key != Key::Tab && press.key != Key::Escape;
    }
};

TEST(Keys, TheFocusedInputKeepsItsKeysAndTheRestGoTopmostFirstThenBackToIt) {
    Stage stage;
    std::vector<std::string> heard;
    // The handler logs before it decides, so a name in the log means the object was asked, not
    // that it took the key. It takes only the one key given.
    const auto listen = [&heard](const DisplayObjectRef& o, std::string name, Key only) {
        o->setKeyHandler([&heard, name = std::move(name), only](const KeyPress& press) {
            heard.push_back(name + (press.shift ? "+shift" : ""));
            return press.key == only;
        });
    };
    auto screen = Group::create();
    auto menu = Group::create();
    auto hidden = Group::create();
    // Inserted after the menu and listening for Tab, this group would be asked first if it were
    // visible. Its absence from the log shows that invisible objects are skipped.
    hidden->isVisible = false;
    screen->insert(menu);
    screen->insert(hidden);
    stage.sceneLayer()->insert(screen);
    auto modal = RectShape::create(10, 10, 0);
    stage.overlayLayer()->insert(modal);
    listen(screen, "screen", Key::Escape);
    listen(menu, "menu", Key::Tab);
    listen(hidden, "hidden", Key::Tab);
    auto input = std::make_shared<EditingInput>();
    stage.setKeyboardFocus(input);

    // Return is the input's; Tab passes the modal layer (no handler), then the menu before its screen.
    EXPECT_TRUE(stage.dispatchKey(Key::Return));
    // The shift flag has to reach the handler, hence "menu+shift". The menu takes Tab, so the
    // screen behind it is not asked.
    EXPECT_TRUE(stage.dispatchKey(KeyPress{Key::Tab, true}));
    EXPECT_EQ(input->got, std::vector<std::string>{"return"});
    EXPECT_EQ(heard, (std::vector<std::string>{"menu+shift"}));
    // Escape: the menu declines, the screen (the menu's parent, offered after it) takes it.
    heard.clear();
    EXPECT_TRUE(stage.dispatchKey(Key::Escape));
    EXPECT_EQ(heard, (std::vector<std::string>{"menu", "screen"}));
    // An overlay that stops every key: nothing below hears it; unheard, a key comes back to the input.
    heard.clear();
    modal->setKeyHandler([](const KeyPress&) { return true; });
    EXPECT_TRUE(stage.dispatchKey(Key::Escape));
    EXPECT_TRUE(heard.empty());
    modal->removeSelf();
    // An empty handler stops the screen from listening. The menu is still asked and declines
    // Escape, so the key ends at the input, which logs it as "key".
    screen->setKeyHandler({});
    EXPECT_TRUE(stage.dispatchKey(Key::Escape));
    EXPECT_EQ(input->got, (std::vector<std::string>{"return", "key"}));
    // While a screen change runs the screen hears nothing; without a focused input nobody takes the key.
    heard.clear();
    stage.clearKeyboardFocus();
    stage.setBlocked(true);
    // The menu would take Tab, so only the block makes this false; the same key succeeds below
    // once the block is lifted.
    EXPECT_FALSE(stage.dispatchKey(Key::Tab));
    stage.setBlocked(false);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(stage.dispatchKey(Key::Tab));
    EXPECT_EQ(heard, (std::vector<std::string>{"menu"}));
}

} // namespace
} // namespace eng
