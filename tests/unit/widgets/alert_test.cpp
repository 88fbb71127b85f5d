/*
 * Shows alerts with eng::showAlert and answers them either by simulated touches on a caption or
 * through the automation call pressAlertButton, then checks which button index reached the
 * completion. Tests that go through show() collect those indices in answers; tests that need a
 * different completion call eng::showAlert themselves. The free functions name no engine, so one
 * test builds a second engine to check that the two keep their alerts apart. Several tests repeat
 * the same input after the alert has closed, to prove that the alert was what had blocked it.
 */
#include "engine/widgets/alert.h"
#include "engine/widgets/text_input.h"
#include "tests/support/temp_folder.h"
#include "tests/unit/widgets/widget_fixture.h"

#include <optional>

namespace widgets_test {
namespace {

class AlertTest : public WidgetFixture {
protected:
    // The completion holds `this`, so it may only run while the fixture lives.
    void show(const std::string& title, const std::string& message, std::vector<std::string> buttons) {
        eng::showAlert(title, message, buttons, [this](size_t i) { answers.push_back(i); });
    }
    // The ASSERT returns from this helper only, not from the calling test, so callers still check
    // the outcome of the tap themselves.
    void tapText(const std::string& text) {
        auto found = visible("text", text);
        ASSERT_EQ(found.size(), 1u) << text;
        tap(centreOf(found[0].bounds));
    }
    // Zero-based button indices in the order the alerts were completed; its size shows whether a
    // completion ran twice or not at all.
    std::vector<size_t> answers;
};

TEST_F(AlertTest, ShowsTitleMessageAndButtonsAboveEverything) {
    auto screen = std::make_shared<Counter>();
    auto backdrop = addCatcher(scene(), {0, 0, 640, 960}, screen);
    show("Alert", "An internet connection is required to use this application.", {"Exit"});
    EXPECT_TRUE(eng::alertVisible());
    EXPECT_TRUE(engine().alertShown());
    EXPECT_EQ(visible("text", "Alert").size(), 1u);
    EXPECT_EQ(visible("text", "An internet connection is required").size(), 1u);
    auto exit = visible("text", "Exit");
    ASSERT_EQ(exit.size(), 1u);
    // Above everything: drawn after the screen.
    const auto all = stage().visibleObjects();
    // Optional, so that an object missing from the list is told apart from one at index 0; the
    // ASSERT after the loop must come before the values are read.
    std::optional<size_t> screenAt;
    std::optional<size_t> exitAt;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].object == backdrop) {
            screenAt = i;
        }
        if (all[i].object->label() == "Exit") {
            exitAt = i;
        }
    }
    ASSERT_TRUE(screenAt && exitAt);
    EXPECT_GT(*exitAt, *screenAt);
    // The panel lies inside the canvas, centred.
    EXPECT_NEAR(centreOf(exit[0].bounds).x, 320, 1);
}

// The alerts shown are the engine's stage's: an engine built while another still shows an alert starts with
// none, and closing its own alert does not hand its automation hook to the other's.
TEST_F(AlertTest, AnotherEngineDoesNotSeeThisEnginesAlert) {
    show("Leftover", "Shown by the first engine.", {"OK"});
    ASSERT_TRUE(eng::alertVisible());
    // Declared before the second engine, so the folder is removed only after that engine has gone.
    test::TempFolder folder;
    eng::EngineConfig config;
    config.headless = true;
    config.tempDir = folder.path();
    {
        // The inner scope destroys the second engine before the last two checks, which must hold
        // after it has gone too.
        eng::Engine second{config};
        EXPECT_FALSE(eng::alertVisible());
        // The first engine's alert does have an OK button, so a refusal here shows that the search
        // stays within one engine.
        EXPECT_FALSE(second.pressAlertButton("OK"));
        bool closed = false;
        eng::showAlert("Second", "Shown by the second engine.", {"Close"},
                       [&closed](size_t) { closed = true; });
        EXPECT_TRUE(eng::alertVisible());
        EXPECT_TRUE(second.pressAlertButton("Close"));
        EXPECT_TRUE(closed);
        EXPECT_FALSE(eng::alertVisible());
        EXPECT_FALSE(second.alertShown());
    }
    // Neither the press in the second engine nor its destruction may complete the first alert.
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(engine().alertShown());
}

