/*
 * Checks the photo gallery of an estate, from the plan of addresses and file names to the screen
 * that downloads and shows the pictures. The screen fetches the planned photos one after another
 * into the temporary directory and builds the swipe view only when the last has arrived. A failure
 * or a change of screen ends this walk early. The tests keep a record and a photo list, set up the
 * server's answers, enter the screen and compare the requests made with those expected.
 */
#include "engine/widgets/swipe_view.h"
#include "screens/estate/gallery_downloads.h"
#include "screens/estate/gallery_placeholder.h"
#include "screens_harness.h"
#include "tests/support/picture_bytes.h"

#include <filesystem>

namespace app::estate_screens_test {
namespace {

class GalleryScreen : public ScreensHarness {
protected:
    // Keeps the record and the photo list under the same id before any screen is entered. The
    // photos themselves are served separately, so a test can let some of them fail.
    void startWith(int photos, const std::string& id = "417") {
        start();
        RecordSpec record;
        record.id = id;
        keepRecord(record);
        keepGallery(id, photos);
    }

    // Looks only at the direct children of the current scene. A null result is a valid answer,
    // which several tests use to show that no gallery was built.
    eng::SwipeViewRef swipeView() {
        for (const auto& child : engine().scenes().current()->children()) {
            if (auto view = std::dynamic_pointer_cast<eng::SwipeView>(child)) {
                return view;
            }
        }
        return nullptr;
    }

    std::vector<std::string> requestedPaths() {
        std::vector<std::string> paths;
        for (const auto& request : galleryRequests()) {
            paths.push_back(request.path);
        }
        return paths;
    }

