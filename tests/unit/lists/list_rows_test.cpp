/*
 * Exercises the rows of the list screens: which thumbnails are fetched and when, what is kept in
 * the temporary folder, how the counter follows the scroll position, and when a touch opens an
 * estate rather than scrolling. Thumbnails are fetched in a walk down the rows that starts when
 * the list is filled and again when it comes to rest. Tests therefore set up answers and cached
 * files first, enter the screen, settle, and then compare the recorded requests. A drag needs its
 * own settle before the next check.
 */
#include "list_harness.h"
#include "tests/support/picture_bytes.h"

#include <filesystem>
#include <fstream>

namespace app::lists_test {
namespace {

using ListRows = ListScreens;

// Builds paths in the form estates() registers them. Compared with the recorded GET requests, the
// result checks order and repeats as well as presence.
std::vector<std::string> thumbs(std::initializer_list<int> ids) {
    std::vector<std::string> paths;
    for (int id : ids) {
        paths.push_back("/thumb/" + std::to_string(id) + ".jpg");
    }
    return paths;
}

TEST_F(ListRows, AtTheTopOnlyTheFirstFourOfEightThumbnailsAreFetchedAndRowFiveAfter160Units) {
    answerList(listAnswer(estates(8)));
    enter("lista_search");
    ASSERT_TRUE(settle());
    // Three rows fit in the window, and the fourth is fetched ahead of being seen.
    EXPECT_EQ(thumbnailRequests(), thumbs({1, 2, 3, 4}));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path{tempDir()} / "apt_img_4.jpg"));
    EXPECT_EQ(visible("image", "apt_img_").size(), 3u); // row 4 lies below the window

    drag(rowCentre(2), {rowCentre(2).x, rowCentre(2).y - 100});
    ASSERT_TRUE(settle());
    EXPECT_EQ(thumbnailRequests(), thumbs({1, 2, 3, 4}));

    // This adds 60 to the 100 already scrolled. At 100 units row 5 was still not due; at 160 it is
    // fetched, and the first four are not requested again.
    drag(rowCentre(2), {rowCentre(2).x, rowCentre(2).y - 60});
    ASSERT_TRUE(settle());
    EXPECT_EQ(thumbnailRequests(), thumbs({1, 2, 3, 4, 5}));
    EXPECT_TRUE(entered.empty());
}

