#include "app/favourites.h"
#include "app/header.h"
#include "app/navigation.h"
#include "engine/widgets/image_button.h"
#include "tests/support/ui_fixture.h"

#include <set>

namespace app {
namespace {

class Header : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        for (const char* type : {"lista_favoriti", "contactus", "cl_login", "apt_dett", "apt_price"}) {
            registerHeaderScreen(type);
        }
    }

    // The header's favourites button as last drawn.
    std::shared_ptr<eng::ImageButton> favouritesButton() { return context().header.favouritesButton.lock(); }

    // The Italian flag of the panel (the current language is English, so it stands nowhere else), in its
    // normal state.
    std::shared_ptr<eng::Image> panelFlag() {
        for (auto& image : imagesOnScreen("img_flag_it.png")) {
            if (image->isVisible) {
                return image;
            }
        }
        return nullptr;
    }

    // Where the picker panel is now (its group's y on the canvas).
    float panelY() {
        const auto flag = panelFlag();
        EXPECT_TRUE(flag);
        return flag ? flag->canvasBounds().y - flagTopInPanel_ : 0;
    }

    void rememberFlagOffset() {
        const auto flag = panelFlag();
        ASSERT_TRUE(flag);
        flagTopInPanel_ = flag->canvasBounds().y - langPanelRestY;
    }

    float flagTopInPanel_{0};
};

TEST_F(Header, OnTheFavouritesScreenTheActiveIconShowsTheCountAndDoesNothing) {
    context().clConfig.selectedEstates = {"12", "7", "30"};
    recordScreen("init_search");
    show("lista_favoriti");
    ASSERT_TRUE(visibleImage("img_head_favoriteadd_active.png"));
    EXPECT_FALSE(visibleImage("img_head_favoriteadd.png"));
    ASSERT_TRUE(visibleText("3"));
    tap(favouritesButton());
    runFor(100);
    EXPECT_EQ(engine().scenes().currentName(), "page_lista_favoriti");
}

TEST_F(Header, ElsewhereTheInactiveIconShowsTheCountAndOpensTheFavouritesAtOnce) {
    context().clConfig.selectedEstates = {"12", "7", "30"};
    show("apt_dett");
    recordScreen("lista_favoriti");
    ASSERT_TRUE(visibleImage("img_head_favoriteadd.png"));
    ASSERT_TRUE(visibleText("3"));
    bool pendingFired = false;
    stashTimer("booking return", 50, [&] { pendingFired = true; });

    tap(favouritesButton());
    // At once, inside the touch handling, with what the left screen left pending cancelled.
    ASSERT_EQ(entered, std::vector<std::string>{"lista_favoriti"});
    EXPECT_TRUE(stashesEmptyOnEntry.front());
    runFor(200);
    EXPECT_FALSE(pendingFired);
}

TEST_F(Header, WithNoFavouritesTheBadgeIsHiddenAndTheButtonDoesNothingOnEveryScreen) {
    for (const char* type : {"apt_dett", "contactus", "lista_favoriti"}) {
        SCOPED_TRACE(type);
        show(type);
        const auto badge = context().header.favouritesBadge.lock();
        ASSERT_TRUE(badge);
        EXPECT_FALSE(badge->isVisible);
        EXPECT_TRUE(visibleTexts("0").empty());
        const auto button = favouritesButton();
        tap(button);
        runFor(100);
        // Nothing was entered: the header drawn is still the same one, and nothing is pending.
        EXPECT_EQ(favouritesButton(), button);
        EXPECT_EQ(engine().scenes().currentName(), std::string{"page_"} + type);
        EXPECT_TRUE(context().timerStash.empty());
    }
}

