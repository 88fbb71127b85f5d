/*
 * Drives the form controls through simulated touches, keys and time on a small registered screen:
 * text fields with their input overlay, a check box, the error tooltip, the form check and the
 * message line. A touch on a field opens the overlay; closing it with a commit writes the text
 * into the field and, a step later, calls the form's callback, which counts the edit and re-runs
 * the check. The re-check stays silent until the check has been run once. The open overlay and the
 * tooltip belong to the current AppContext, so tests reach them through inputOverlay and
 * errorTooltip instead of the form.
 */
#include "app/forms/forms.h"
#include "tests/unit/forms/forms_harness.h"

#include <gtest/gtest.h>

namespace app::forms_test {
namespace {

constexpr float fieldX{310};
constexpr float firstFieldY{400};
// Row i stands at 400 + 46 * i, so the confirmation field, row 3, is at 538.
constexpr float rowStep{46};

// A screen with the booking form's fields (name, surname, e-mail, confirmation) and a check box, its form
// check in that order, and the live re-check as its formInputCallback.
struct TestForm {
    std::vector<FormTextFieldRef> fields;
    std::vector<eng::TextRef> captions;
    CheckBoxRef box;
    FormCheck check;
    // Counts callback calls, which shows whether a way of closing the overlay reported an edit.
    int edits{0};
};

class FormControls : public FormsHarness {
protected:
    void SetUp() override {
        FormsHarness::SetUp();
        // The builder runs when the screen is entered, not here, so a test can still set masked_
        // before it calls show().
        engine().scenes().registerScene("page_formtest", [this] { return buildForm(); });
    }

    eng::GroupRef buildForm() {
        context().currPageType = "formtest";
        eng::GroupRef screen = eng::Group::create();
        form_ = std::make_shared<TestForm>();
        // The callback is handed to fields that the form itself holds; a strong pointer in it
        // would keep the form alive through its own fields.
        std::weak_ptr<TestForm> weak = form_;
        const FormEditCallback formInputCallback = [weak] {
            if (const auto form = weak.lock()) {
                ++form->edits;
                form->check.recheck();
            }
        };
        const std::vector<std::string> titles{"Name", "Surname", "E-mail", "Confirm e-mail"};
        for (size_t i = 0; i < titles.size(); ++i) {
            const float y = firstFieldY + rowStep * static_cast<float>(i);
            eng::TextStyle style;
            style.color = captionNormalColour;
            auto caption = eng::Text::create(titles[i] + ":", style);
            caption->setPosition(20, y);
            screen->insert(caption);
            form_->captions.push_back(caption);
            // With masked_ set, the surname field alone is masked.
            form_->fields.push_back(addFormTextField(fieldX, y, 300, 36, "", *screen, titles[i],
                                                     formInputCallback, false, masked_ && i == 1));
        }
        form_->box = addCheckBox(200, 700, *screen);
        // The order of these calls is the order of checking, and the first failure ends a run.
        form_->check.required({form_->fields[0], form_->captions[0]});
        form_->check.required({form_->fields[1], form_->captions[1]});
        form_->check.emailGroup({form_->fields[2], form_->captions[2]},
                                {form_->fields[3], form_->captions[3]});
        return screen;
    }

    // Creates the form, so it has to come before any use of form().
    void show() { enterFrom("elsewhere", "formtest"); }
    TestForm& form() { return *form_; }
    static bool isRed(const eng::Text& caption) {
        return caption.style().color.r == 255 && caption.style().color.g == 0 && caption.style().color.b == 0;
    }
    static bool isNormal(const eng::Text& caption) {
        return caption.style().color.r == 51 && caption.style().color.g == 51 &&
               caption.style().color.b == 102;
    }
    // The tooltip's banner middle and message.
    static float tooltipMiddle() {
        // Relies on the tooltip's child order: the banner is child 0 and the message child 1. A
        // tooltip must be showing, or the pointer is null.
        const auto tooltip = errorTooltip::shown();
        const auto banner = std::dynamic_pointer_cast<eng::Image>(tooltip->children().at(0));
        return banner->y + banner->size().y / 2;
    }
    static std::string tooltipMessage() {
        const auto tooltip = errorTooltip::shown();
        return std::dynamic_pointer_cast<eng::Text>(tooltip->children().at(1))->text();
    }
    // The overlay's close icon, when an overlay is open.
    eng::ImageButtonRef closeIcon() const {
        for (const auto& icon : onScreen<eng::ImageButton>()) {
            for (const auto& child : icon->children()) {
                const auto image = std::dynamic_pointer_cast<eng::Image>(child);
                if (image && image->fileName() == "img_btn_chiudi.png") {
                    return icon;
                }
            }
        }
        return nullptr;
    }
    // Where the middle of the tooltip is expected for a failing field: one line height below the
    // top of its text.
    float textTopPlusSingleHeight(size_t field) const {
        return form_->fields[field]->textTop() + static_cast<float>(ctx().css.num("FKB_singleHeigth"));
    }

