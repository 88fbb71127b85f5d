/*
 * Runs the real detail screen in the headless engine and follows a visit from the request to the
 * finished page. On entry the screen draws its frame and asks for the estate; the answer is kept
 * in the context and drawn, and then up to three thumbnails are fetched one after another. The
 * tests judge this by recorded requests, visible images and texts, kept state and console lines.
 * Answers must be registered before the step that asks for them, and delayed ones hold a visit
 * open so that a test can leave or re-enter in the middle.
 */
#include "app/dates/date_text.h"
#include "app/estate_record.h"
#include "estate_harness.h"

#include <filesystem>

namespace app::estate_test {
namespace {

using DetailScreen = EstateHarness;

// Reads dates, guests and language from the context when called, so it must see the same values
// the screen sent. The id is passed apart, which lets a test name the estate it expects instead of
// trusting the context.
std::string expectedPlainBody(const AppContext& context, const std::string& id) {
    const ClConfig& c = context.clConfig;
    return "formpost=true&mobilexml=true&lang=" + std::to_string(c.langId) + "&id=" + id +
           "&dtS=" + dateText::dateToString(c.dataCheckin) +
           "&dtE=" + dateText::dateToString(c.dataCheckout) +
           "&numPers_adult=" + std::to_string(c.guestsNum) + "&numPers_childOver=0&numPers_childMin=0";
}

TEST_F(DetailScreen, SendsThePlainRequestExactly) {
    start();
    context().clConfig.guestsNum = 3;
    context().clConfig.langId = 5;
    serveEstate({});
    enter("apt_dett");
    EXPECT_EQ(context().currPageType, "apt_dett");
    // Only the request matters here, so the test does not wait for the answer to be drawn.
    ASSERT_TRUE(runUntil([&] { return server.requestsTo(detailPath).size() == 1; }));
    const test::RecordedRequest request = server.requestsTo(detailPath).front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, expectedPlainBody(context(), "417"));
    EXPECT_TRUE(request.queryValue("t").has_value());
    EXPECT_EQ(request.header("Content-Type").value_or(""), "application/x-www-form-urlencoded");
}

TEST_F(DetailScreen, KeepsTheRecordAndThePhotoList) {
    start();
    EstateAnswer answer;
    answer.photos = 10;
    serveEstate(answer);
    // Ten photos are listed but only three can be fetched, which is enough because the screen
    // shows no more than three.
    servePhotos("417", 3);
    enter("apt_dett");
    ASSERT_TRUE(settle());
    // The context keeps the record as an XML node, so it is read again each time its fields are
    // needed.
    EXPECT_EQ(estate::readEstateRecord(context().clConfig.currEstateTB).estateId, "417");
    EXPECT_EQ(context().clConfig.currEstateGallery.childCount(), 10u);
    EXPECT_TRUE(textShown("Casa Navona"));
    EXPECT_TRUE(textShown("Piazza Navona"));
    // The rating picks one ready-made picture, so rating 7 is a single image and not seven stars.
    EXPECT_EQ(imagesNamed("img_stellina_voto7.png"), 1u);
    EXPECT_EQ(imagesNamed("loading.png"), 0u); // the indicator went with the answer
}

TEST_F(DetailScreen, ADroppedLateAnswerLeavesTheKeptRecord) {
    start();
    const std::optional<eng::XmlNode> earlier =
        eng::readXml("<estate><id>12</id><name>Earlier estate</name></estate>", eng::XmlCharset::Latin1);
    ASSERT_TRUE(earlier.has_value());
    context().clConfig.currEstateTB = *earlier;
    // The 400 ms keep the answer on its way while the test leaves the screen.
    serveEstate({}, 400);
    enter("apt_dett");
    // Leaving before the request has arrived would test something else: a visit that perhaps never
    // sent anything.
    ASSERT_TRUE(runUntil([&] { return server.requestsTo(detailPath).size() == 1; }));
    enter("elsewhere");
    ASSERT_TRUE(settle());
    EXPECT_EQ(estate::readEstateRecord(context().clConfig.currEstateTB).estateName, "Earlier estate");
    // The late answer must touch neither the record nor the gallery, and no thumbnail may start
    // from it.
    EXPECT_EQ(context().clConfig.currEstateGallery.childCount(), 0u);
    EXPECT_TRUE(thumbnailRequests().empty());
}

TEST_F(DetailScreen, AnAnswerForAnEarlierBuildOfTheSameScreenIsDropped) {
    // The arrows and a language change rebuild the detail screen while currPageType stays "apt_dett".
    start();
    EstateAnswer slow;
    slow.name = "Slow estate";
    serveEstate(slow, 400);
    enter("apt_dett");
    ASSERT_TRUE(runUntil([&] { return server.requestsTo(detailPath).size() == 1; }));
    EstateAnswer fresh;
    fresh.name = "Fresh estate";
    // Replaces the slow answer for the second request only; the first is already waiting on the
    // server. The fresh answer therefore arrives first and the slow one last, where it would
    // overwrite the fresh record if it were accepted.
    serveEstate(fresh);
    enter("apt_dett");
    ASSERT_TRUE(settle());
    EXPECT_EQ(estate::readEstateRecord(context().clConfig.currEstateTB).estateName, "Fresh estate");
    EXPECT_FALSE(textShown("Slow estate"));
}

TEST_F(DetailScreen, ATransportErrorKeepsTheChromeAndTheIndicator) {
    start();
    test::Fixture broken = test::Fixture::text(plainAnswer({}, server.url()));
    // The connection breaks off after ten bytes, so the client sees a failed transfer and not a
    // short but complete answer.
    broken.dropAfterBytes = 10;
    server.on("POST", detailPath, broken);
    enter("apt_dett");
    ASSERT_TRUE(settle());
    // Only the start of the line is compared, as the rest is the transport's own wording.
    EXPECT_TRUE(std::any_of(consoleLines.begin(), consoleLines.end(), [](const std::string& line) {
        return line.rfind("Network error - download failed: ", 0) == 0;
    }));
    EXPECT_EQ(imagesNamed("loading.png"), 1u);
    // The back button and the date bar are drawn before the answer comes, so the user can still
    // leave a page that failed to load.
    EXPECT_EQ(imagesNamed("img_btnbackdet.png"), 1u);
    EXPECT_EQ(imagesNamed("img_datebg.png"), 1u);
    EXPECT_FALSE(textShown("Casa Navona"));
}

TEST_F(DetailScreen, ATransportErrorAfterTheUserLeftStillWritesItsLine) {
    start();
    test::Fixture broken = test::Fixture::text(plainAnswer({}, server.url()));
    broken.dropAfterBytes = 10;
    // The break comes 400 ms later, after the user has gone. Leaving discards a good answer
    // silently, but an error is still reported.
    broken.delayMs = 400;
    server.on("POST", detailPath, broken);
    enter("apt_dett");
    ASSERT_TRUE(runUntil([&] { return server.requestsTo(detailPath).size() == 1; }));
    enter("elsewhere");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(std::any_of(consoleLines.begin(), consoleLines.end(), [](const std::string& line) {
        return line.rfind("Network error - download failed: ", 0) == 0;
    }));
}

TEST_F(DetailScreen, AnAnswerWithoutARecordDrawsNothingMore) {
    start();
    // This parses as XML, so it passes the check for unreadable text and fails only at the next
    // step, where the root turns out to hold no record.
    server.on("POST", detailPath, test::Fixture::text("<html>not found</html>"));
    enter("apt_dett");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(consoleHas("no estate record"));
    EXPECT_TRUE(context().clConfig.currEstateTB.isAbsent() ||
                context().clConfig.currEstateTB.childCount() == 0);
    EXPECT_EQ(imagesNamed("btn_big.png"), 0u);
}

TEST_F(DetailScreen, TenPhotosGiveThreeThumbnailsFetchedInOrder) {
    start();
    EstateAnswer answer;
    answer.photos = 10;
    serveEstate(answer);
    // All ten are served, so a fourth request would succeed. The count of three below is thus the
    // screen's own limit and not a result of missing files.
    servePhotos("417", 10);
    enter("apt_dett");
    ASSERT_TRUE(settle());
    const auto requests = thumbnailRequests();
    ASSERT_EQ(requests.size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(requests[static_cast<std::size_t>(n - 1)].path, thumbnailPath("417", n));
        const std::string file = "apt_img_dett_417-" + std::to_string(n) + ".jpg";
        // Each download is saved under a name made of estate id and photo number, and the image on
        // screen is then shown from that file.
        EXPECT_TRUE(std::filesystem::exists(tempDir() + "/" + file)) << file;
        EXPECT_EQ(imagesNamed(file), 1u) << file;
    }
    // This picture fills a slot until its photo is there, so none may be left once all three have
    // arrived.
    EXPECT_EQ(imagesNamed("img_loading_imglista.png"), 0u);
}

TEST_F(DetailScreen, LeavingDuringTheSecondThumbnailStopsTheThird) {
    start();
    serveEstate({});
    servePhotos("417", 3);
    test::Fixture slow = test::Fixture::text(photoBytes(), 200, "image/png");
    slow.delayMs = 400;
    // Has to follow servePhotos(), which registers a quick answer for the same path that this one
    // replaces.
    server.on("GET", thumbnailPath("417", 2), slow);
    enter("apt_dett");
    // Two recorded requests mean that photo 1 is finished and photo 2 is under way, since the next
    // is asked for only after the one before.
    ASSERT_TRUE(runUntil([&] { return thumbnailRequests().size() == 2; }));
    enter("elsewhere");
    ASSERT_TRUE(settle());
    // Gives a wrongly continued walk ample time to send its third request, which would otherwise
    // go unnoticed.
    runFor(500);
    const auto requests = thumbnailRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, thumbnailPath("417", 2));
}

