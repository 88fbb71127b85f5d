/*
 * Exercises the small helpers that several screens share: the date strip, the back button, the
 * grey button, the sort icon name and the slashed date. A drawing test registers a scene whose
 * body is the helper's output, shows it, then finds the resulting images and texts on the stage
 * and compares their canvas bounds. Touch tests go on to press and release at canvas points and
 * watch the pressed image, the phases received or the screens entered. The helpers read dates,
 * guests, labels and sort order from the current app context, so each test sets those values
 * before it calls them.
 */
#include "app/navigation.h"
#include "app/screen_parts.h"
#include "engine/widgets/image_button.h"
#include "tests/support/ui_fixture.h"

#include <ostream>
#include <string>

namespace app {
namespace {

using test::localMoment;

// Gives these tests a stay from 5 to 8 March 2013 for two guests, so the expected strip text is
// known unless a test sets other values.
class ScreenParts : public test::UiFixture {
protected:
    void SetUp() override {
        // The base set-up prepares the context that the next lines adjust, so it has to run first.
        UiFixture::SetUp();
        context().clConfig.dataCheckin = calDateFromTime(localMoment(2013, 3, 5));
        context().clConfig.dataCheckout = calDateFromTime(localMoment(2013, 3, 8));
        context().clConfig.guestsNum = 2;
    }

