/*
 * Checks that a labelled button acts when the finger lifts on it, ignores a release elsewhere,
 * blocks touches while disabled, and squeezes a long label. The callbacks count into variables of
 * the test, so results are read right after each simulated touch.
 */
#include "engine/widgets/text_button.h"
#include "tests/unit/widgets/widget_fixture.h"

namespace widgets_test {
namespace {

using eng::TextButton;

class TextButtonTest : public WidgetFixture {
protected:
    // 300 x 70 centred on (320, 500).
    std::shared_ptr<TextButton> addButton(const std::string& label, int* releases, int* presses = nullptr) {
        TextButton::Options o;
        o.label = label;
        o.onRelease = [releases] { ++*releases; };
        // Without a counter the press callback stays unset, so those tests also cover a button
        // that has none.
        if (presses) {
            o.onPress = [presses] { ++*presses; };
        }
        auto b = TextButton::create(std::move(o));
        b->setAnchor(0.5f, 0.5f);
        b->setPosition(320, 500);
        scene().insert(b);
        return b;
    }
};

TEST_F(TextButtonTest, ActsOnReleaseOnItAndShowsItsLabelCentred) {
    int releases = 0;
    int presses = 0;
    auto button = addButton("Submit", &releases, &presses);
    auto labels = visible("text", "Submit");
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_NEAR(centreOf(labels[0].bounds).x, 320, 0.5);
    EXPECT_NEAR(centreOf(labels[0].bounds).y, 500, 0.5);

    press({200, 480});
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(button->pressedShown());
    // The button spans 170 to 470 by 465 to 535. The finger has moved 240 units but is still on
    // it, and that is what counts.
    release({440, 520});
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(button->pressedShown());

    press({320, 500});
    release({320, 560}); // below the button
    EXPECT_EQ(releases, 1);
}

TEST_F(TextButtonTest, ADisabledButtonClaimsTouchesAndDoesNothing) {
    auto below = std::make_shared<Counter>();
    addCatcher(scene(), {0, 0, 640, 960}, below);
    int releases = 0;
    auto button = addButton("Login", &releases);
    button->setEnabled(false);
    tap({320, 500});
    EXPECT_EQ(releases, 0);
    // The catcher lies beneath, so a disabled button that let touches through would show up here.
    EXPECT_EQ(below->began, 0);
    EXPECT_FALSE(button->pressedShown());
    button->setEnabled(true);
    tap({320, 500});
    EXPECT_EQ(releases, 1);
}

TEST_F(TextButtonTest, ALongLabelIsNarrowedToTheButton) {
    int releases = 0;
    auto button = addButton("x", &releases);
    button->setLabel("A caption much longer than any button of three hundred units could hold");
    auto labels = visible("text", "A caption much longer");
    ASSERT_EQ(labels.size(), 1u);
    // The drawn width is bounded on both sides: the label must fit the button but still use most
    // of it. The stored text stays whole.
    EXPECT_LE(labels[0].bounds.w, 300);
    EXPECT_GT(labels[0].bounds.w, 200);
    EXPECT_NEAR(centreOf(labels[0].bounds).x, 320, 0.5);
    EXPECT_EQ(button->labelText(), "A caption much longer than any button of three hundred units could hold");
}

} // namespace
} // namespace widgets_test