TEST_F(DetailScreen, AFailedThumbnailStopsTheWalkAndTheRestKeepTurning) {
    start();
    serveEstate({});
    server.on("GET", thumbnailPath("417", 1), test::Fixture::text(photoBytes(), 200, "image/png"));
    // No fixture for photo 2: the server answers 404, which is no image.
    enter("apt_dett");
    ASSERT_TRUE(settle());
    // The failed request for photo 2 counts as well; photo 3 is never asked for.
    EXPECT_EQ(thumbnailRequests().size(), 2u);
    EXPECT_TRUE(consoleHas("Network error - download failed"));
    EXPECT_EQ(imagesNamed("apt_img_dett_417-1.jpg"), 1u);
    // Slots 2 and 3 keep the placeholder: one failed, the other was never tried.
    EXPECT_EQ(imagesNamed("img_loading_imglista.png"), 2u);
}

TEST_F(DetailScreen, EveryVisitFetchesTheThumbnailsAgain) {
    start();
    serveEstate({});
    servePhotos("417", 3);
    enter("apt_dett");
    ASSERT_TRUE(settle());
    enter("elsewhere");
    enter("apt_dett");
    ASSERT_TRUE(settle());
    const auto requests = thumbnailRequests();
    // The files of the first visit are still named the same, yet they are not reused: three
    // requests for each visit make six, and index 3 is the first photo of the second visit.
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[3].path, thumbnailPath("417", 1));
    EXPECT_EQ(server.requestsTo(detailPath).size(), 2u);
}