TEST_F(AlertTest, PressingAButtonCompletesWithItsIndexAndRemovesTheAlert) {
    show("Delete?", "The estate leaves your favourites.", {"Cancel", "OK"});
    tapText("OK");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], 1u);
    EXPECT_FALSE(eng::alertVisible());
    EXPECT_FALSE(engine().alertShown());
    EXPECT_TRUE(visible("text", "Delete?").empty());
    // A tap in the middle of the canvas once the alert is gone must not produce a second answer.
    tap({320, 480});
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AlertTest, AutomationPressesAButtonByItsCaption) {
    show("Alert", "Message", {"Retry", "Exit"});
    // Captions match whole and with their case: neither "exit" nor the prefix "Ex" presses "Exit",
    // and a refused press leaves the alert open.
    EXPECT_FALSE(engine().pressAlertButton("exit"));
    EXPECT_FALSE(engine().pressAlertButton("Ex"));
    EXPECT_TRUE(eng::alertVisible());
    EXPECT_TRUE(engine().pressAlertButton("Exit"));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], 1u);
    EXPECT_FALSE(engine().pressAlertButton("Exit"));
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AlertTest, NothingBeneathReactsWhileItShows) {
    auto below = std::make_shared<Counter>();
    addCatcher(scene(), {0, 0, 640, 960}, below);
    show("Alert", "Message", {"OK"});
    // Two opposite corners and the middle of the canvas: the alert must hold back touches outside
    // its panel as well as on it. None of the three may count as a press of OK either.
    for (eng::Vec2 p : {eng::Vec2{10, 10}, eng::Vec2{320, 480}, eng::Vec2{630, 950}}) {
        tap(p);
    }
    EXPECT_EQ(below->began, 0);
    EXPECT_TRUE(answers.empty());
    tapText("OK");
    // The same corner reaches the catcher once the alert is answered, so the zero above is the
    // alert's doing.
    tap({10, 10});
    EXPECT_EQ(below->began, 1);
}

TEST_F(AlertTest, TheWheelDoesNotScrollWhatLiesBeneath) {
    int wheels = 0;
    auto target = eng::RectShape::create(640, 960);
    target->setWheelHandler([&wheels](eng::Vec2, float) {
        ++wheels;
        return true;
    });
    scene().insert(target);
    show("Alert", "Message", {"OK"});
    stage().dispatchWheel({320, 800}, -120);
    EXPECT_EQ(wheels, 0);
    ASSERT_TRUE(engine().pressAlertButton("OK"));
    // Same point and same delta as before: only the alert's absence lets the handler count it.
    stage().dispatchWheel({320, 800}, -120);
    EXPECT_EQ(wheels, 1);
}

TEST_F(AlertTest, ASlideOffTheButtonDoesNotPressIt) {
    show("Alert", "Message", {"OK"});
    auto ok = visible("text", "OK");
    ASSERT_EQ(ok.size(), 1u);
    press(centreOf(ok[0].bounds));
    // The touch begins on OK but ends near the top of the canvas, so it neither answers nor closes
    // the alert.
    moveTo({320, 20});
    release({320, 20});
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(eng::alertVisible());
}

TEST_F(AlertTest, AnAlertOverAnotherIsAnsweredFirst) {
    std::vector<std::string> order;
    // Both completions write to one list, so it records which alert was answered first and not
    // just that both were.
    eng::showAlert("First", "", {"One"}, [&order](size_t) { order.push_back("first"); });
    eng::showAlert("Second", "", {"Two"}, [&order](size_t) { order.push_back("second"); });
    EXPECT_FALSE(engine().pressAlertButton("One")); // covered by the second
    EXPECT_TRUE(engine().pressAlertButton("Two"));
    EXPECT_TRUE(eng::alertVisible());
    EXPECT_TRUE(engine().pressAlertButton("One"));
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
    EXPECT_FALSE(eng::alertVisible());
}

TEST_F(AlertTest, TheCompletionMayShowTheNextAlert) {
    // The second alert is shown from inside the first one's completion, so closing the first must
    // not take the new one with it. This completion ignores its own index, which is why answers
    // ends up with only the 0 from "Done".
    eng::showAlert("First", "", {"Next"}, [this](size_t) { show("Second", "", {"Done"}); });
    ASSERT_TRUE(engine().pressAlertButton("Next"));
    EXPECT_TRUE(eng::alertVisible());
    EXPECT_TRUE(engine().pressAlertButton("Done"));
    EXPECT_EQ(answers, (std::vector<size_t>{0}));
}

TEST_F(AlertTest, WithoutButtonsItOffersOk) {
    // An empty button list gives a single OK button, which answers with index 0.
    show("Note", "", {});
    EXPECT_EQ(visible("text", "OK").size(), 1u);
    EXPECT_TRUE(engine().pressAlertButton("OK"));
    EXPECT_EQ(answers, (std::vector<size_t>{0}));
}

TEST_F(AlertTest, ThreeButtonsStackAndEachAnswersWithItsIndex) {
    show("Sort", "Choose an order", {"Name", "Price", "Rating"});
    const auto name = visible("text", "Name");
    const auto price = visible("text", "Price");
    const auto rating = visible("text", "Rating");
    ASSERT_EQ(rating.size(), 1u);
    // y grows downwards, so a smaller y is higher on the screen: the order given is the order from
    // top to bottom.
    EXPECT_LT(name[0].bounds.y, price[0].bounds.y);
    EXPECT_LT(price[0].bounds.y, rating[0].bounds.y);
    tapText("Price");
    EXPECT_EQ(answers, (std::vector<size_t>{1}));
}

TEST_F(AlertTest, ItTakesTheKeyboardAway) {
    auto field = eng::TextInput::create({});
    scene().insert(field);
    field->focus();
    ASSERT_TRUE(stage().keyboardActive());
    show("Alert", "Message", {"OK"});
    // Showing the alert is enough; no tap or frame is needed in between.
    EXPECT_FALSE(stage().keyboardActive());
}

} // namespace
} // namespace widgets_test