TEST_F(Header, OnTheContactScreenFavouritesBringTheHighlightAndTheActiveIconWhichStillOpens) {
    context().clConfig.selectedEstates = {"4"};
    show("contactus");
    recordScreen("lista_favoriti");
    ASSERT_TRUE(visibleImage("img_evidenzia_contatti.png"));
    ASSERT_TRUE(visibleImage("img_head_favoriteadd_active.png"));
    const eng::Rect band = visibleImage("img_evidenzia_contatti.png")->canvasBounds();
    EXPECT_FLOAT_EQ(band.w, 92);
    EXPECT_FLOAT_EQ(band.h, 270);
    EXPECT_FLOAT_EQ(band.x + band.w, 640);
    EXPECT_LT(band.y, favouritesButton()->canvasBounds().y);
    tap(favouritesButton());
    EXPECT_EQ(entered, std::vector<std::string>{"lista_favoriti"});
}

TEST_F(Header, OnTheContactScreenWithoutFavouritesNeitherHighlightNorActiveIcon) {
    show("contactus");
    EXPECT_FALSE(visibleImage("img_evidenzia_contatti.png"));
    EXPECT_FALSE(visibleImage("img_head_favoriteadd_active.png"));
    EXPECT_TRUE(visibleImage("img_head_favoriteadd.png"));
    // Its own button is the active mail icon, which does nothing.
    ASSERT_TRUE(visibleImage("img_head_mail_active.png"));
    recordScreen("contactus");
    tap(visibleImage("img_head_mail_active.png"));
    runFor(100);
    EXPECT_TRUE(entered.empty());
}

TEST_F(Header, TheFirstFavouriteAddedOnAScreenShowsTheBadgeAndArmsTheButton) {
    show("apt_dett");
    recordScreen("lista_favoriti");
    tap(favouritesButton());
    EXPECT_TRUE(entered.empty());
    EXPECT_TRUE(selectedEstatesAddNew("12"));
    engine().step();
    ASSERT_TRUE(visibleText("1"));
    tap(favouritesButton());
    EXPECT_EQ(entered, std::vector<std::string>{"lista_favoriti"});
}

TEST_F(Header, AWelcomeLineOnlyForAClientWithAName) {
    context().clConfig.clId = "77";
    context().clConfig.clDett.name_full = "Maria Rossi";
    show("apt_dett");
    const auto greeting = visibleText("Welcome,");
    const auto name = visibleText("Maria Rossi");
    ASSERT_TRUE(greeting);
    ASSERT_TRUE(name);
    // Right-aligned together, left of the favourites button, the name under the greeting.
    const float buttonLeft = favouritesButton()->canvasBounds().x;
    EXPECT_NEAR(greeting->canvasBounds().x + greeting->canvasBounds().w,
                name->canvasBounds().x + name->canvasBounds().w, 0.5);
    EXPECT_LE(name->canvasBounds().x + name->canvasBounds().w, buttonLeft);
    EXPECT_GT(name->canvasBounds().y, greeting->canvasBounds().y);

    context().clConfig.clDett.name_full = "";
    show("apt_price");
    EXPECT_FALSE(visibleText("Welcome,"));

    context().clConfig.clId = "0";
    context().clConfig.clDett.name_full = "Maria Rossi";
    show("apt_dett");
    EXPECT_FALSE(visibleText("Welcome,"));
    EXPECT_FALSE(visibleText("Maria Rossi"));
}

TEST_F(Header, ContactAndLoginLeadToTheirScreensAfterTheTouchAndAreInertThere) {
    show("apt_dett");
    recordScreen("contactus");
    tap(visibleImage("img_head_mail.png"));
    // A standard screen change: not inside the touch handling, but from a timer.
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(context().timerStash.size(), 1u);
    engine().step();
    EXPECT_EQ(entered, std::vector<std::string>{"contactus"});
    EXPECT_TRUE(stashesEmptyOnEntry.back());

    runFor(1000);
    registerHeaderScreen("apt_dett");
    show("apt_dett");
    recordScreen("cl_login");
    tap(visibleImage("img_head_omino1.png"));
    engine().step();
    EXPECT_EQ(entered.back(), "cl_login");

    // On the login screen the login button shows its active image and does nothing, also for a logged-in
    // client.
    runFor(1000);
    registerHeaderScreen("cl_login");
    context().clConfig.clId = "5";
    context().clConfig.clDett.name_full = "Ann";
    show("cl_login");
    ASSERT_TRUE(visibleImage("img_head_login_active.png"));
    EXPECT_FALSE(visibleImage("img_head_omino1.png"));
    const size_t before = entered.size();
    tap(visibleImage("img_head_login_active.png"));
    runFor(100);
    EXPECT_EQ(entered.size(), before);
}

