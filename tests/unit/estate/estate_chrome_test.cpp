/*
 * Draws the parts shared by an estate's screens on an empty probe screen and checks what can be
 * seen and tapped: footer tabs, header, rating and zone, the date line and the control that adds a
 * favourite. A test calls start(), sets what it needs in context() and then calls draw(), because
 * the parts take their labels, record and favourites from the context while the screen is built.
 * After that it taps images by name, lets time run and reads `entered`, the list of screens
 * reached.
 */
#include "app/estate_chrome.h"
#include "app/favourites.h"
#include "app/header.h"
#include "app/screen_parts.h"
#include "estate_harness.h"

namespace app::estate_test {
namespace {

// The estate chrome drawn on a probe screen of a chosen type, from a record given as XML.
class EstateChrome : public EstateHarness {
protected:
    // Puts the record into the context, registers a scene for the page type and enters it; 50 ms
    // of frames then let the screen come up. A record that fails to parse ends this function at
    // the ASSERT, with no screen drawn.
    void draw(const std::string& pageType, const std::string& recordXml, bool withAddToFav = false) {
        const std::optional<eng::XmlNode> record = eng::readXml(recordXml, eng::XmlCharset::Latin1);
        ASSERT_TRUE(record.has_value());
        context().clConfig.currEstateTB = *record;
        engine().scenes().registerScene("page_" + pageType, [this, pageType, withAddToFav] {
            // Set before the parts are built: the footer picks its tabs and the pressed image by
            // the current page type.
            context().currPageType = pageType;
            eng::GroupRef screen = eng::Group::create();
            getMainMenu(screen);
            getLastSearchDates(*screen);
            if (withAddToFav) {
                addToFav = getAptAddToFav(*screen);
            }
            getAptHeader(*screen);
            getAptFooter(*screen);
            return screen;
        });
        enter(pageType);
        runFor(50);
    }

    // The footer's tab images in their order on screen, left to right.
    std::vector<eng::Stage::VisibleObject> tabs() {
        // The name part matches the pressed images (_hov) too. Sorted by x so that the tests do
        // not depend on the order in which the tabs were added.
        std::vector<eng::Stage::VisibleObject> found = visible("image", "img_apt_btn_");
        std::sort(found.begin(), found.end(),
                  [](const auto& a, const auto& b) { return a.bounds.x < b.bounds.x; });
        return found;
    }

    // Null until draw() is called with withAddToFav, and null after it when the estate is already
    // a favourite.
    eng::GroupRef addToFav;
};

// Has a map position but an empty video and guestbook 0, so the record itself asks for neither of
// those two tabs.
const char* const plainRecord =
    "<e><id>417</id><name>Casa Navona</name><rating>7</rating><a/><b/><zone>Piazza Navona</zone><d/>"
    "<map lat='1' lng='2'/><video/><guestbook>0</guestbook></e>";
// Differs in the video address and in guestbook 1, which bring in the two other tabs.
const char* const richRecord =
    "<e><id>417</id><name>Casa Navona</name><rating>7</rating><a/><b/><zone>Piazza Navona</zone><d/>"
    "<map lat='1' lng='2'/><video>http://media.example/417.mp4</video><guestbook>1</guestbook></e>";

TEST_F(EstateChrome, AndroidWithoutVideoOrGuestbookHasThreeCentredTabs) {
    start({"TestPhone", "Android", "2.3"});
    draw("apt_dett", plainRecord);
    const auto shown = tabs();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].object->label(), "img_apt_btn_info.png");
    EXPECT_EQ(shown[1].object->label(), "img_apt_btn_prices.png");
    EXPECT_EQ(shown[2].object->label(), "img_apt_btn_photos.png");
    const float left = shown.front().bounds.x;
    const float right = shown.back().bounds.x + shown.back().bounds.w;
    EXPECT_NEAR(left, 640 - right, 0.5f); // centred
    // Three tabs of 88 with two gaps of 15 take 294 of the 640 units, which leaves 173 on each
    // side.
    EXPECT_NEAR(shown[1].bounds.x - (shown[0].bounds.x + shown[0].bounds.w), 15, 0.5f);
    EXPECT_NEAR(shown[0].bounds.w, 88, 0.5f);
    EXPECT_EQ(imagesNamed("btn_big.png"), 1u);
    EXPECT_TRUE(textShown("BOOK NOW!"));
}