TEST_F(ListRows, ACachedThumbnailIsShownWithoutADownloadEvenWhenTheAddressChanged) {
    std::vector<Estate> list = estates(3);
    // The cache goes by estate id, not by address, so a request for the moved address would mean
    // that the cached file was overlooked.
    list[0].thumbnail = server.url() + "/moved/1.jpg";
    writeCached("1");
    answerList(listAnswer(list));
    enter("lista_search");
    // Shown with the rows, before any download has completed.
    ASSERT_TRUE(runUntil([&] { return textShown("Estate 1"); }));
    EXPECT_TRUE(imageShown("apt_img_1.jpg"));
    EXPECT_FALSE(imageShown("apt_img_2.jpg"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(thumbnailRequests(), thumbs({2, 3}));
    EXPECT_EQ(visible("image", "apt_img_1.jpg").size(), 1u);
}

TEST_F(ListRows, BothListScreensShareTheCachedFiles) {
    answerList(listAnswer(estates(2)));
    enter("lista_search");
    ASSERT_TRUE(settle());
    ASSERT_EQ(thumbnailRequests().size(), 2u);
    // Needed before entering, since the favourites screen leaves again when nothing is selected.
    context().clConfig.selectedEstates = {"1", "2"};
    enter("lista_favoriti");
    ASSERT_TRUE(settle());
    // Still the two requests from the first screen: file names depend on the id alone, so the
    // second screen finds them.
    EXPECT_EQ(thumbnailRequests().size(), 2u);
    EXPECT_TRUE(imageShown("apt_img_1.jpg"));
    EXPECT_TRUE(imageShown("apt_img_2.jpg"));
}

TEST_F(ListRows, AnEmptyAddressEndsTheWalkUntilTheNextRest) {
    std::vector<Estate> list = estates(6);
    // Row 2 has no address, which counts as a failed download and stops the walk before row 3.
    list[1].thumbnail = "";
    answerList(listAnswer(list));
    enter("lista_search");
    ASSERT_TRUE(settle());
    EXPECT_EQ(thumbnailRequests(), thumbs({1}));
    EXPECT_TRUE(consoleHas("Network error - download failed"));
    // The row keeps its placeholder; the rows after it wait for the list to come to rest.
    EXPECT_EQ(visible("image", "apt_img_").size(), 1u);
    EXPECT_EQ(visible("image", "img_loading_imglista.png").size(), 3u); // row 1's lies under its thumbnail

    drag(rowCentre(2), {rowCentre(2).x, rowCentre(2).y - 50});
    ASSERT_TRUE(settle());
    // Coming to rest starts a new walk. It passes over row 2, which has already failed, and goes
    // on with rows 3 and 4.
    EXPECT_EQ(thumbnailRequests(), thumbs({1, 3, 4}));
}

TEST_F(ListRows, AFailedDownloadIsNotTriedAgainOnThisVisit) {
    std::vector<Estate> list = estates(3);
    list[0].thumbnail = server.url() + "/missing.jpg";
    test::Fixture broken = test::Fixture::text(thumbnail, 200, "image/jpeg");
    // The connection breaks after 10 bytes of a good picture, so the partial file must not remain
    // in the cache.
    broken.dropAfterBytes = 10;
    server.on("GET", "/missing.jpg", broken);
    answerList(listAnswer(list));
    enter("lista_search");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(consoleHas("Network error - download failed"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path{tempDir()} / "apt_img_1.jpg"));
    drag(rowCentre(2), {rowCentre(2).x, rowCentre(2).y - 30});
    ASSERT_TRUE(settle());
    const auto requests = thumbnailRequests();
    // The rest after the drag starts another walk, which must leave the failed row alone.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/missing.jpg"), 1);
    EXPECT_EQ(requests.size(), 3u); // rows 2 and 3 came after the rest
}

TEST_F(ListRows, AnAnswerThatIsNoPictureFailsLikeAMissingDownload) {
    std::vector<Estate> list = estates(3);
    // Has to come after estates(3), which registers a good picture for the same path.
    server.on("GET", "/thumb/1.jpg", test::Fixture::text("<html>Not Found</html>", 404, "text/html"));
    answerList(listAnswer(list));
    enter("lista_search");
    ASSERT_TRUE(settle());
    // The failure ends the walk here too, so rows 2 and 3 are not requested.
    EXPECT_EQ(thumbnailRequests(), thumbs({1}));
    EXPECT_TRUE(consoleHas("Network error - download failed"));
    EXPECT_FALSE(imageShown("apt_img_1.jpg"));
}

TEST_F(ListRows, ACachedFileThatIsNoPictureIsFetchedAgain) {
    {
        // The inner block closes the stream, so the bytes are on disk before the screen looks for
        // the file.
        std::ofstream broken{std::filesystem::path{tempDir()} / "apt_img_1.jpg", std::ios::binary};
        broken << "<html>oops</html>";
    }
    answerList(listAnswer(estates(1)));
    enter("lista_search");
    ASSERT_TRUE(settle());
    EXPECT_EQ(thumbnailRequests(), thumbs({1}));
    frames(40); // the image cache looks at files of the temporary folder again now and then
    EXPECT_TRUE(imageShown("apt_img_1.jpg"));
    // The size of the served picture shows that the download replaced the bad file.
    EXPECT_EQ(std::filesystem::file_size(std::filesystem::path{tempDir()} / "apt_img_1.jpg"),
              thumbnail.size());
}

// A picture that declares more pixels than the screen could use, or that is of another format whatever it is
// called, is refused before decoding: it fails like a missing download, the placeholder keeps turning and
// the refused file is not kept.
TEST_F(ListRows, APictureRefusedByItsHeaderFailsLikeAMissingDownload) {
    // The explicit length of 16 is needed because the bytes include zeros: without it the string
    // would end at the first one and be empty.
    const std::string refusedBodies[] = {test::declaredPngBytes(20000, 20000),
                                         std::string{"\0\0\x01\0\x01\0\xFF\xFF\0\0\x01\0\x20\0\0\0", 16}};
    for (const std::string& body : refusedBodies) {
        // Forgets the previous round's requests, so the check below sees this round alone. The
        // answers must be registered after it.
        server.clear();
        answerList(listAnswer(estates(3)));
        server.on("GET", "/thumb/1.jpg", test::Fixture::text(body, 200, "image/jpeg"));
        // The second round enters the screen anew and must request row 1 again: a failure is
        // remembered for one visit only.
        enter("lista_search");
        ASSERT_TRUE(settle());
        EXPECT_EQ(thumbnailRequests(), thumbs({1}));
        EXPECT_TRUE(consoleHasLineStarting("picture refused: apt_img_1.jpg"));
        EXPECT_TRUE(consoleHas("Network error - download failed"));
        EXPECT_FALSE(imageShown("apt_img_1.jpg"));
        EXPECT_EQ(visible("image", "img_loading_imglista.png").size(), 3u);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path{tempDir()} / "apt_img_1.jpg"));
    }
}