    // Read while the screen is built; setting it after show() has no effect on that form.
    bool masked_{false};

private:
    std::shared_ptr<TestForm> form_;
};

TEST_F(FormControls, FieldDrawsItsFrameAndPlacesItsTextInsideIt) {
    show();
    const FormTextFieldRef field = form().fields[0];
    field->setText("Marco");
    const auto texts = visibleTexts("Marco");
    ASSERT_EQ(texts.size(), 1u);
    const eng::Rect text = texts.front()->canvasBounds();
    // The text sits 5 to the right of the field's corner and 2 below it, at 315, 402.
    EXPECT_FLOAT_EQ(text.x, fieldX + 5);
    EXPECT_FLOAT_EQ(text.y, firstFieldY + 2);
    EXPECT_FLOAT_EQ(texts.front()->style().fontSize,
                    static_cast<float>(ctx().css.num("FKB_fakeInputFontSize")));
    EXPECT_FLOAT_EQ(field->textTop(), firstFieldY + 2);
    // The frame: a rounded rectangle with a 2-unit light-grey stroke at the field's place and size.
    bool framed = false;
    for (const auto& shape : onScreen<eng::RectShape>()) {
        // The overlay and other screen parts may hold stroked shapes too, so only a direct child
        // of the field counts.
        if (shape->stroke && shape->parent() == field.get()) {
            framed = shape->strokeWidth == 2 && shape->cornerRadius == 6 && shape->size().x == 300 &&
                     shape->size().y == 36;
        }
    }
    EXPECT_TRUE(framed);
}

TEST_F(FormControls, AValueIsKeptExactlyAsTyped) {
    show();
    // Leading, doubled and trailing spaces survive the commit. Only the check looks at white
    // space, and it does not change the value.
    editField(form().fields[0], "  Anna  Maria ");
    EXPECT_EQ(form().fields[0]->text(), "  Anna  Maria ");
}

TEST_F(FormControls, OverlayIsBuiltBelowTheCanvasThenSlidesInAndTakesTheFocus) {
    show();
    const float bgY = static_cast<float>(ctx().css.num("FKB_txtBgY"));
    form().fields[0]->setText("Gi");
    tapAt(centreOf(*form().fields[0]));
    ASSERT_TRUE(inputOverlay::group());
    ASSERT_TRUE(inputOverlay::panel());
    ASSERT_TRUE(inputOverlay::input());
    // Panel and input both start 900 below their resting places, with the input 70 under the
    // panel's top.
    EXPECT_FLOAT_EQ(inputOverlay::panel()->y, bgY + 900);
    EXPECT_FLOAT_EQ(inputOverlay::input()->y, bgY + 70 + 900);
    EXPECT_FLOAT_EQ(inputOverlay::input()->x, 50);
    EXPECT_FLOAT_EQ(inputOverlay::input()->size().x, 540);
    EXPECT_FLOAT_EQ(inputOverlay::input()->size().y, static_cast<float>(ctx().css.num("FKB_txtHeigth")));
    EXPECT_EQ(inputOverlay::input()->text(), "Gi");
    EXPECT_FALSE(textShown("Name")); // the overlay's title, still below the canvas
    // Nothing moves during the first 100 ms.
    runFor(80);
    EXPECT_FLOAT_EQ(inputOverlay::panel()->y, bgY + 900);
    // The slide ends 600 ms after the touch; the focus comes 600 ms after the slide began.
    runFor(540);
    EXPECT_NEAR(inputOverlay::panel()->y, bgY, 0.01);
    EXPECT_NEAR(inputOverlay::input()->y, bgY + 70, 0.01);
    EXPECT_TRUE(textShown("Name"));
    // About 620 ms have passed (80 + 540): the slide is over, but the focus is due only at about
    // 700. The next 120 ms go past that.
    EXPECT_FALSE(engine().stage().keyboardFocus());
    runFor(120);
    EXPECT_EQ(engine().stage().keyboardFocus(), inputOverlay::input());
    // Both slides are kept in the tween stash, so a screen change stops them.
    EXPECT_TRUE(context().gtStash.count("FKB_slideInput"));
    EXPECT_TRUE(context().gtStash.count("FKB_slidePanel"));
}

TEST_F(FormControls, ReturnCommitsAndTheCallbackComesOneMillisecondLater) {
    show();
    tapAt(centreOf(*form().fields[0]));
    runFor(overlayOpenMs);
    engine().stage().dispatchText("Giulia");
    engine().stage().dispatchKey(eng::Key::Return);
    EXPECT_EQ(form().fields[0]->text(), "Giulia");
    EXPECT_FALSE(inputOverlay::group());
    EXPECT_FALSE(inputOverlay::input());
    EXPECT_FALSE(engine().stage().keyboardFocus());
    // The commit has already stored the text and removed the overlay, but the callback waits for
    // the next step, so it finds the overlay gone.
    EXPECT_EQ(form().edits, 0);
    engine().step();
    EXPECT_EQ(form().edits, 1);
}

TEST_F(FormControls, TheCloseIconCommitsTooAndWithoutTypingKeepsTheText) {
    show();
    form().fields[0]->setText("Livia");
    tapAt(centreOf(*form().fields[0]));
    runFor(overlayOpenMs);
    const eng::ImageButtonRef close = closeIcon();
    ASSERT_TRUE(close);
    tapAt(centreOf(*close));
    EXPECT_FALSE(inputOverlay::group());
    EXPECT_EQ(form().fields[0]->text(), "Livia");
    runFor(2 * frameMs);
    // Closing by the icon counts as an edit even when the text did not change, unlike Escape.
    EXPECT_EQ(form().edits, 1);

    // Typed, then closed by the icon: the typed text is kept.
    tapAt(centreOf(*form().fields[0]));
    runFor(overlayOpenMs);
    engine().stage().dispatchText(" Serra");
    ASSERT_TRUE(closeIcon());
    tapAt(centreOf(*closeIcon()));
    // The input opened with the field's text, and the typing was added at its end.
    EXPECT_EQ(form().fields[0]->text(), "Livia Serra");
}

TEST_F(FormControls, ATouchThatBeganOnTheCloseIconCommitsWhereverItEnds) {
    show();
    tapAt(centreOf(*form().fields[0]));
    runFor(overlayOpenMs);
    engine().stage().dispatchText("Livia");
    const eng::ImageButtonRef close = closeIcon();
    ASSERT_TRUE(close);
    const eng::Vec2 onIcon = centreOf(*close);
    // The last argument stays on the icon through all three phases, as the place where the touch
    // began. The finger lifts at 300, 100, far from the icon, and the commit still happens.
    touch(eng::TouchPhase::Began, onIcon, onIcon);
    touch(eng::TouchPhase::Moved, {300, 100}, onIcon);
    touch(eng::TouchPhase::Ended, {300, 100}, onIcon);
    EXPECT_FALSE(inputOverlay::group());
    EXPECT_EQ(form().fields[0]->text(), "Livia");
    runFor(2 * frameMs);
    EXPECT_EQ(form().edits, 1);
}

TEST_F(FormControls, EmptyingTheInputLeavesTheFieldEmpty) {
    show();
    form().fields[0]->setText("Marco");
    editField(form().fields[0], "");
    EXPECT_EQ(form().fields[0]->text(), "");
    // The caption is a separate text on the screen and is not affected by the emptied field.
    EXPECT_TRUE(textShown("Name:"));
}

TEST_F(FormControls, TheDimmingLayerTakesEveryTouch) {
    show();
    tapAt(centreOf(*form().fields[0]));
    runFor(overlayOpenMs);
    // Kept to compare identity: if a touch got through to the other field, a new input would take
    // the place of this one.
    const eng::TextInputRef first = inputOverlay::input();
    // A touch on another field (above the panel) and on the check box reaches neither.
    tapAt(centreOf(*form().fields[2]));
    tapAt(centreOf(*form().box));
    EXPECT_EQ(inputOverlay::input(), first);
    EXPECT_EQ(form().box->state(), "no");
    EXPECT_EQ(form().edits, 0);
}

TEST_F(FormControls, OpeningAnotherOverlayDiscardsTheOpenOneUnsaved) {
    show();
    tapAt(centreOf(*form().fields[0]));
    runFor(overlayOpenMs);
    engine().stage().dispatchText("lost");
    // Called directly, since the dimming layer would swallow a tap on the second field.
    inputOverlay::show(form().fields[1], "Surname", {}, false, false, form().fields[1]->textPlace());
    // The typed text never reaches the field, and the count of 0 below shows that its callback is
    // not called either.
    EXPECT_EQ(form().fields[0]->text(), "");
    EXPECT_EQ(inputOverlay::input()->text(), "");
    runFor(overlayOpenMs);
    EXPECT_EQ(engine().stage().keyboardFocus(), inputOverlay::input());
    inputOverlay::destroy();
    inputOverlay::destroy(); // nothing for what is already gone
    EXPECT_FALSE(inputOverlay::group());
    EXPECT_EQ(form().edits, 0);
}

TEST_F(FormControls, TabAndShiftTabCommitAndOpenTheNextAndPreviousFieldInPlaceWrappingRound) {
    show();
    tapAt(centreOf(*form().fields[0]));
    runFor(overlayOpenMs);
    engine().stage().dispatchText("Giulia");
    engine().stage().dispatchKey(eng::KeyPress{eng::Key::Tab, false});
    EXPECT_EQ(form().fields[0]->text(), "Giulia");
    engine().step(); // the committed field's callback, then the next field's overlay
    EXPECT_EQ(form().edits, 1);
    ASSERT_TRUE(inputOverlay::input());
    EXPECT_EQ(engine().stage().keyboardFocus(), inputOverlay::input()); // at once: no slide to wait for
    // No 900 is added here: moving on by Tab puts the next overlay straight at its resting place.
    EXPECT_FLOAT_EQ(inputOverlay::input()->y,
                    static_cast<float>(ctx().css.num("FKB_txtBgY")) + inputOverlay::inputOffsetY);
    engine().stage().dispatchText("Rossi");
    // The second member of KeyPress is the Shift state.
    engine().stage().dispatchKey(eng::KeyPress{eng::Key::Tab, true});
    engine().step();
    EXPECT_EQ(form().fields[1]->text(), "Rossi");
    ASSERT_TRUE(inputOverlay::input());
    EXPECT_EQ(inputOverlay::input()->text(), "Giulia"); // back on the first field
    // From the first field Shift+Tab wraps round to the last.
    engine().stage().dispatchKey(eng::KeyPress{eng::Key::Tab, true});
    engine().step();
    ASSERT_TRUE(inputOverlay::input());
    engine().stage().dispatchText("giulia@example.org");
    engine().stage().dispatchKey(eng::Key::Return);
    engine().step();
    EXPECT_EQ(form().fields[3]->text(), "giulia@example.org");
    EXPECT_FALSE(inputOverlay::group());
    // One call for each commit: Tab on the name, Shift+Tab on the surname, Shift+Tab on the name
    // again, and Return on the confirmation. The name counts twice although its text stayed the
    // same the second time.
    EXPECT_EQ(form().edits, 4);
}

TEST_F(FormControls, TabWithNoFieldOpenStartsAtTheFirstFieldAndShiftTabAtTheLast) {
    show();
    editField(form().fields[0], "Giulia");
    editField(form().fields[3], "giulia@example.org");
    ASSERT_FALSE(inputOverlay::group());
    EXPECT_TRUE(engine().stage().dispatchKey(eng::KeyPress{eng::Key::Tab, true}));
    ASSERT_TRUE(inputOverlay::input());
    EXPECT_EQ(inputOverlay::input()->text(), "giulia@example.org");
    EXPECT_EQ(engine().stage().keyboardFocus(), inputOverlay::input());
    // Closes the overlay, so that the next Tab again starts with no field open.
    engine().stage().dispatchKey(eng::Key::Escape);
    EXPECT_TRUE(engine().stage().dispatchKey(eng::KeyPress{eng::Key::Tab, false}));
    ASSERT_TRUE(inputOverlay::input());
    EXPECT_EQ(inputOverlay::input()->text(), "Giulia");
}

TEST_F(FormControls, EscapeClosesTheOverlayLeavingTheFieldAsItWasAndTheScreenUnderItUntouched) {
    show();
    editField(form().fields[0], "Giulia");
    // Filling the field was an edit itself, so the later comparison is with this count and not
    // with 0.
    const int edits = form().edits;
    tapAt(centreOf(*form().fields[0]));
    runFor(overlayOpenMs);
    engine().stage().dispatchText(" Maria");
    // A result of true means the key was consumed by the overlay, so the screen below does not act
    // on it.
    EXPECT_TRUE(engine().stage().dispatchKey(eng::Key::Escape));
    runFor(3 * frameMs);
    EXPECT_FALSE(inputOverlay::group());
    EXPECT_FALSE(engine().stage().keyboardFocus());
    EXPECT_EQ(form().fields[0]->text(), "Giulia");
    EXPECT_EQ(form().fields[0]->shownText(), "Giulia");
    EXPECT_EQ(form().edits, edits); // nothing new, so no callback
    EXPECT_EQ(context().currPageType, "formtest");
}

TEST_F(FormControls, TheMultiLineVariantTakesLineBreaksAndCommitsByItsCloseIcon) {
    show();
    const FormTextFieldRef field = form().fields[0];
    // Opened by hand with the multi-line flag, the fourth argument, because the test form has no
    // multi-line field.
    inputOverlay::show(field, "Notes", {}, true, false, field->textPlace());
    runFor(overlayOpenMs);
    ASSERT_TRUE(inputOverlay::input());
    EXPECT_FLOAT_EQ(inputOverlay::input()->size().y, static_cast<float>(ctx().css.num("FKB_txtBoxHeigth")));
    engine().stage().dispatchText("one");
    engine().stage().dispatchKey(eng::Key::Return);
    engine().stage().dispatchText("two");
    ASSERT_TRUE(inputOverlay::group()); // return breaks the line; it does not commit
    ASSERT_TRUE(closeIcon());
    tapAt(centreOf(*closeIcon()));
    EXPECT_FALSE(inputOverlay::group());
    EXPECT_EQ(field->text(), "one\ntwo");
}

TEST_F(FormControls, AMaskedFieldShowsBulletsAndUsesASecureInput) {
    masked_ = true;
    show();
    editField(form().fields[1], "p\xC3\xA4ss");
    EXPECT_EQ(form().fields[1]->text(), "p\xC3\xA4ss");
    // Four bullets for five bytes: masking counts characters, and the two bytes C3 A4 are one
    // letter.
    EXPECT_EQ(form().fields[1]->shownText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_FALSE(textShown("p\xC3\xA4ss"));
    tapAt(centreOf(*form().fields[1]));
    runFor(overlayOpenMs);
    EXPECT_EQ(inputOverlay::input()->label(), maskedText("p\xC3\xA4ss"));
    // The plain text must not leak through the label of any visible object, the input included.
    // The two letters ss are enough to find it.
    for (const auto& shown : engine().stage().visibleObjects()) {
        EXPECT_EQ(shown.object->label().find("ss"), std::string::npos) << shown.object->kind();
    }
}

TEST_F(FormControls, CheckBoxTogglesBetweenNoAndOk) {
    show();
    EXPECT_EQ(form().box->state(), "no");
    EXPECT_TRUE(imageShown("img_check_no.png"));
    tapAt(centreOf(*form().box));
    EXPECT_EQ(form().box->state(), "ok");
    EXPECT_TRUE(imageShown("img_check_ok.png"));
    EXPECT_FALSE(imageShown("img_check_no.png"));
    tapAt(centreOf(*form().box));
    EXPECT_EQ(form().box->state(), "no");
    EXPECT_TRUE(imageShown("img_check_no.png"));
    EXPECT_FALSE(imageShown("img_check_ok.png"));
    // The width stays at 46 after the images have been swapped twice.
    EXPECT_FLOAT_EQ(form().box->canvasBounds().w, 46);
}

TEST_F(FormControls, TooltipBannerIsCentredOnItsPositionWithItsMessageTenBelow) {
    show();
    // The position is the banner's middle: with a height of 80 it spans 460 to 540, and the
    // message is centred at 510.
    errorTooltip::show(*engine().scenes().current(), "Required field", 500);
    const auto tooltip = errorTooltip::shown();
    ASSERT_TRUE(tooltip);
    const eng::Rect banner = tooltip->children().at(0)->canvasBounds();
    EXPECT_FLOAT_EQ(banner.x, 0);
    EXPECT_FLOAT_EQ(banner.w, 640);
    EXPECT_FLOAT_EQ(banner.y, 460);
    EXPECT_FLOAT_EQ(banner.h, 80);
    const auto message = std::dynamic_pointer_cast<eng::Text>(tooltip->children().at(1));
    const eng::Rect text = message->canvasBounds();
    EXPECT_NEAR(text.y + text.h / 2, 510, 0.01);
    EXPECT_NEAR(text.x + text.w / 2, 320, 0.01);
    EXPECT_FLOAT_EQ(message->style().fontSize, 28);
    EXPECT_EQ(message->style().weight, eng::FontWeight::Bold);
    // A second one does not remove the first.
    errorTooltip::show(*engine().scenes().current(), "Another", 300);
    // show() leaves an earlier tooltip standing; clearing it first is the task of whoever shows
    // the next one, as a run of the check does.
    EXPECT_FALSE(tooltip->removed());
    errorTooltip::hide();
    EXPECT_FALSE(errorTooltip::shown());
}

// The open overlay and the tooltip shown are the app context's: a fresh context (the next test's app, on the
// same engine) sees neither, and closing in it touches nothing of the other.
TEST_F(FormControls, AFreshAppContextSeesNoOverlayOrTooltipOfTheLastOne) {
    show();
    tapAt(centreOf(*form().fields[0]));
    runFor(overlayOpenMs);
    errorTooltip::show(*engine().scenes().current(), "Required field", 500);
    ASSERT_TRUE(inputOverlay::group());
    ASSERT_TRUE(errorTooltip::shown());
    AppContext fresh;
    setContext(&fresh);
    EXPECT_FALSE(inputOverlay::group());
    EXPECT_FALSE(inputOverlay::input());
    EXPECT_FALSE(errorTooltip::shown());
    // In the fresh context there is nothing to hide or destroy, and the calls must not reach the
    // objects of the other one.
    errorTooltip::hide();
    inputOverlay::destroy();
    // The harness context has to be current again before fresh goes out of scope, or the global
    // pointer would dangle.
    setContext(&context());
    EXPECT_TRUE(inputOverlay::group());
    EXPECT_TRUE(errorTooltip::shown());
}

TEST_F(FormControls, ALongTooltipMessageIsNarrowedToTheCanvasLess50) {
    show();
    errorTooltip::show(*engine().scenes().current(), std::string(200, 'W'), 500);
    const eng::Rect text = errorTooltip::shown()->children().at(1)->canvasBounds();
    // The canvas is 640 wide, so the limit is 640 - 50 = 590.
    EXPECT_NEAR(text.w, 590, 0.5);
}

// The tooltip goes on the failing field's own screen, wherever the form is drawn; a field that stands on no
// screen (taken off it) fails its check quietly: no tooltip anywhere and no overlay.
TEST_F(FormControls, TheTooltipGoesOnTheFailingFieldsScreenAndNowhereWithoutOne) {
    show();
    const eng::GroupRef shown = engine().scenes().current();
    // All fields are empty, so the name fails first and the tooltip appears.
    ASSERT_FALSE(form().check.run());
    const auto tooltip = errorTooltip::shown();
    ASSERT_TRUE(tooltip);
    EXPECT_EQ(screenOf(*form().fields[0]), shown);
    EXPECT_EQ(tooltip->parent(), shown.get());

    FormTextFieldRef loose = form().fields[0];
    loose->removeSelf();
    EXPECT_EQ(screenOf(*loose), nullptr);
    // A second check holding only the loose field. Its run also clears the tooltip the form's
    // check left behind, since the tooltip belongs to the context and not to one check.
    FormCheck check;
    check.required({loose, form().captions[0]});
    EXPECT_FALSE(check.run());
    EXPECT_FALSE(errorTooltip::shown());
    inputOverlay::show(loose, "Name", {}, false, false, loose->textPlace());
    EXPECT_FALSE(inputOverlay::group());
}

TEST_F(FormControls, NoTooltipBeforeTheFirstPressHoweverTheFieldsAreFilled) {
    show();
    editField(form().fields[0], " ");
    editField(form().fields[2], "not an address");
    EXPECT_FALSE(errorTooltip::shown());
    EXPECT_TRUE(isNormal(*form().captions[0]));
    // The callbacks did run twice; the re-check inside them did nothing, because tried() is still
    // false.
    EXPECT_EQ(form().edits, 2);
    EXPECT_FALSE(form().check.tried());
}

TEST_F(FormControls, CheckStopsAtTheFirstFailingFieldInOrder) {
    show();
    form().fields[0]->setText("Marco");
    form().fields[1]->setText("   \t"); // only white space: empty
    form().fields[2]->setText("bad");
    EXPECT_FALSE(form().check.run());
    ASSERT_TRUE(errorTooltip::shown());
    EXPECT_EQ(tooltipMessage(), "Required field");
    // Row 1, the surname, gets the tooltip. The bad e-mail in row 2 is not reached.
    EXPECT_FLOAT_EQ(tooltipMiddle(), textTopPlusSingleHeight(1));
    EXPECT_TRUE(isNormal(*form().captions[0]));
    EXPECT_TRUE(isRed(*form().captions[1]));
    EXPECT_TRUE(isNormal(*form().captions[2])); // after the failing one: as it was
}

TEST_F(FormControls, EmailGroupTestsRequiredThenFormatThenConfirmation) {
    show();
    form().fields[0]->setText("Marco");
    form().fields[1]->setText("Fabi");

    EXPECT_FALSE(form().check.run());
    EXPECT_EQ(tooltipMessage(), "Required field");
    EXPECT_FLOAT_EQ(tooltipMiddle(), textTopPlusSingleHeight(2));
    EXPECT_TRUE(isRed(*form().captions[2]));

    // Filled in, but without a dot in the domain, so the format test is the one that fails.
    form().fields[2]->setText("marco@fabi");
    EXPECT_FALSE(form().check.run());
    EXPECT_EQ(tooltipMessage(), "Invalid e-mail format");
    EXPECT_FLOAT_EQ(tooltipMiddle(), textTopPlusSingleHeight(2));

    // An empty confirmation fails the comparison, under the confirmation field.
    form().fields[2]->setText("marco@fabi.it");
    EXPECT_FALSE(form().check.run());
    EXPECT_EQ(tooltipMessage(), "The e-mails differ");
    EXPECT_FLOAT_EQ(tooltipMiddle(), textTopPlusSingleHeight(3));
    // The e-mail has now passed, so its caption loses the red of the earlier runs while the
    // confirmation's turns red.
    EXPECT_TRUE(isNormal(*form().captions[2]));
    EXPECT_TRUE(isRed(*form().captions[3]));

    // One letter's case is a difference.
    form().fields[3]->setText("Marco@fabi.it");
    EXPECT_FALSE(form().check.run());
    EXPECT_EQ(tooltipMessage(), "The e-mails differ");

    form().fields[3]->setText("marco@fabi.it");
    EXPECT_TRUE(form().check.run());
    EXPECT_FALSE(errorTooltip::shown());
    for (const auto& caption : form().captions) {
        EXPECT_TRUE(isNormal(*caption));
    }
}

TEST_F(FormControls, EveryRunRemovesTheTooltipShownBefore) {
    show();
    EXPECT_FALSE(form().check.run());
    // Holding the pointer keeps the object alive after its removal, so that removed() can still be
    // asked.
    const auto first = errorTooltip::shown();
    EXPECT_FALSE(form().check.run());
    EXPECT_TRUE(first->removed());
    // Counting the groups by name proves that one tooltip is left on the screen, which shown()
    // alone would not tell.
    size_t shown = 0;
    for (const auto& group : onScreen<eng::Group>()) {
        shown += group->name == "ErrorTtp_gr" ? 1 : 0;
    }
    EXPECT_EQ(shown, 1u);
}

TEST_F(FormControls, LiveRecheckAfterTheFirstPressFollowsTheFirstWrongField) {
    show();
    form().fields[0]->setText("Marco");
    // This first run switches the live re-check on; from here each committed edit moves or clears
    // the tooltip without another press.
    EXPECT_FALSE(form().check.run()); // surname missing
    EXPECT_TRUE(isRed(*form().captions[1]));

    // Emptying the name moves the tooltip to it at once; the surname stays red until a run reaches it.
    editField(form().fields[0], "");
    ASSERT_TRUE(errorTooltip::shown());
    EXPECT_FLOAT_EQ(tooltipMiddle(), textTopPlusSingleHeight(0));
    EXPECT_TRUE(isRed(*form().captions[0]));
    EXPECT_TRUE(isRed(*form().captions[1]));

    editField(form().fields[0], "Marco");
    EXPECT_FLOAT_EQ(tooltipMiddle(), textTopPlusSingleHeight(1));
    EXPECT_TRUE(isNormal(*form().captions[0]));

    // Each edit re-checks the whole form, so the tooltip moves on to the next wrong field until
    // the last edit leaves none.
    editField(form().fields[1], "Fabi");
    editField(form().fields[2], "m@f.it");
    editField(form().fields[3], "m@f.it");
    EXPECT_FALSE(errorTooltip::shown());
    EXPECT_TRUE(isNormal(*form().captions[1]));

    // It stays on after a run that passed.
    editField(form().fields[3], "x@f.it");
    ASSERT_TRUE(errorTooltip::shown());
    EXPECT_EQ(tooltipMessage(), "The e-mails differ");
}

// The message owns its area (here two lines high): a text that fits keeps its size, centred; a longer one is
// set smaller until it fits; one that cannot fit even at the smallest size scrolls, and a drag brings its end
// into the area. Nothing is cut.
TEST_F(FormControls, AMessageFitsItsAreaBySizeAndScrollsWhenItMust) {
    show();
    auto screen = engine().scenes().current();
    // The area runs from 720 to 805 and so is 85 high.
    const MessageLineRef line = createMessageLine(*screen, 720, 805);
    // The reference is used across all later setText calls, which change this same text object.
    const eng::Text& text = line->shownText();
    const float baseSize = text.style().fontSize;
    const eng::Rect area = line->areaBounds();
    EXPECT_FLOAT_EQ(area.y, 720);
    EXPECT_FLOAT_EQ(area.h, 85);

    line->setText("This e-mail address is already registered. Please log in.");
    EXPECT_FLOAT_EQ(text.style().fontSize, baseSize);
    // The size was kept, so the text must fit by wrapping: lines of at most 600, centred on the
    // 640-wide canvas.
    EXPECT_FLOAT_EQ(text.style().wrapWidth, 600);
    EXPECT_LE(text.measuredHeight(), area.h);
    EXPECT_NEAR(text.canvasBounds().x + text.canvasBounds().w / 2, 320, 0.5);

    line->setText(
        "We have received your request.\nYou will be contacted by our staff soon, very soon indeed.");
    EXPECT_LT(text.style().fontSize, baseSize);
    EXPECT_GE(text.style().fontSize, messageMinFontSize);
    EXPECT_LE(text.measuredHeight(), area.h);

    std::string page;
    // Long enough that even the smallest font size leaves it higher than the area.
    while (page.size() < 900) {
        page += "An answer that is a whole page of text from a proxy in front of the service. ";
    }
    line->setText(page);
    EXPECT_EQ(line->text(), page);
    EXPECT_FLOAT_EQ(text.style().fontSize, messageMinFontSize);
    ASSERT_GT(text.measuredHeight(), area.h);
    const eng::Rect shown = line->areaBounds(); // cut to whole lines
    EXPECT_LE(shown.h, area.h);
    // Cutting to whole lines gives up less than one line, taken here as 1.5 times the font size.
    EXPECT_GT(shown.h, area.h - text.style().fontSize * 1.5f);
    const eng::Vec2 inArea{320, area.y + shown.h / 2};
    // Twelve drags of 80 move the finger 960 in total, more than enough to reach the end; the
    // pause after each lets the scrolling settle.
    for (int i = 0; i < 12; ++i) {
        drag(inArea, {inArea.x, inArea.y - 80});
        runFor(500);
    }
    const eng::Rect moved = text.canvasBounds();
    EXPECT_NEAR(moved.y + moved.h, shown.y + shown.h, 1) << "the end of the text cannot be brought into view";

    // A new text starts from its top again, at the size it needs.
    line->setText("Wrong user name or password");
    EXPECT_FLOAT_EQ(text.canvasBounds().y, area.y);
    EXPECT_FLOAT_EQ(text.style().fontSize, baseSize);
    // The area is back at its full 85, no longer cut to whole lines.
    EXPECT_FLOAT_EQ(line->areaBounds().h, area.h);
}

TEST_F(FormControls, TheOverlayAndTooltipGoWithTheScreen) {
    show();
    // The empty form fails, which puts a tooltip on the screen before the overlay opens, so both
    // are present when the screen is left.
    form().check.run();
    tapAt(centreOf(*form().fields[0]));
    runFor(overlayOpenMs);
    ASSERT_TRUE(inputOverlay::group());
    gotoScreenNow("elsewhere", eng::Effect::None);
    runFor(2 * frameMs);
    EXPECT_FALSE(inputOverlay::group());
    EXPECT_FALSE(inputOverlay::input());
    EXPECT_FALSE(errorTooltip::shown());
    EXPECT_FALSE(engine().stage().keyboardFocus());
}

} // namespace
} // namespace app::forms_test