TEST_F(EstateChrome, IPhoneWithVideoAndGuestbookHasSixTabsInOrder) {
    start({"TestPhone", "iPhone OS", "6.1"});
    draw("apt_dett", richRecord);
    const auto shown = tabs();
    const std::vector<std::string> expected{"img_apt_btn_info.png",   "img_apt_btn_prices.png",
                                            "img_apt_btn_photos.png", "img_apt_btn_map.png",
                                            "img_apt_btn_video.png",  "img_apt_btn_guestbook.png"};
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shown[i].object->label(), expected[i]);
    }
    EXPECT_NEAR(shown.front().bounds.x, 640 - (shown.back().bounds.x + shown.back().bounds.w), 0.5f);
}

TEST_F(EstateChrome, FooterTabsFollowTheRules) {
    const auto read = [](const char* xml) {
        return estate::readEstateRecord(eng::readXml(xml, eng::XmlCharset::Latin1).value_or(eng::XmlNode{}));
    };
    const estate::EstateRecord plain = read(plainRecord);
    EXPECT_EQ(footerTabs(plain, "apt_dett", "Android"),
              (std::vector<FooterTab>{FooterTab::ExtraInfo, FooterTab::Prices, FooterTab::Photos}));
    // The record says guestbook 0, but the guestbook's own screen shows its tab regardless.
    EXPECT_EQ(footerTabs(plain, "apt_guestbook", "Android"),
              (std::vector<FooterTab>{FooterTab::ExtraInfo, FooterTab::Prices, FooterTab::Photos,
                                      FooterTab::Guestbook}));
    EXPECT_EQ(
        footerTabs(plain, "apt_dett", "iPhone OS"),
        (std::vector<FooterTab>{FooterTab::ExtraInfo, FooterTab::Prices, FooterTab::Photos, FooterTab::Map}));
    // The name has to be `iPhone OS` in full; `iPhone` alone gets no map tab.
    EXPECT_EQ(footerTabs(plain, "apt_dett", "iPhone"),
              (std::vector<FooterTab>{FooterTab::ExtraInfo, FooterTab::Prices, FooterTab::Photos}));
    EXPECT_EQ(footerTabs(read(richRecord), "apt_dett", "Android"),
              (std::vector<FooterTab>{FooterTab::ExtraInfo, FooterTab::Prices, FooterTab::Photos,
                                      FooterTab::Video, FooterTab::Guestbook}));
}

TEST_F(EstateChrome, OnItsOwnScreenATabShowsItsPressedImageAndDoesNothing) {
    start();
    draw("apt_extrainfo", plainRecord);
    // Entering the probe screen is over; cleared so that only what the tap sets off is counted.
    entered.clear();
    EXPECT_EQ(imagesNamed("img_apt_btn_info_hov.png"), 1u);
    EXPECT_EQ(imagesNamed("img_apt_btn_info.png"), 0u);
    ASSERT_TRUE(tapImage("img_apt_btn_info_hov.png"));
    runFor(100);
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(context().currPageType, "apt_extrainfo");
}

TEST_F(EstateChrome, TheGuestbookTabStandsOnItsOwnScreenWhateverTheFlag) {
    start();
    draw("apt_guestbook", plainRecord);
    EXPECT_EQ(imagesNamed("img_apt_btn_guestbook_hov.png"), 1u);
}

struct TabCase {
    const char* image;
    const char* screen;
};

// EstateChrome is already a fixture, so just the parameter interface is added to it; TestWithParam
// would bring in a second ::testing::Test base.
class EstateChromeTabs : public EstateChrome, public ::testing::WithParamInterface<TabCase> {};

TEST_P(EstateChromeTabs, ATabLeadsToItsScreen) {
    // The map tab needs this platform name and the guestbook tab needs the rich record, so both
    // are used for each case.
    start({"TestPhone", "iPhone OS", "6.1"});
    // This screen and the next are registered here, each as an empty group whose builder notes
    // that it was reached.
    engine().scenes().registerScene("page_apt_mappa", [this] {
        entered.push_back("apt_mappa");
        context().currPageType = "apt_mappa";
        return eng::Group::create();
    });
    engine().scenes().registerScene("page_apt_guestbook", [this] {
        entered.push_back("apt_guestbook");
        context().currPageType = "apt_guestbook";
        return eng::Group::create();
    });
    draw("apt_dett", richRecord);
    entered.clear();
    ASSERT_TRUE(tapImage(GetParam().image));
    runFor(100);
    EXPECT_EQ(entered, (std::vector<std::string>{GetParam().screen}));
}