TEST_F(ListRows, ACachedPictureThatIsRefusedCountsAsAbsent) {
    {
        std::ofstream bomb{std::filesystem::path{tempDir()} / "apt_img_1.jpg", std::ios::binary};
        // The file exists under the right name but declares 20000 by 20000 pixels. Finding a file
        // is therefore not enough to skip the download; it must also pass the header check.
        bomb << test::declaredPngBytes(20000, 20000);
    }
    answerList(listAnswer(estates(1)));
    enter("lista_search");
    ASSERT_TRUE(settle());
    EXPECT_EQ(thumbnailRequests(), thumbs({1}));
    frames(40);
    EXPECT_TRUE(imageShown("apt_img_1.jpg"));
    EXPECT_EQ(std::filesystem::file_size(std::filesystem::path{tempDir()} / "apt_img_1.jpg"),
              thumbnail.size());
}

TEST_F(ListRows, AnIdThatIsNoNumberNamesNoFileAndFetchesNothing) {
    std::vector<Estate> list = estates(2);
    list[0].id = "../../etc/x";
    answerList(listAnswer(list));
    enter("lista_search");
    ASSERT_TRUE(settle());
    // Unlike a failed download, a row without a usable file name is skipped and the walk goes on
    // to row 2.
    EXPECT_EQ(thumbnailRequests(), thumbs({2}));
    EXPECT_TRUE(consoleHas("thumbnail skipped: the estate id is not a number"));
    // The id contains parent-folder steps, so no file name in the temporary folder may carry any
    // part of them.
    for (const auto& entry : std::filesystem::directory_iterator{tempDir()}) {
        EXPECT_EQ(entry.path().filename().string().find(".."), std::string::npos);
    }
    EXPECT_EQ(context().clConfig.lastEstateListIds,
              (std::vector<std::string>{"../../etc/x", "2"})); // still a row that opens
}

TEST_F(ListRows, TwoEstatesCountTwoOfTwoBeforeAndAfterADrag) {
    answerList(listAnswer(estates(2)));
    enter("lista_search");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(textShown("2/2"));
    // Two rows do not fill the window, so the list has nowhere to scroll, and the counter stays
    // capped at the total.
    drag(rowCentre(1), {rowCentre(1).x, rowCentre(1).y - 150});
    ASSERT_TRUE(settle());
    EXPECT_TRUE(textShown("2/2"));
    EXPECT_TRUE(entered.empty());
}

TEST_F(ListRows, TenEstatesCountThreeThenFiveAfterRestingFourHundredFiveUnitsDown) {
    answerList(listAnswer(estates(10)));
    enter("lista_search");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(textShown("3/10"));
    // 405 units are exactly two rows of 202.5, so two rows lie above the window and the counter
    // shows 2 + 3 = 5.
    drag(rowCentre(3), {rowCentre(3).x, rowCentre(3).y - 405});
    ASSERT_TRUE(settle());
    EXPECT_TRUE(textShown("5/10"));
    EXPECT_FALSE(textShown("3/10"));

    // A new order draws a new answer from the top: the counter starts again.
    answerList(listAnswer(estates(7)));
    // The first tap opens the choice of orders and the second picks one, which sends the new
    // request. The seven-estate answer is registered before either.
    ASSERT_TRUE(tapImage("img_btn_ordina.png"));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tapImage("img_ico_ordina_nome-crescente.png"));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(textShown("3/7"));
    EXPECT_TRUE(textShown("Estate 1"));
}

