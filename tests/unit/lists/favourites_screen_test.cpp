#include "list_harness.h"
#include "screens/lists/page_lista_favoriti.h"
#include "tests/support/refusing_port.h"

namespace app::lists_test {
namespace {

const std::string labelsAnswer =
    "<?xml version=\"1.0\"?><labels><label><id>mobileSearchAllZones</id><txt>All "
    "zones</txt></label></labels>";

class FavouritesScreen : public ListScreens {
protected:
    void SetUp() override {
        ListScreens::SetUp();
        server.on("GET", "/webservice/mobileCssChange.xml", test::Fixture::text("<devices/>"));
        server.on("POST", "/webservice/contLabelXml.aspx", test::Fixture::text(labelsAnswer));
    }

    // The favourites are opened from the screen of that type.
    void openFrom(const std::string& type) {
        // This has to be set before entering, because the screen takes the current type as the one
        // to return to and then replaces it with its own.
        context().currPageType = type;
        enter("lista_favoriti");
    }

    // The delete button of row i (from 1) of a list at its top.
    static eng::Vec2 deleteButton(int i) { return {20 + 574, 346 + 202.5f * static_cast<float>(i - 1) + 26}; }
};

TEST_F(FavouritesScreen, TheRequestAsksForEveryZoneAndNamesTheFavouritesInOrder) {
    context().clConfig.selectedEstates = {"12", "7", "30"};
    // A chosen zone is set to show that it is not sent: the body below carries currZoneList=0,
    // while guests and sort order do come from the context.
    context().clConfig.selectedZone = {6, "Trevi Fountain"};
    context().clConfig.orderBy = "vote";
    context().clConfig.orderHow = "asc";
    context().clConfig.guestsNum = 4;
    answerList(listAnswer(estates(3)));
    openFrom("init_search");
    EXPECT_EQ(context().currPageType, "lista_favoriti");
    EXPECT_EQ(context().prevPageType, "init_search");
    ASSERT_TRUE(settle());
    const auto bodies = listBodies();
    ASSERT_EQ(bodies.size(), 1u);
    // The ids keep the order in which they were selected and are joined by a bar, which form
    // encoding turns into %7C.
    EXPECT_EQ(bodies[0],
              "formpost=true&mobilexml=true&lang=2&dtS=20130305&dtE=20130308&numPers_adult=4"
              "&numPers_childOver=0&numPers_childMin=0&currZoneList=0&preflist=12%7C7%7C30"
              "&orderBy=vote&orderHow=asc&title=&currConfigList=&prRange=1%7C999999&voteRange=0%7C10"
              "&agentID=0&currPage=0&numPerPage=1");
    EXPECT_TRUE(textShown("Your favourites"));
    EXPECT_TRUE(textShown("3/3"));
    EXPECT_TRUE(imageShown("img_btn_contatta.png"));
    EXPECT_TRUE(imageShown("img_btnbackdet.png"));
    EXPECT_EQ(visible("image", "img_btn_elimina.png").size(), 3u);
    EXPECT_TRUE(imageShown("img_head_favoriteadd_active.png"));
}

TEST_F(FavouritesScreen, DeletingDownToNoneReturnsToTheScreenItWasOpenedFrom) {
    context().clConfig.selectedEstates = {"1", "2", "3"};
    std::vector<Estate> list = estates(3);
    answerList(listAnswer(list));
    openFrom("apt_dett");
    ASSERT_TRUE(settle());
    entered.clear();

    // A deletion reloads the list at once, so the shorter answer has to be in place before the
    // tap.
    answerList(listAnswer({list[1], list[2]}));
    // Row 1's button is at x = 20 + 574 = 594 and y = 346 + 26 = 372, inside the row whose centre
    // is (320, 437). A touch passed on to the row would open the estate.
    tapAt(deleteButton(1));
    ASSERT_TRUE(settle());
    EXPECT_EQ(context().clConfig.selectedEstates, (std::vector<std::string>{"2", "3"}));
    EXPECT_FALSE(textShown("Estate 1"));
    EXPECT_TRUE(textShown("Estate 2"));
    EXPECT_TRUE(textShown("2/2"));
    EXPECT_TRUE(entered.empty()); // the delete button's touch never reached the row

    answerList(listAnswer({list[2]}));
    tapAt(deleteButton(1));
    ASSERT_TRUE(settle());
    // The remaining estate has moved up to row 1, so the same spot deletes it too.
    tapAt(deleteButton(1));
    ASSERT_TRUE(settle());

    const auto bodies = listBodies();
    // One request for the opening and one for each of the first two deletions. The third deletion
    // leaves nothing to ask for and goes back without a request.
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_NE(bodies[0].find("&preflist=1%7C2%7C3&"), std::string::npos);
    EXPECT_NE(bodies[1].find("&preflist=2%7C3&"), std::string::npos);
    EXPECT_NE(bodies[2].find("&preflist=3&"), std::string::npos);
    EXPECT_TRUE(context().clConfig.selectedEstates.empty());
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].screen, "apt_dett");
}