TEST_F(DetailScreen, NoPhotosNoSlotsAndAMissingListIsNoted) {
    start();
    EstateAnswer answer;
    answer.withGallery = false;
    serveEstate(answer);
    enter("apt_dett");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(consoleHas("no gallery"));
    EXPECT_EQ(context().clConfig.currEstateGallery.childCount(), 0u);
    // A missing list is stored as a real, empty node, so later code can count its children without
    // first asking whether it exists.
    EXPECT_FALSE(context().clConfig.currEstateGallery.isAbsent());
    EXPECT_EQ(imagesNamed("img_loading_imglista.png"), 0u);
    EXPECT_TRUE(thumbnailRequests().empty());
}

TEST_F(DetailScreen, AnIdUnfitForAFileNameDownloadsNothing) {
    start();
    EstateAnswer answer;
    answer.id = "../417";
    serveEstate(answer);
    enter("apt_dett");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(thumbnailRequests().empty());
    // The slots are laid out from the photo list before any file name is needed. All three appear
    // and keep their placeholder, because without a usable name no download starts.
    EXPECT_EQ(imagesNamed("img_loading_imglista.png"), 3u);
    EXPECT_TRUE(std::any_of(consoleLines.begin(), consoleLines.end(), [](const std::string& line) {
        return line.rfind("estate id unfit for a file name", 0) == 0;
    }));
}