// Video is left out because its tab changes no screen; it has a test of its own.
INSTANTIATE_TEST_SUITE_P(Tabs, EstateChromeTabs,
                         ::testing::Values(TabCase{"img_apt_btn_info.png", "apt_extrainfo"},
                                           TabCase{"img_apt_btn_prices.png", "apt_price"},
                                           TabCase{"img_apt_btn_photos.png", "apt_gallery"},
                                           TabCase{"img_apt_btn_map.png", "apt_mappa"},
                                           TabCase{"img_apt_btn_guestbook.png", "apt_guestbook"}));

TEST_F(EstateChrome, BookNowLeadsToTheBookingScreen) {
    start();
    draw("apt_dett", plainRecord);
    entered.clear();
    ASSERT_TRUE(tapImage("btn_big.png"));
    runFor(100);
    EXPECT_EQ(entered, (std::vector<std::string>{"apt_book"}));
}

TEST_F(EstateChrome, TheVideoTabPlaysWithoutAScreenChange) {
    start();
    draw("apt_dett", richRecord);
    entered.clear();
    ASSERT_TRUE(tapImage("img_apt_btn_video.png"));
    runFor(100);
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(context().currPageType, "apt_dett");
    EXPECT_TRUE(consoleHas("play video: http://media.example/417.mp4"));
}

TEST_F(EstateChrome, EmptyRatingAndZoneTakeTheirDefaults) {
    start();
    // Rating and zone are present but empty: 9 and Rome are shown instead. The map, video and
    // guestbook elements are absent altogether, which the reader and the parts must take too.
    draw("apt_dett", "<e><id>4</id><name>Casa</name><rating/><a/><b/><zone/></e>");
    EXPECT_EQ(imagesNamed("img_stellina_voto9.png"), 1u);
    EXPECT_TRUE(textShown("Rome"));
    EXPECT_EQ(imagesNamed("img_lineazone.png"), 1u);
}

TEST_F(EstateChrome, ALongNameIsSqueezedTo490Units) {
    start();
    draw("apt_dett", "<e><id>4</id><name>Appartamento Grande con Terrazza Panoramica sui Tetti di Roma</name>"
                     "<rating>5</rating><a/><b/><zone>Trastevere</zone></e>");
    const auto name = visible("text", "Appartamento Grande");
    ASSERT_EQ(name.size(), 1u);
    // canvasBounds() gives the width after scaling, so 490 is what shows on screen, and an xScale
    // below 1 tells that the text was squeezed, not cut off.
    EXPECT_NEAR(name[0].object->canvasBounds().w, 490, 1);
    EXPECT_LT(name[0].object->xScale, 1);

    const auto zone = visible("text", "Trastevere");
    ASSERT_EQ(zone.size(), 1u);
    EXPECT_FLOAT_EQ(zone[0].object->xScale, 1); // a short zone stays as it is
}

TEST_F(EstateChrome, NoAddToFavouritesControlForAFavourite) {
    start();
    // 417 is the id in plainRecord. It is set before draw(), as the choice to leave the control
    // out is made while the screen is built.
    context().clConfig.selectedEstates = {"417"};
    draw("apt_dett", plainRecord, true);
    EXPECT_EQ(addToFav, nullptr);
    EXPECT_EQ(imagesNamed("img_btnaddtofav.png"), 0u);
    EXPECT_EQ(imagesNamed("img_frecciaaddfav.png"), 0u);
}