TEST_F(ListRows, AMoveOfSixUnitsScrollsAndOneOfFiveOpensTheEstate) {
    answerList(listAnswer(estates(10)));
    enter("lista_search");
    ASSERT_TRUE(settle());

    struct Move {
        eng::Vec2 by;
        bool opens;
    };
    // The limit applies to each axis by itself, not to the distance: (5, -5) is about 7.07 units
    // long and still opens the estate, while 6 along one axis scrolls.
    const Move moves[] = {
        {{0, -6}, false}, {{6, 0}, false}, {{-6, 0}, false}, {{5, -5}, true}, {{-5, 5}, true}};
    for (const Move& move : moves) {
        entered.clear();
        // Entered anew for each move, because one that opened an estate has left the list, and one
        // that scrolled may have shifted it.
        enter("lista_search");
        ASSERT_TRUE(settle());
        const eng::Vec2 from = rowCentre(2);
        const eng::Vec2 to{from.x + move.by.x, from.y + move.by.y};
        touch(eng::TouchPhase::Began, from, from);
        touch(eng::TouchPhase::Moved, to, from);
        frames(1);
        touch(eng::TouchPhase::Ended, to, from);
        ASSERT_TRUE(settle());
        if (move.opens) {
            ASSERT_EQ(entered.size(), 1u) << move.by.x << "," << move.by.y;
            EXPECT_EQ(entered[0].screen, "apt_dett");
            EXPECT_EQ(entered[0].currEstateID, "2");
            EXPECT_EQ(entered[0].currEstateIndex, 2);
        } else {
            EXPECT_TRUE(entered.empty()) << move.by.x << "," << move.by.y;
        }
    }
}

TEST_F(ListRows, AScrolledMoveShowsThePressedRowNoLonger) {
    answerList(listAnswer(estates(10)));
    enter("lista_search");
    ASSERT_TRUE(settle());
    const eng::Vec2 from = rowCentre(1);
    touch(eng::TouchPhase::Began, from, from);
    EXPECT_TRUE(imageShown("img_bg_riga_hov.png"));
    touch(eng::TouchPhase::Moved, {from.x, from.y - 40}, from);
    // Checked while the finger is still down: the move itself must drop the pressed look, not the
    // end of the touch.
    EXPECT_FALSE(imageShown("img_bg_riga_hov.png"));
    touch(eng::TouchPhase::Ended, {from.x, from.y - 40}, from);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(entered.empty());
}

TEST_F(ListRows, TheListComesBackWhereItWasAfterAVisitToAnEstate) {
    answerList(listAnswer(estates(10)));
    enter("lista_search");
    ASSERT_TRUE(settle());
    drag(rowCentre(3), {rowCentre(3).x, rowCentre(3).y - 405});
    ASSERT_TRUE(settle());
    // Row 4 now stands where row 2 stood.
    tapAt({320, rowCentre(4).y - 405});
    ASSERT_TRUE(settle());
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].currEstateID, "4");
    EXPECT_EQ(entered[0].currEstateIndex, 4);
    // The position is the content's offset, negative when scrolled down, and it is stored when the
    // estate opens.
    EXPECT_FLOAT_EQ(entered[0].lastListPosition, -405);

    enter("lista_search");
    ASSERT_TRUE(settle());
    const auto rows = visible("text", "Estate 4");
    ASSERT_EQ(rows.size(), 1u);
    // Row 2's centre is at 639.5; less 91 gives the row's top, and 10 more the title's, so about
    // 558.5. Row 4 must be back there, within 6 units.
    EXPECT_NEAR(rows[0].bounds.y, rowCentre(2).y - 91 + 10, 6);
    // The stored position is used up by this return, so the next entry starts at the top without
    // anyone resetting it.
    EXPECT_FLOAT_EQ(context().clConfig.lastListPosition, 0);
    EXPECT_TRUE(textShown("5/10"));

    // A new search (the form sets the position back to 0) starts at the top.
    enter("lista_search");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(textShown("3/10"));
    EXPECT_TRUE(textShown("Estate 1"));
}

} // namespace
} // namespace app::lists_test
