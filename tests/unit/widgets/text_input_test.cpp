/*
 * Checks an editable text field by sending taps, text, keys and input-method compositions through
 * the stage and reading back the field's text, caret and shown label. The stage passes text and
 * keys to the focused field, so tests tap the field or call focus before they type. Strings are
 * UTF-8 and caret positions count bytes, while editing moves by whole characters. The fixture
 * collects submitted and changed texts so that tests can tell an edit by the user from one made by
 * code.
 */
#include "engine/display/shape.h"
#include "engine/widgets/text_input.h"
#include "tests/unit/widgets/widget_fixture.h"

#include <string>

namespace widgets_test {
namespace {

using eng::Key;
using eng::TextInput;

class TextInputTest : public WidgetFixture {
protected:
    // A field of 400 x 50 at (100, 300).
    std::shared_ptr<TextInput> addField(TextInput::Kind kind, std::string text = "") {
        TextInput::Options o;
        o.kind = kind;
        o.width = 400;
        // Fields span x 100 to 500 from y 300 down. Taps at (300, 325) hit the middle of a
        // single-line one.
        o.height = kind == TextInput::Kind::MultiLine ? 160 : 50;
        o.fontSize = 24;
        o.text = std::move(text);
        o.onSubmit = [this](const std::string& t) { submitted.push_back(t); };
        o.onChange = [this](const std::string& t) { changes.push_back(t); };
        auto f = TextInput::create(std::move(o));
        f->setPosition(100, 300);
        scene().insert(f);
        return f;
    }
    void type(const std::string& utf8) { stage().dispatchText(utf8); }
    void key(Key k) { stage().dispatchKey(k); }

    std::vector<std::string> submitted;
    std::vector<std::string> changes;
};

TEST_F(TextInputTest, ATapFocusesTheFieldAndTypingGoesIntoIt) {
    auto f = addField(TextInput::Kind::SingleLine);
    EXPECT_FALSE(f->focused());
    // Nothing has the focus yet, so this text must be dropped and not kept for the field that is
    // tapped next.
    type("ignored");
    EXPECT_EQ(f->text(), "");
    tap({300, 325});
    EXPECT_TRUE(f->focused());
    EXPECT_TRUE(stage().keyboardActive());
    type("Roma");
    EXPECT_EQ(f->text(), "Roma");
    EXPECT_EQ(changes.back(), "Roma");
    auto shown = visible("input", "Roma");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown[0].bounds.x, 100);
    EXPECT_FLOAT_EQ(shown[0].bounds.w, 400);
}

struct TypingCase {
    std::vector<std::string> typed;
    int backspaces;
    std::string expected;
};

class Typing : public TextInputTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, AnyUtf8GoesInAndBackspaceTakesOneWholeCharacterOut) {
    const TypingCase c = GetParam();
    auto f = addField(TextInput::Kind::SingleLine);
    f->focus();
    for (const auto& t : c.typed) {
        type(t);
    }
    for (int i = 0; i < c.backspaces; ++i) {
        key(Key::Backspace);
    }
    EXPECT_EQ(f->text(), c.expected);
    EXPECT_EQ(f->label(), c.expected);
    EXPECT_EQ(f->caret(), c.expected.size());
}

// In the last case the stray byte turns into a replacement character of three bytes, so the caret
// ends at 4 + 3 = 7. Two backspaces empty the six bytes of the fourth case, since each takes a
// character of three.
INSTANTIATE_TEST_SUITE_P(
    Scripts, Typing,
    ::testing::Values(
        TypingCase{{"caf", "\xC3\xA9"}, 1, "caf"},                                               // é
        TypingCase{{"\xD0\xB6\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C"}, 2, "\xD0\xB6\xD0\xB8\xD0\xB7"}, // жизнь
        TypingCase{{"\xE6\x97\xA5", "\xE6\x9C\xAC"}, 1, "\xE6\x97\xA5"}, // 日本 -> 日
        TypingCase{{"\xE6\x97\xA5\xE6\x9C\xAC"}, 2, ""},
        TypingCase{{"a\xF0\x9F\x8F\xA0"}, 1, "a"},         // a house emoji
        TypingCase{{"x"}, 5, ""},                          // more than there is
        TypingCase{{"bad \xE9"}, 0, "bad \xEF\xBF\xBD"})); // not UTF-8: replaced