TEST_F(FavouritesScreen, AReloadThatFindsNothingClearsTheCounter) {
    context().clConfig.selectedEstates = {"1", "2", "3"};
    answerList(listAnswer(estates(3)));
    openFrom("init_search");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(textShown("3/3"));

    // The two left are no longer offered for these dates.
    answerList(emptyListAnswer);
    tapAt(deleteButton(1));
    ASSERT_TRUE(settle());
    // Only the deleted id leaves the selection. Favourites missing from the answer stay selected,
    // since they may be offered for other dates.
    EXPECT_EQ(context().clConfig.selectedEstates, (std::vector<std::string>{"2", "3"}));
    EXPECT_TRUE(textShown(page_lista_favoriti::noDataText));
    EXPECT_FALSE(textShown("3/3"));
    EXPECT_FALSE(imageShown("img_bg_contatore.png"));
    EXPECT_TRUE(imageShown("img_btnbackdet.png"));
}

TEST_F(FavouritesScreen, EnteredWithNoFavouritesItPassesThroughTheReloaderToTheSearchForm) {
    openFrom("apt_dett");
    // The type already names the search form while the scene change is still waiting, so the type
    // and the current scene disagree for a while.
    EXPECT_EQ(context().currPageType, "init_search");
    frames(20);
    EXPECT_NE(engine().scenes().currentName(), "page_reloader"); // 500 ms first
    ASSERT_TRUE(runUntil([&] { return engine().scenes().currentName() == "page_reloader"; }));
    ASSERT_TRUE(settle());
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].screen, "init_search");
    // Without favourites no list request may go out at all.
    EXPECT_TRUE(listBodies().empty());
}

TEST_F(FavouritesScreen, ARowStoresOnlyTheEstateIdBeforeTheDetailOpens) {
    context().clConfig.selectedEstates = {"1", "2"};
    // The index, position and id list are values this list would not produce itself: row 2 at the
    // top would give index 2, position 0 and ids 1 and 2. Finding them unchanged proves that the
    // state of the search results survives a visit to a favourite.
    context().clConfig.currEstateIndex = 6;
    context().clConfig.lastListPosition = -810;
    context().clConfig.lastEstateListIds = {"9", "8"};
    answerList(listAnswer(estates(2)));
    openFrom("lista_search");
    ASSERT_TRUE(settle());
    tapAt(rowCentre(2));
    ASSERT_TRUE(settle());
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].screen, "apt_dett");
    EXPECT_EQ(entered[0].currEstateID, "2");
    EXPECT_EQ(entered[0].currEstateIndex, 6);
    EXPECT_FLOAT_EQ(entered[0].lastListPosition, -810);
    EXPECT_EQ(context().clConfig.lastEstateListIds, (std::vector<std::string>{"9", "8"}));
}

TEST_F(FavouritesScreen, TheContactButtonSlidesUpToTheContactScreen) {
    context().clConfig.selectedEstates = {"1"};
    answerList(listAnswer(estates(1)));
    openFrom("init_search");
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tapImage("img_btn_contatta.png"));
    ASSERT_TRUE(settle());
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].screen, "contactus");
}

TEST_F(FavouritesScreen, ReenteringFromItselfKeepsWhereItWasOpenedFrom) {
    context().clConfig.selectedEstates = {"1"};
    answerList(listAnswer(estates(1)));
    openFrom("apt_price");
    ASSERT_TRUE(settle());
    // The current type is now the favourites screen's own. Were it stored as the previous type,
    // the way back would lead to this same screen.
    enter("lista_favoriti");
    ASSERT_TRUE(settle());
    EXPECT_EQ(context().prevPageType, "apt_price");
}

TEST_F(FavouritesScreen, NoMatchOrAFailedRequestSaysSoAndLeavesTheWayOut) {
    test::RefusingPort refusing;
    struct Case {
        std::string host;
        std::string answer;
    };
    // The three ways to end without rows: the marker, a total of 0 without the marker, and a
    // refused connection. In the last one the server's answer is never fetched, since the host
    // points elsewhere.
    const Case cases[] = {{server.url(), emptyListAnswer},
                          {server.url(), "<estates pagesTotalCount=\"0\"/>"},
                          {refusing.url(), ""}};
    for (const Case& c : cases) {
        context().requestHost = c.host;
        context().clConfig.selectedEstates = {"1", "2"};
        answerList(c.answer);
        openFrom("init_search");
        ASSERT_TRUE(settle());
        EXPECT_TRUE(textShown(page_lista_favoriti::noDataText)) << c.answer;
        EXPECT_FALSE(textShown("loading...")) << c.answer;
        EXPECT_TRUE(imageShown("img_head_logo.png"));
        // Cleared so that the count below covers just the tap on the back button in this round.
        entered.clear();
        ASSERT_TRUE(tapImage("img_btnbackdet.png")) << c.answer;
        ASSERT_TRUE(settle());
        ASSERT_EQ(entered.size(), 1u);
        EXPECT_EQ(entered[0].screen, "init_search");
    }
    // Checked once after the loop, as only the refused connection has to log this. rfind with
    // position 0 tests for a prefix, which leaves the rest of the message free.
    EXPECT_TRUE(std::any_of(consoleLines.begin(), consoleLines.end(), [](const std::string& l) {
        return l.rfind("Network error - download failed: ", 0) == 0;
    }));
}

} // namespace
} // namespace app::lists_test