    // A screen "page_<type>" whose body is drawn by `draw` into the screen group.
    void registerDrawing(const std::string& type, std::function<void(eng::Group&)> draw) {
        // The builder runs later, when the scene is entered, so it holds its own copies of the
        // type and the drawing function.
        engine().scenes().registerScene("page_" + type, [type, draw] {
            ctx().currPageType = type;
            eng::GroupRef screen = eng::Group::create();
            draw(*screen);
            return screen;
        });
    }
};

TEST_F(ScreenParts, TheDateStripTextReadsAsASentence) {
    // Day and month carry no leading zero: 5 March 2013 reads 5/3/2013.
    EXPECT_EQ(getDatesPaxTxt(), "From 5/3/2013 to 8/3/2013 for 2 pax");
    // This stay crosses the year end and has a two-digit day, month and guest count, so both years
    // must come from their own dates.
    context().clConfig.dataCheckin = calDateFromTime(localMoment(2013, 12, 25));
    context().clConfig.dataCheckout = calDateFromTime(localMoment(2014, 1, 10));
    context().clConfig.guestsNum = 11;
    EXPECT_EQ(getDatesPaxTxt(), "From 25/12/2013 to 10/1/2014 for 11 pax");
}

TEST_F(ScreenParts, AbsentLabelsCountAsEmptyAndPaxIsNeverTranslated) {
    // With no labels the words vanish but their separating spaces stay, hence the leading blank
    // and the double blanks in the expected text.
    context().lbl.clear();
    context().clConfig.guestsNum = 1;
    EXPECT_EQ(getDatesPaxTxt(), " 5/3/2013  8/3/2013  1 pax");
    // The three labels follow the table, while "pax" stays literal, and is the same for one guest
    // as for eleven.
    context().lbl = {{"mobileDateFrom", "開始日"}, {"mobileDateTo", "終了日"}, {"mobileFor", "人数"}};
    EXPECT_EQ(getDatesPaxTxt(), "開始日 5/3/2013 終了日 8/3/2013 人数 1 pax");
}

TEST_F(ScreenParts, TheDateStripLiesUnderTheHeaderWithItsText) {
    registerDrawing("apt_dett", [](eng::Group& screen) { getLastSearchDates(screen); });
    show("apt_dett");
    // The lookup gives null unless exactly one such image is visible, so the assertion also rules
    // out a strip drawn twice.
    const auto bar = visibleImage("img_datebg.png");
    ASSERT_TRUE(bar);
    const eng::Rect barBounds = bar->canvasBounds();
    EXPECT_FLOAT_EQ(barBounds.w, 648);
    EXPECT_FLOAT_EQ(barBounds.h, 62);
    // 166 is the height listed for the header background image, so the strip starts where the
    // header ends.
    EXPECT_FLOAT_EQ(barBounds.y, 166);
    // Centred on 320, a width of 648 runs from -4 to 644, which is 4 units beyond each side of the
    // 640-wide header background.
    EXPECT_FLOAT_EQ(barBounds.x + barBounds.w / 2, 320);
    const auto text = visibleText("From 5/3/2013 to 8/3/2013 for 2 pax");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->style().weight, eng::FontWeight::Bold);
    EXPECT_FLOAT_EQ(text->style().fontSize, 25);
    const eng::Rect textBounds = text->canvasBounds();
    // The text box must fit between the strip's top at 166 and its bottom at 228.
    EXPECT_GE(textBounds.y, barBounds.y);
    EXPECT_LE(textBounds.y + textBounds.h, barBounds.y + barBounds.h);
}

// One way of calling the back button. The centre serves both as the expected middle of the image
// and as the point touched, and the target is a page type without its "page_" prefix.
struct BackCase {
    const char* name;
    std::function<void(eng::Group&)> draw;
    eng::Vec2 centre;
    const char* target;
};

TEST_F(ScreenParts, TheBackButtonStandsWhereAskedAndLeadsToItsTarget) {
    // The first row passes no optional arguments and so pins the defaults; the second sets each of
    // them.
    const BackCase cases[] = {
        {"defaults", [](eng::Group& screen) { getBackBtn(screen); }, {60, 280}, "apt_dett"},
        {"given",
         [](eng::Group& screen) { getBackBtn(screen, "lista_search", eng::Effect::Flip, 100, 400); },
         {100, 400},
         "lista_search"},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        entered.clear();
        registerDrawing("apt_price", c.draw);
        show("apt_price");
        // Replacing the target with a recorder before the touch lets the test see the arrival
        // without building the real screen.
        recordScreen(c.target);
        const auto image = visibleImage("img_btnbackdet.png");
        ASSERT_TRUE(image);
        const eng::Rect bounds = image->canvasBounds();
        EXPECT_FLOAT_EQ(bounds.w, 85);
        EXPECT_FLOAT_EQ(bounds.h, 85);
        // For the defaults, an 85-unit square centred on (60, 280) has its corner at (17.5,
        // 237.5).
        EXPECT_FLOAT_EQ(bounds.x + bounds.w / 2, c.centre.x);
        EXPECT_FLOAT_EQ(bounds.y + bounds.h / 2, c.centre.y);

        // No frame is stepped between the press and the check, so the pressed image has to appear
        // during the touch dispatch itself.
        press(c.centre);
        EXPECT_TRUE(visibleImage("img_btnbackdethov.png"));
        release(c.centre);
        EXPECT_TRUE(entered.empty()); // from the standard screen change's timer, not the touch
        engine().step();
        // Comparing the whole vector shows that one frame was enough for the change and that the
        // target was entered just once.
        EXPECT_EQ(entered, std::vector<std::string>{c.target});
        EXPECT_TRUE(stashesEmptyOnEntry.front());
        // About sixty frames give the screen change time to finish before the next case shows its
        // own screen.
        runFor(1000);
        // An empty screen takes the recorder's place, so a later entry of this target adds nothing
        // to the record.
        registerDrawing(c.target, [](eng::Group&) {});
    }
}

TEST_F(ScreenParts, TheGreyButtonIsAGroupWithItsImageAtTheOriginAndItsTextCentred) {
    // Both locals are captured by reference: the builder runs inside show() and the handler inside
    // press() and release(), while they are still alive.
    std::vector<eng::TouchPhase> phases;
    eng::GroupRef button;
    registerDrawing("cl_login", [&](eng::Group& screen) {
        button = greyButton("Forgotten your password?", 400, 46, [&](const eng::TouchEvent& e) {
            phases.push_back(e.phase);
            return true;
        });
        // Moving the group moves its contents. The image sits at the group's origin, so its canvas
        // corner equals this position.
        button->setPosition(200, 300);
        screen.insert(button);
    });
    show("cl_login");
    const auto image = visibleImage("img_btn_griggio.png");
    ASSERT_TRUE(image);
    EXPECT_FLOAT_EQ(image->canvasBounds().x, 200);
    EXPECT_FLOAT_EQ(image->canvasBounds().y, 300);
    EXPECT_FLOAT_EQ(image->canvasBounds().w, 400);
    EXPECT_FLOAT_EQ(image->canvasBounds().h, 46);
    const auto text = visibleText("Forgotten your password?");
    ASSERT_TRUE(text);
    // The button's middle is 200 + 400 / 2 = 400 across and 300 + 46 / 2 = 323 down.
    EXPECT_NEAR(centreOf(*text).x, 400, 0.5);
    EXPECT_NEAR(centreOf(*text).y, 323, 0.5);
    EXPECT_EQ(text->style().color.r, labelColour.r);
    EXPECT_EQ(text->style().weight, eng::FontWeight::Bold);

    press({400, 323});
    EXPECT_TRUE(visibleImage("img_btn_griggio_hov.png"));
    release({400, 323});
    // The handler receives each phase once, in order, in addition to the button's own change of
    // image.
    EXPECT_EQ(phases, (std::vector<eng::TouchPhase>{eng::TouchPhase::Began, eng::TouchPhase::Ended}));
}

TEST_F(ScreenParts, AGreyButtonWithoutHandlerStillTakesItsTouchesQuietly) {
    registerDrawing("cl_pwdrecovery", [](eng::Group& screen) {
        auto button = greyButton("Go to Login", 400, 46);
        button->setPosition(100, 500);
        screen.insert(button);
    });
    show("cl_pwdrecovery");
    // The button's middle: 100 + 400 / 2 = 300 and 500 + 46 / 2 = 523.
    tap({300, 523});
    // A few frames give anything the tap might have scheduled a chance to show itself; the screen
    // must still be there and the timer stash empty.
    runFor(50);
    EXPECT_TRUE(visibleText("Go to Login"));
    EXPECT_TRUE(context().timerStash.empty());
}

struct SortCase {
    const char* orderBy;
    const char* orderHow;
    const char* icon;
};

// GoogleTest prints a failing parameter through this operator, as in 'price' 'desc'. It finds it
// by argument type, so it stays in the namespace of SortCase.
std::ostream& operator<<(std::ostream& out, const SortCase& c) {
    return out << "'" << c.orderBy << "' '" << c.orderHow << "'";
}

// Choosing an icon name needs a context but no engine, so this suite does without the UI fixture.
class SortIcon : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortIcon, FollowsTheSortKeyAndDirection) {
    AppContext context;
    initAppContext(context, {"http://127.0.0.1:9", ""}, 0);
    // orderByGetImg() takes no arguments and works on the current context, so the local one is
    // installed before the call.
    setContext(&context);
    context.clConfig.orderBy = GetParam().orderBy;
    context.clConfig.orderHow = GetParam().orderHow;
    EXPECT_EQ(orderByGetImg(), GetParam().icon);
    // The context is a local, so the shared pointer is cleared before it dies. EXPECT_EQ does not
    // return early, so this line runs after a mismatch too.
    setContext(nullptr);
}