TEST_F(DetailScreen, AThumbnailOpensTheGallery) {
    start();
    serveEstate({});
    servePhotos("417", 3);
    enter("apt_dett");
    // The tap finds the image by its downloaded file name, so the photo has to be in place first;
    // until then the slot goes by the placeholder's name.
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tapImage("apt_img_dett_417-2.jpg"));
    runFor(100);
    // Comparing the whole list also proves that the tap opened the gallery once and no other stub.
    EXPECT_EQ(entered, (std::vector<std::string>{"apt_gallery"}));
}

TEST_F(DetailScreen, ThePriceBoxShowsOnlyTheRowsThatApply) {
    start();
    EstateAnswer answer; // long stay "0,00", special offer "35,00", no agency fee
    serveEstate(answer);
    enter("apt_dett");
    ASSERT_TRUE(settle());
    // Labels get a colon and amounts a euro sign. The special offer arrives as 35,00 and is shown
    // as -35,00, being a deduction.
    for (const char* shown :
         {"Total rate:", "Special offer:", "Total price:", "Deposit:", "Balance on arrival:",
          "1.035,00\u20ac", "-35,00\u20ac", "1.000,00\u20ac", "300,00\u20ac", "700,00\u20ac"}) {
        EXPECT_TRUE(textShown(shown)) << shown;
    }
    // A long stay of "0,00" and an empty fee both mean none, so their rows are left out instead of
    // showing a zero.
    EXPECT_FALSE(textShown("Long stay discount"));
    EXPECT_FALSE(textShown("Agency fee"));
    EXPECT_EQ(imagesNamed("img_totalpricebg.png"), 1u);
    // The rows close up: special offer right under the rate, the total bar right under it.
    const auto rate = visible("text", "Total rate:");
    const auto offer = visible("text", "Special offer:");
    const auto total = visible("text", "Total price:");
    // Stops the test before the [0] accesses below, which would be undefined on an empty list.
    ASSERT_FALSE(rate.empty() || offer.empty() || total.empty());
    EXPECT_LT(rate[0].bounds.y, offer[0].bounds.y);
    // These are upper limits on the distance and not exact positions, so small layout changes pass
    // while a gap left for an omitted row should not.
    EXPECT_LT(offer[0].bounds.y - rate[0].bounds.y, 45);
    EXPECT_LT(total[0].bounds.y - offer[0].bounds.y, 70);
}

// A position in the last result list, counted from 1, with the list's length and the arrows
// expected there. Index 0 goes with an empty list.
struct ArrowCase {
    int index;
    int ids;
    bool previous;
    bool next;
};

class DetailArrows : public EstateHarness, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(DetailArrows, OnlyArrowsThatLeadToAnId) {
    const ArrowCase& c = GetParam();
    start();
    // Set after start(), which creates the context these values live in, and before enter(), as
    // the arrows depend on them.
    context().clConfig.currEstateIndex = c.index;
    for (int i = 1; i <= c.ids; ++i) {
        context().clConfig.lastEstateListIds.push_back(std::to_string(100 + i));
    }
    serveEstate({});
    servePhotos("417", 3);
    enter("apt_dett");
    ASSERT_TRUE(settle());
    EXPECT_EQ(imagesNamed("img_slide_apt_sx.png"), c.previous ? 1u : 0u);
    EXPECT_EQ(imagesNamed("img_slide_apt_dx.png"), c.next ? 1u : 0u);
}