TEST_F(TextInputTest, ReturnSubmitsTheSingleLineText) {
    auto f = addField(TextInput::Kind::SingleLine);
    f->focus();
    type("Mario Rossi");
    key(Key::Return);
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], "Mario Rossi");
    // Submitting leaves the text in the field; it is not cleared.
    EXPECT_EQ(f->text(), "Mario Rossi");
}

TEST_F(TextInputTest, ASecureFieldShowsOneBulletPerCharacterAndNeverItsText) {
    const std::string secret = "p\xC3\xA4ss\xE6\x97\xA5"; // päss日: 5 characters
    auto f = addField(TextInput::Kind::Secure);
    f->focus();
    type(secret);
    // Typed and still composing: the composition must not add to the text or appear on screen in
    // the clear.
    stage().dispatchEditing("\xE6\x9C\xAC"); // an input method composing 本
    EXPECT_EQ(f->text(), secret);
    std::string bullets;
    // One bullet for each character and not for each byte: five for these eight bytes.
    for (int i = 0; i < 5; ++i) {
        bullets += "\xE2\x80\xA2";
    }
    EXPECT_EQ(f->label(), bullets);
    EXPECT_EQ(f->shownText(), bullets);
    // Looks at the labels of the visible objects, not just the field's own, because the field may
    // be drawn by several of them.
    for (const auto& v : stage().visibleObjects()) {
        EXPECT_EQ(v.object->label().find("p\xC3\xA4ss"), std::string::npos) << v.object->kind();
        EXPECT_EQ(v.object->label().find("\xE6\x9C\xAC"), std::string::npos) << v.object->kind();
    }
    for (const auto& line : consoleLines) {
        EXPECT_EQ(line.find("p\xC3\xA4ss"), std::string::npos) << line;
    }
    ASSERT_EQ(visible("input").size(), 1u);
    key(Key::Return);
    ASSERT_EQ(submitted.size(), 0u); // the composition holds the keys
    // Committing the composed character ends the composition, so the next return reaches the field
    // and submits.
    type("\xE6\x9C\xAC");
    key(Key::Return);
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], secret + "\xE6\x9C\xAC");
}