TEST_F(Header, TheLogoGoesHomeAtOnceAndCancelsWhatWasPending) {
    show("apt_dett");
    recordScreen("init_search");
    bool pendingFired = false;
    stashTimer("browser", 50, [&] { pendingFired = true; });
    tap(visibleImage("img_head_logo.png"));
    ASSERT_EQ(entered, std::vector<std::string>{"init_search"});
    EXPECT_TRUE(stashesEmptyOnEntry.front());
    runFor(200);
    EXPECT_FALSE(pendingFired);
}

TEST_F(Header, TheLogoDoesNothingWhenTheTouchEndsOffIt) {
    show("apt_dett");
    recordScreen("init_search");
    const eng::Vec2 onLogo = centreOf(*visibleImage("img_head_logo.png"));
    press(onLogo);
    release({onLogo.x, 600});
    runFor(100);
    EXPECT_TRUE(entered.empty());
}

TEST_F(Header, TheFlagsStandInTwoRowsOfFiveInTableOrder) {
    show("apt_dett");
    std::vector<eng::Rect> flags;
    for (const LangEntry& language : context().langTBL) {
        std::vector<std::shared_ptr<eng::Image>> found = imagesOnScreen("img_flag_" + language.code + ".png");
        // The current language's flag also stands on the language button; the panel's one is 71 x 52.
        std::erase_if(found, [](const auto& image) { return image->size().x != 71; });
        ASSERT_EQ(found.size(), 1u) << language.code;
        flags.push_back(found.front()->canvasBounds());
        EXPECT_FLOAT_EQ(flags.back().h, 52);
    }
    ASSERT_EQ(flags.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        const eng::Rect& first = flags[i / 5 * 5];
        EXPECT_FLOAT_EQ(flags[i].y, first.y) << i;
        EXPECT_NEAR(flags[i].x - first.x, static_cast<float>(i % 5) * 112, 0.01) << i;
    }
    EXPECT_GT(flags[5].y, flags[0].y);
    EXPECT_FLOAT_EQ(flags[5].x, flags[0].x);
    // At rest the whole panel lies above the canvas.
    for (const eng::Rect& flag : flags) {
        EXPECT_LT(flag.y + flag.h, 0);
    }
    // The language button carries the current language's flag at 55 x 40.
    const auto current = visibleImage("img_flag_en.png");
    ASSERT_TRUE(current);
    EXPECT_FLOAT_EQ(current->canvasBounds().w, 55);
    EXPECT_FLOAT_EQ(current->canvasBounds().h, 40);
}

TEST_F(Header, ThePickerOpensClosesAndAFlagSwitchesTheLanguage) {
    show("apt_dett");
    rememberFlagOffset();
    recordScreen("reloader");
    EXPECT_FLOAT_EQ(panelY(), langPanelRestY);

    tap(visibleImage("lang_sel_bg.png"));
    runFor(150);
    EXPECT_FLOAT_EQ(panelY(), langPanelRestY); // the slide waits 0.2 s
    runFor(600);
    EXPECT_NEAR(panelY(), langPanelShownY, 0.01);
    ASSERT_TRUE(visibleImage("lang_close.png"));

    tap(visibleImage("lang_close.png"));
    runFor(1100);
    EXPECT_NEAR(panelY(), langPanelRestY, 0.01);

    tap(visibleImage("lang_sel_bg.png"));
    runFor(750);
    const auto italian = visibleImage("img_flag_it.png");
    ASSERT_TRUE(italian);
    tap(italian);
    EXPECT_EQ(context().clConfig.langId, 1);
    runFor(400);
    EXPECT_TRUE(entered.empty());
    runFor(200);
    EXPECT_EQ(entered, std::vector<std::string>{"reloader"});
}