    // Photo numbers start at 1 and both ends are included, so from 1 to 3 gives three paths.
    static std::vector<std::string> expectedPaths(const std::string& id, int from, int to) {
        std::vector<std::string> paths;
        for (int n = from; n <= to; ++n) {
            paths.push_back(galleryPath(id, n));
        }
        return paths;
    }
};

// The address joins the photo's host, the 640x360 cache folder and its large picture's path, while
// the second field is not used. File names come from the id and the position counted from 1. An id
// that is empty or holds a slash or a space gives no plan at all.
TEST(GalleryPlan, AddressesAndFileNamesByPosition) {
    const std::vector<estate::Photo> photos{{"http://img.example", "t1.jpg", "a/1.jpg"},
                                            {"https://cdn.example", "t2.jpg", "b/2.jpg"}};
    const auto plan = estate_ui::galleryPlan(photos, "417");
    ASSERT_TRUE(plan.has_value());
    ASSERT_EQ(plan->size(), 2u);
    EXPECT_EQ((*plan)[0].address, "http://img.example/cache/640x360/a/1.jpg");
    EXPECT_EQ((*plan)[0].fileName, "apt_img_big_417-1.jpg");
    EXPECT_EQ((*plan)[1].address, "https://cdn.example/cache/640x360/b/2.jpg");
    EXPECT_EQ((*plan)[1].fileName, "apt_img_big_417-2.jpg");
    for (const char* id : {"", "../417", "41 7", "417/1"}) {
        EXPECT_FALSE(estate_ui::galleryPlan(photos, id).has_value()) << id;
    }
}

TEST_F(GalleryScreen, TenPhotosDownloadTenFilesInOrderAndTheCounterRunsThroughThem) {
    startWith(10);
    servePhotos("417", 10);
    enter("apt_gallery");
    EXPECT_EQ(context().currPageType, "apt_gallery");
    EXPECT_EQ(imagesNamed("loading.png"), 1u);
    EXPECT_TRUE(textShown("loading..."));
    ASSERT_TRUE(settle());

    EXPECT_EQ(requestedPaths(), expectedPaths("417", 1, 10));
    EXPECT_TRUE(server.requestsTo(detailPath).empty()); // no estate request of its own
    for (int n = 1; n <= 10; ++n) {
        const std::string file = "apt_img_big_417-" + std::to_string(n) + ".jpg";
        EXPECT_TRUE(std::filesystem::exists(tempDir() + "/" + file)) << file;
        EXPECT_TRUE(consoleHas("Downloading: " + server.url() + galleryPath("417", n))) << n;
    }
    EXPECT_EQ(imagesNamed("loading.png"), 0u);
    EXPECT_FALSE(textShown("loading..."));

    const eng::SwipeViewRef view = swipeView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->count(), 10u);
    EXPECT_FLOAT_EQ(view->canvasBounds().y, 346);
    // The view fills the canvas from 346 down to its lower edge at 960.
    EXPECT_FLOAT_EQ(view->canvasBounds().h, 960 - 346);
    EXPECT_EQ(view->photos()[0]->fileName(), "apt_img_big_417-1.jpg");
    EXPECT_EQ(view->photos()[9]->fileName(), "apt_img_big_417-10.jpg");
    EXPECT_TRUE(textShown("1 of 10"));
    // Nine drags lead from the first photo to the tenth. Each waits for the slide to finish before
    // the counter is read.
    for (int n = 2; n <= 10; ++n) {
        drag(450, 300, 650);
        runFor(500);
        EXPECT_TRUE(textShown(std::to_string(n) + " of 10")) << n;
    }
    drag(450, 300, 650); // past the last: it slides back
    runFor(500);
    EXPECT_TRUE(textShown("10 of 10"));
}

TEST_F(GalleryScreen, LeavingDuringTheThirdDownloadStartsNoFurtherOneAndComingBackStartsAgain) {
    startWith(10);
    servePhotos("417", 10);
    // Set after servePhotos to replace its answer for photo 3. The delay leaves time to change
    // screens while that download is running.
    test::Fixture slow = test::Fixture::text(imageBytes(), 200, "image/png");
    slow.delayMs = 400;
    server.on("GET", galleryPath("417", 3), slow);
    enter("apt_gallery");
    // Downloads run one at a time, so a third request means that two photos are done and the third
    // is pending.
    ASSERT_TRUE(runUntil([&] { return galleryRequests().size() == 3; }));
    // The left screen may outlive the change (an effect still drawing it): only the screen-type test stops
    // the walk then.
    const eng::GroupRef leaving = engine().scenes().current();
    enter("elsewhere");
    ASSERT_TRUE(settle());
    runFor(500);
    EXPECT_EQ(requestedPaths(), expectedPaths("417", 1, 3));
    EXPECT_TRUE(leaving->removed());

    // Forgets the earlier requests as well as the answers, so the next comparison starts from an
    // empty list and the photos must be served again.
    server.clear();
    servePhotos("417", 10);
    enter("apt_gallery");
    ASSERT_TRUE(settle());
    EXPECT_EQ(requestedPaths(), expectedPaths("417", 1, 10));
    ASSERT_NE(swipeView(), nullptr);
}

TEST_F(GalleryScreen, AFailedDownloadStopsTheWalkAndKeepsTheIndicator) {
    startWith(5);
    servePhotos("417", 2); // photo 3 answers 404: no image
    enter("apt_gallery");
    ASSERT_TRUE(settle());
    // Gives a request for photo 4 time to appear if the walk had not stopped.
    runFor(300);
    EXPECT_EQ(requestedPaths(), expectedPaths("417", 1, 3));
    EXPECT_TRUE(consoleHas("Network error - download failed"));
    EXPECT_EQ(swipeView(), nullptr);
    EXPECT_EQ(imagesNamed("loading.png"), 1u);
    EXPECT_EQ(imagesNamed("apt_img_big_417-1.jpg"), 0u); // what arrived is not shown
    ASSERT_TRUE(tapImage("img_btnbackdet.png"));
    runFor(100);
    EXPECT_EQ(entered, (std::vector<std::string>{"apt_dett"}));
}

// A photo that declares 20000 x 20000 pixels is refused before decoding: the walk stops as for a failed
// download, the indicator keeps turning and the way back still works.
TEST_F(GalleryScreen, ARefusedPhotoStopsTheWalkAndKeepsTheIndicator) {
    startWith(3);
    servePhotos("417", 3);
    // The request itself succeeds with status 200, so the walk is stopped by the check of the
    // picture and not by the transfer.
    server.on("GET", galleryPath("417", 2),
              test::Fixture::text(test::declaredPngBytes(20000, 20000), 200, "image/jpeg"));
    enter("apt_gallery");
    ASSERT_TRUE(settle());
    runFor(300);
    EXPECT_EQ(requestedPaths(), expectedPaths("417", 1, 2));
    EXPECT_TRUE(consoleHasLineStarting("picture refused: apt_img_big_417-2.jpg"));
    EXPECT_TRUE(consoleHas("Network error - download failed"));
    EXPECT_EQ(swipeView(), nullptr);
    EXPECT_EQ(imagesNamed("loading.png"), 1u);
    ASSERT_TRUE(tapImage("img_btnbackdet.png"));
    runFor(100);
    EXPECT_EQ(entered, (std::vector<std::string>{"apt_dett"}));
}

TEST_F(GalleryScreen, EveryVisitDownloadsThePhotosAgainUnderTheSameNames) {
    startWith(2);
    servePhotos("417", 2);
    const std::string stale = tempDir() + "/apt_img_big_417-1.jpg";
    {
        std::ofstream out{stale};
        out << "stale";
    }
    enter("apt_gallery");
    ASSERT_TRUE(settle());
    // The size matches the served picture exactly, so nothing of the old content is left at the
    // end of the file.
    EXPECT_EQ(std::filesystem::file_size(stale), imageBytes().size());
    enter("elsewhere");
    enter("apt_gallery");
    ASSERT_TRUE(settle());
    // Two photos on each of two visits make four requests, so files from the first visit are not
    // reused.
    EXPECT_EQ(galleryRequests().size(), 4u);
}

// An empty photo list is a finished state with its own note, so the indicator goes away, unlike
// after a failed download.
TEST_F(GalleryScreen, AnEstateWithoutPhotosSaysSoInsteadOfTurning) {
    startWith(0);
    enter("apt_gallery");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(galleryRequests().empty());
    EXPECT_EQ(imagesNamed("loading.png"), 0u);
    EXPECT_TRUE(textShown(estate_ui::noPhotosNote));
    EXPECT_EQ(swipeView(), nullptr);
    EXPECT_TRUE(textShown("Casa Navona"));     // the estate header is there
    EXPECT_EQ(imagesNamed("btn_big.png"), 0u); // and no footer
}

TEST_F(GalleryScreen, AnIdUnfitForAFileNameDownloadsNothing) {
    // Photos are listed, but the id would lead out of the directory when used in a file name. It
    // is turned down before the first request and gets a different note from an empty list.
    startWith(3, "../417");
    enter("apt_gallery");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(galleryRequests().empty());
    EXPECT_TRUE(textShown(estate_ui::photosUnavailableNote));
    EXPECT_EQ(imagesNamed("loading.png"), 0u);
    EXPECT_EQ(consoleStarting("estate id unfit for a file name"), 1u);
}

// Even a single photo gets its counter. The back control and the date bar are drawn as on other
// estate screens, but the footer tabs and the add control are not.
TEST_F(GalleryScreen, ChromeInOrderWithoutFooterOrAddControl) {
    startWith(1);
    servePhotos("417", 1);
    enter("apt_gallery");
    ASSERT_TRUE(settle());
    EXPECT_EQ(imagesNamed("img_btnbackdet.png"), 1u);
    EXPECT_EQ(imagesNamed("img_datebg.png"), 1u);
    EXPECT_EQ(imagesNamed("img_lineazone.png"), 1u);
    EXPECT_EQ(imagesNamed("img_btnaddtofav.png"), 0u);
    EXPECT_EQ(imagesNamed("img_apt_btn_info.png"), 0u);
    EXPECT_TRUE(textShown("1 of 1"));
}

} // namespace
} // namespace app::estate_screens_test