TEST_F(TextInputTest, TheCompositionIsShownApartUntilItIsCommitted) {
    auto f = addField(TextInput::Kind::SingleLine, "Tokyo ");
    f->focus();
    stage().dispatchEditing("\xE3\x81\xAB\xE3\x81\xBB"); // にほ
    EXPECT_EQ(f->text(), "Tokyo ");
    EXPECT_EQ(f->composition(), "\xE3\x81\xAB\xE3\x81\xBB");
    // While a composition is open the key belongs to the input method, so the committed text must
    // not lose its last character.
    key(Key::Backspace); // the input method's key while it composes
    EXPECT_EQ(f->text(), "Tokyo ");
    type("\xE6\x97\xA5\xE6\x9C\xAC"); // 日本 committed
    EXPECT_EQ(f->text(), "Tokyo \xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(f->composition(), "");
}

TEST_F(TextInputTest, TheCaretMovesByWholeCharactersAndTypingGoesInAtIt) {
    auto f = addField(TextInput::Kind::SingleLine, "\xC3\xA9t\xC3\xA9"); // été
    f->focus();
    // The caret starts behind the given text, at byte 5. The two steps go over a character of two
    // bytes and one of one byte, to 3 and then 2.
    key(Key::Left);
    key(Key::Left);
    EXPECT_EQ(f->caret(), 2u);
    type("\xD0\xB6");
    EXPECT_EQ(f->text(), "\xC3\xA9\xD0\xB6t\xC3\xA9");
    key(Key::Home);
    // Removes both bytes of the first character at once, from the front.
    key(Key::Delete);
    EXPECT_EQ(f->text(), "\xD0\xB6t\xC3\xA9");
    key(Key::End);
    EXPECT_EQ(f->caret(), f->text().size());
    key(Key::Right);
    EXPECT_EQ(f->caret(), f->text().size());
}

TEST_F(TextInputTest, PastedTextIsCleanedForTheKindOfField) {
    auto single = addField(TextInput::Kind::SingleLine);
    single->focus();
    // The line break of two characters becomes a single space, and so does the tab.
    type("line one\r\nline two\t!");
    EXPECT_EQ(single->text(), "line one line two !");

    // Both fields lie at the same place, so focus is set by call and not by a tap, and it must
    // leave the first field.
    auto multi = addField(TextInput::Kind::MultiLine);
    multi->focus();
    EXPECT_FALSE(single->focused());
    type("first\r\nsecond");
    key(Key::Return);
    type("third");
    EXPECT_EQ(multi->text(), "first\nsecond\nthird");
    EXPECT_TRUE(submitted.empty()); // return makes a new line in a multi-line field
}

TEST_F(TextInputTest, AFieldHoldsAtMostItsLimitCutOnACharacter) {
    TextInput::Options o;
    o.maxBytes = 10;
    auto f = TextInput::create(std::move(o));
    scene().insert(f);
    f->focus();
    // The nine letters leave one byte free, too few for the character of three, which is dropped
    // whole. A letter of one byte still fits afterwards, and the one after that is refused.
    type("abcdefghi\xE6\x97\xA5"); // 12 bytes: the last character does not fit whole
    EXPECT_EQ(f->text(), "abcdefghi");
    type("j");
    EXPECT_EQ(f->text(), "abcdefghij");
    type("k");
    EXPECT_EQ(f->text(), "abcdefghij");
    // The limit also holds for text set by code.
    f->setText(std::string(50, 'z'));
    EXPECT_EQ(f->text(), std::string(10, 'z'));
}

TEST_F(TextInputTest, ALongTextKeepsTheCaretInViewAndDrawsWithoutTrouble) {
    auto f = addField(TextInput::Kind::SingleLine);
    f->focus();
    for (int i = 0; i < 40; ++i) {
        type("Via dei Coronari ");
    }
    // Draws with the caret at the far end, and again below with it at the start, so the text is
    // shown scrolled both ways.
    frames(2);
    EXPECT_EQ(f->text().size(), 40u * 17u);
    key(Key::Home);
    frames(1);
    EXPECT_EQ(f->caret(), 0u);
}

TEST_F(TextInputTest, FocusMovesBetweenFieldsAndEscapeGivesItUp) {
    auto a = addField(TextInput::Kind::SingleLine);
    auto b = addField(TextInput::Kind::SingleLine);
    // Moved away from the first field, which it would otherwise cover and whose taps it would
    // take.
    b->setPosition(100, 500);
    tap({300, 325});
    EXPECT_TRUE(a->focused());
    tap({300, 525});
    EXPECT_FALSE(a->focused());
    EXPECT_TRUE(b->focused());
    type("b");
    EXPECT_EQ(a->text(), "");
    EXPECT_EQ(b->text(), "b");
    key(Key::Escape);
    EXPECT_FALSE(b->focused());
    EXPECT_FALSE(stage().keyboardActive());
}

TEST_F(TextInputTest, RemovingTheFieldReleasesTheKeyboard) {
    auto f = addField(TextInput::Kind::SingleLine);
    f->focus();
    ASSERT_TRUE(stage().keyboardActive());
    // The test still holds the field, so it can check that the removed object has lost its focus
    // and takes no more text.
    f->removeSelf();
    frames(1);
    EXPECT_FALSE(stage().keyboardActive());
    EXPECT_FALSE(f->focused());
    type("after");
    EXPECT_EQ(f->text(), "");
}

TEST_F(TextInputTest, DroppingARemovedFieldAtOnceReleasesTheKeyboard) {
    auto f = addField(TextInput::Kind::SingleLine);
    f->focus();
    f->removeSelf();
    // Gives up the test's own reference before any frame has run, so the stage must not rely on a
    // later frame to let go of the keyboard.
    f.reset();
    EXPECT_FALSE(stage().keyboardActive());
    // With the field gone, this and the frame after it must run without reaching for it.
    type("nobody listens");
    frames(1);
}

TEST_F(TextInputTest, ATapPutsTheCaretAtTheNearestCharacter) {
    auto f = addField(TextInput::Kind::SingleLine, "Colosseo");
    tap({300, 325}); // far right of the text: the end
    EXPECT_EQ(f->caret(), 8u);
    // The text starts at 100 + 10 = 110, so a tap at 111 is closer to the front of the first
    // letter than to its end.
    tap({111, 325}); // at the text's left edge (10 units of padding)
    EXPECT_EQ(f->caret(), 0u);
    type("Il ");
    EXPECT_EQ(f->text(), "Il Colosseo");
}

TEST_F(TextInputTest, SetTextReplacesTheTextWithoutAChangeReport) {
    auto f = addField(TextInput::Kind::SingleLine, "old");
    f->setText("new \xE6\x97\xA5");
    EXPECT_EQ(f->text(), "new \xE6\x97\xA5");
    // The caret goes behind the new text, at byte 7 here.
    EXPECT_EQ(f->caret(), f->text().size());
    EXPECT_TRUE(changes.empty());
}

// What a page asks while the finger is still down (the browser raises the phone's keyboard only from the
// touch's own handler): which keyboard that touch will bring up.
TEST_F(TextInputTest, TheKeyboardATouchBringsUpIsKnownBeforeItIsHandled) {
    // The plain field covers y 300 to 350 and the password field is moved to 400 to 450, so the
    // points tested do not overlap.
    auto plain = addField(TextInput::Kind::SingleLine);
    auto password = addField(TextInput::Kind::Secure);
    password->setPosition(100, 400);
    // A form field whose touch opens an input later says so itself.
    auto face = eng::RectShape::create(200, 40);
    face->setPosition(100, 600);
    face->setTouchHandler([](const eng::TouchEvent&) { return true; });
    face->setKeyboardOnTouch(eng::TouchKeyboard::Text);
    scene().insert(face);
    // Said by an object that takes no touch, it means nothing: the touch goes to what lies beneath.
    auto inert = eng::RectShape::create(200, 40);
    inert->setPosition(100, 700);
    inert->setKeyboardOnTouch(eng::TouchKeyboard::Secure);
    scene().insert(inert);
    // A panel that takes touches, over the right half of the plain field.
    auto cover = eng::RectShape::create(100, 50);
    // Covers x 400 to 500 of the plain field. A point at 450 meets the panel, which asks for no
    // keyboard, while one at 200 still meets the field.
    cover->setPosition(400, 300);
    cover->setTouchHandler([](const eng::TouchEvent&) { return true; });
    scene().insert(cover);

    const struct {
        eng::Vec2 at;
        eng::TouchKeyboard expected;
        const char* what;
    } cases[]{
        {{200, 325}, eng::TouchKeyboard::Text, "a plain field"},
        {{200, 425}, eng::TouchKeyboard::Secure, "a password field"},
        {{200, 620}, eng::TouchKeyboard::Text, "a field that opens an input"},
        {{200, 720}, eng::TouchKeyboard::None, "an object that takes no touch"},
        {{450, 325}, eng::TouchKeyboard::None, "a panel over a field"},
        {{200, 200}, eng::TouchKeyboard::None, "nothing"},
        {{-20, 325}, eng::TouchKeyboard::None, "beside the canvas"},
    };
    // The text of each case is printed on failure, as the loop would not otherwise tell which
    // point went wrong.
    for (const auto& c : cases) {
        EXPECT_EQ(stage().keyboardForTouchAt(c.at), c.expected) << c.what;
    }
    stage().setBlocked(true); // a screen change: the touch will be dropped
    EXPECT_EQ(stage().keyboardForTouchAt({200, 325}), eng::TouchKeyboard::None);
    stage().setBlocked(false);
    // Asking must change nothing: no field may have gained the focus from the queries above.
    EXPECT_FALSE(plain->focused());
    EXPECT_FALSE(password->focused());
}

} // namespace
} // namespace widgets_test