// Three keys in two directions have icons of their own. An empty or unknown key, a capital letter
// as in "Price", and an empty or unknown direction each give the default icon, so both values must
// match exactly.
INSTANTIATE_TEST_SUITE_P(OrderBy, SortIcon,
                         ::testing::Values(SortCase{"title", "asc", "img_ico_ordina_nome-crescente.png"},
                                           SortCase{"title", "desc", "img_ico_ordina_nome-decrescente.png"},
                                           SortCase{"price", "asc", "img_ico_ordina_prezzo-crescente.png"},
                                           SortCase{"price", "desc", "img_ico_ordina_prezzo-decrescente.png"},
                                           SortCase{"vote", "asc", "img_ico_ordina_voto-crescente.png"},
                                           SortCase{"vote", "desc", "img_ico_ordina_voto-decrescente.png"},
                                           SortCase{"", "", "img_ico_ordina_default.png"},
                                           SortCase{"", "asc", "img_ico_ordina_default.png"},
                                           SortCase{"rooms", "desc", "img_ico_ordina_default.png"},
                                           SortCase{"Price", "desc", "img_ico_ordina_default.png"},
                                           SortCase{"price", "", "img_ico_ordina_default.png"},
                                           SortCase{"price", "up", "img_ico_ordina_default.png"}));

TEST(ReturnFalseEvent, ClaimsNoPhaseOfATouch) {
    for (const eng::TouchPhase phase : {eng::TouchPhase::Began, eng::TouchPhase::Moved,
                                        eng::TouchPhase::Ended, eng::TouchPhase::Cancelled}) {
        // A fresh event with just the phase set, so nothing carries over from one phase to the
        // next.
        eng::TouchEvent event;
        event.phase = phase;
        EXPECT_FALSE(returnFalseEvent(event));
    }
}

TEST(SlashDate, HasNoLeadingZeros) {
    // The fields start with year, month and day, and the text reverses them: 2013, 3, 5 becomes
    // 5/3/2013.
    EXPECT_EQ(slashDate({2013, 3, 5, 0, 0, 0, 3}), "5/3/2013");
    EXPECT_EQ(slashDate({2012, 12, 25, 0, 0, 0, 3}), "25/12/2012");
}

} // namespace
} // namespace app