// An arrow appears only if its neighbour is in the list. At 6 of 5 the previous place, 5, exists
// and the next, 7, does not; at 9 of 5 both 8 and 10 fall outside, so neither arrow is shown.
INSTANTIATE_TEST_SUITE_P(Positions, DetailArrows,
                         ::testing::Values(ArrowCase{1, 5, false, true}, ArrowCase{5, 5, true, false},
                                           ArrowCase{3, 5, true, true}, ArrowCase{1, 1, false, false},
                                           ArrowCase{0, 0, false, false},
                                           // opened from the favourites after a shorter new search
                                           ArrowCase{9, 5, false, false}, ArrowCase{6, 5, true, false}));

TEST_F(DetailScreen, TheNextArrowSlidesAndPassesThroughTheReloader) {
    start();
    context().clConfig.currEstateIndex = 1;
    context().clConfig.lastEstateListIds = {"417", "530", "601"};
    serveEstate({});
    servePhotos("417", 3);
    enter("apt_dett");
    ASSERT_TRUE(settle());

    const auto arrows = visible("image", "img_slide_apt_dx.png");
    ASSERT_EQ(arrows.size(), 1u);
    const eng::DisplayObjectRef arrow = arrows[0].object;
    const eng::Rect rest = arrow->canvasBounds();
    // The arrow is 72 wide on a canvas of 640. At rest it starts at 596 and ends at 668, and slid
    // in it starts at 568 and ends exactly at 640.
    EXPECT_FLOAT_EQ(rest.x, 640 - 72 + 28); // 28 units lie beyond the right edge
    // At x = 616 the point lies on the arrow both at rest and after the slide, so the release
    // still hits it.
    const eng::Vec2 at{rest.x + 20, rest.y + rest.h / 2};
    touch(eng::TouchPhase::Began, at, at);
    runFor(300);
    EXPECT_FLOAT_EQ(arrow->canvasBounds().x, 640 - 72); // slid fully into view
    touch(eng::TouchPhase::Ended, at, at);
    runFor(100);
    EXPECT_EQ(context().clConfig.currEstateIndex, 1); // not yet: 200 ms after the release
    // The new estate is registered in the gap between the release and the delayed move, so that
    // the second detail request gets it.
    EstateAnswer next;
    next.id = "530";
    next.name = "Next estate";
    serveEstate(next);
    servePhotos("530", 3);
    // Together with the 100 ms before, this passes the 200 ms mark after the release, when index
    // and id change.
    runFor(150);
    EXPECT_EQ(context().clConfig.currEstateIndex, 2);
    EXPECT_EQ(context().clConfig.currEstateID, "530");
    EXPECT_EQ(context().currPageType, "apt_dett"); // the reloader keeps it
    // The reloader works before the detail screen is rebuilt, so the wait is for the new name on
    // screen and not for a fixed time.
    ASSERT_TRUE(runUntil([&] { return textShown("Next estate"); }));
    const auto requests = server.requestsTo(detailPath);
    ASSERT_EQ(requests.size(), 2u);
    // The second body must carry the id taken from the list, 530, with the same stay as before.
    EXPECT_EQ(requests[1].body, expectedPlainBody(context(), "530"));
    EXPECT_FALSE(server.requestsTo("/webservice/contLabelXml.aspx").empty());
}

TEST_F(DetailScreen, TheBackButtonLeadsToTheResults) {
    start();
    // The common stubs do not include the result list, so this test adds its own after start() and
    // before the tap that leads there.
    engine().scenes().registerScene("page_lista_search", [this] {
        entered.push_back("lista_search");
        context().currPageType = "lista_search";
        return eng::Group::create();
    });
    serveEstate({});
    servePhotos("417", 3);
    enter("apt_dett");
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tapImage("img_btnbackdet.png"));
    runFor(100);
    EXPECT_EQ(entered, (std::vector<std::string>{"lista_search"}));
}

} // namespace
} // namespace app::estate_test