TEST_F(EstateChrome, AddingUpdatesTheBadgeAtOnceAndTheControlLeaves) {
    start();
    draw("apt_dett", plainRecord, true);
    ASSERT_NE(addToFav, nullptr);
    EXPECT_EQ(imagesNamed("img_btnaddtofav.png"), 1u);
    ASSERT_EQ(imagesNamed("img_frecciaaddfav.png"), 1u);
    EXPECT_TRUE(context().gtStash.count("aptAddToFavArrow"));
    const auto badge = context().header.favouritesBadge.lock();
    ASSERT_NE(badge, nullptr);
    // With no favourites the badge exists but is hidden; the tap then has to show it and set its
    // text.
    EXPECT_FALSE(badge->isVisible);

    ASSERT_TRUE(tapImage("img_btnaddtofav.png"));
    // Read before runFor() is called: the list, the badge and the stash must not wait for the
    // movements to finish.
    EXPECT_EQ(context().clConfig.selectedEstates, (std::vector<std::string>{"417"}));
    EXPECT_TRUE(badge->isVisible);
    EXPECT_EQ(badge->text(), "1");
    EXPECT_FALSE(context().gtStash.count("aptAddToFavArrow"));
    EXPECT_EQ(context().transitionStash.size(), 2u);

    // The heart swells and settles back; the arrow fades away upwards; the button leaves to the right.
    runFor(150);
    const auto heart = context().header.favouritesButton.lock();
    ASSERT_NE(heart, nullptr);
    EXPECT_GT(heart->xScale, 1.1f);
    // By 1650 ms after the tap all three movements must be over.
    runFor(1500);
    EXPECT_FLOAT_EQ(heart->xScale, 1);
    EXPECT_EQ(imagesNamed("img_frecciaaddfav.png"), 0u);
    EXPECT_EQ(imagesNamed("img_btnaddtofav.png"), 0u);
    const eng::DisplayObject& button = *addToFav->children().front();
    // The button is still a child of the group, but at x 1200 it lies beyond the 640 units of the
    // screen and no longer counts as visible.
    EXPECT_FLOAT_EQ(button.x, 1200);

    // The header's heart now opens the favourites.
    engine().scenes().registerScene("page_lista_favoriti", [this] {
        entered.push_back("lista_favoriti");
        context().currPageType = "lista_favoriti";
        return eng::Group::create();
    });
    entered.clear();
    ASSERT_TRUE(tapImage("img_head_favoriteadd.png"));
    runFor(50);
    EXPECT_EQ(entered, (std::vector<std::string>{"lista_favoriti"}));
}

TEST_F(EstateChrome, ALongDateLineEndsBeforeTheButton) {
    start();
    // Labels are read while the screen is built, so they are replaced before draw().
    context().lbl["mobileDateFrom"] = "Soggiorno dal giorno";
    context().lbl["mobileDateTo"] = "fino al giorno";
    draw("apt_dett", plainRecord, true);
    const auto line = visible("text", "Soggiorno dal giorno");
    const auto button = visible("image", "img_btnaddtofav.png");
    ASSERT_EQ(line.size(), 1u);
    ASSERT_EQ(button.size(), 1u);
    EXPECT_LE(line[0].bounds.x + line[0].bounds.w, button[0].bounds.x);
}

TEST_F(EstateChrome, TheArrowBobsFiveUnits) {
    start();
    draw("apt_dett", plainRecord, true);
    const auto arrows = visible("image", "img_frecciaaddfav.png");
    ASSERT_EQ(arrows.size(), 1u);
    const eng::DisplayObjectRef arrow = arrows[0].object;
    // y grows downwards, so the lowest point is the largest y.
    float lowest = arrow->y;
    float highest = arrow->y;
    // 90 frames make 1.5 s, sampled once a frame. The turning points can fall between two samples,
    // hence the tolerance of 0.5 below.
    for (int frame = 0; frame < 90; ++frame) {
        runFor(1000.0 / 60.0);
        lowest = std::max(lowest, arrow->y);
        highest = std::min(highest, arrow->y);
    }
    EXPECT_NEAR(lowest - highest, 5, 0.5f);
}

TEST_F(EstateChrome, TheControlLiesUnderTheLanguagePicker) {
    start();
    draw("apt_dett", plainRecord, true);
    ASSERT_NE(addToFav, nullptr);
    // Children are drawn in list order, later ones on top, so the places in this list must run
    // strip, control, picker.
    const auto& children = addToFav->parent()->children();
    const auto at = std::find(children.begin(), children.end(), addToFav);
    ASSERT_NE(at, children.end());
    // The header's own panel, wherever it is, is drawn over the control.
    const eng::DisplayObjectRef picker = context().header.languagePanel.lock();
    ASSERT_NE(picker, nullptr);
    const auto pickerAt = std::find(children.begin(), children.end(), picker);
    ASSERT_NE(pickerAt, children.end());
    EXPECT_GT(pickerAt - children.begin(), at - children.begin());
    EXPECT_FLOAT_EQ(picker->y, langPanelRestY);
    // ... and over the date strip.
    const auto strip = std::find_if(children.begin(), children.end(),
                                    [](const auto& child) { return child->label() == "img_datebg.png"; });
    ASSERT_NE(strip, children.end());
    EXPECT_LT(strip - children.begin(), at - children.begin());
}

} // namespace
} // namespace app::estate_test