// The closed panel rests above the canvas, in view in a window taller than 2:3; a click on one of its flags
// there changes nothing.
TEST_F(Header, TheClosedPickerTakesNoTouchesInTheBandAboveTheCanvas) {
    show("apt_dett");
    recordScreen("reloader");
    const auto italian = panelFlag();
    ASSERT_TRUE(italian);
    const eng::Rect flag = italian->canvasBounds();
    ASSERT_LT(flag.y + flag.h, 0);
    tap(eng::Vec2{flag.x + flag.w / 2, flag.y + flag.h / 2});
    runFor(1000);
    EXPECT_EQ(context().clConfig.langId, 2);
    EXPECT_TRUE(entered.empty());
}

TEST_F(Header, TheHeaderKeepsItsPickerPanelForTheScreenItIsOn) {
    show("apt_dett");
    const auto first = context().header.languagePanel.lock();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), engine().scenes().current().get());
    EXPECT_FLOAT_EQ(first->y, langPanelRestY);
    // The flags are drawn inside it.
    const auto flag = panelFlag();
    ASSERT_TRUE(flag);
    const eng::Group* holder = flag->parent();
    while (holder != nullptr && holder != first.get()) {
        holder = holder->parent();
    }
    EXPECT_EQ(holder, first.get());
    // Opened, the kept panel is the one that moves.
    tap(visibleImage("lang_sel_bg.png"));
    runFor(750);
    EXPECT_NEAR(first->y, langPanelShownY, 0.01);

    // Another screen's header keeps its own panel; the first left with its screen.
    show("apt_price");
    const auto second = context().header.languagePanel.lock();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->parent(), engine().scenes().current().get());
    EXPECT_TRUE(first->removed());
}

TEST_F(Header, AChosenFlagSlidesThePanelJustOutOfView) {
    show("apt_dett");
    rememberFlagOffset();
    recordScreen("reloader");
    tap(visibleImage("lang_sel_bg.png"));
    runFor(750);
    tap(visibleImage("img_flag_de.png"));
    EXPECT_EQ(context().clConfig.langId, 5);
    runFor(450);
    // Before the reloader takes over, the panel is on its way up to -164.
    EXPECT_LT(panelY(), -20);
    EXPECT_GT(panelY(), langPanelChosenY - 0.01);
}

TEST_F(Header, TheOpenPanelKeepsTouchesFromWhatLiesBeneath) {
    show("apt_dett");
    recordScreen("init_search");
    tap(visibleImage("lang_sel_bg.png"));
    runFor(750);
    // The logo lies under the open panel's left part, between the flags.
    tap({20, 100});
    runFor(100);
    EXPECT_TRUE(entered.empty());
}

TEST_F(Header, ATapOnTheBackgroundClosesTheKeyboard) {
    struct Input : eng::TextInputTarget {
        void onTextInput(const std::string&) override {}
        void onTextEditing(const std::string&) override {}
        void onKey(eng::Key) override {}
        void onFocusLost() override { lost = true; }
        bool lost{false};
    };
    show("apt_dett");
    auto input = std::make_shared<Input>();
    engine().stage().setKeyboardFocus(input);
    ASSERT_TRUE(engine().stage().keyboardActive());
    tap({320, 700});
    EXPECT_FALSE(engine().stage().keyboardActive());
    EXPECT_TRUE(input->lost);
}

} // namespace
} // namespace app
