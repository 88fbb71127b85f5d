/*
 * Checks the extra-info screen of an estate, from the arithmetic of its amenity grid to the page
 * built from a served answer. The grid tests call the layout function directly with a count and a
 * width. The screen tests prepare a record and an answer, enter the screen, wait for it to settle
 * and then measure what is drawn. Content is stacked from the top, so a section that is left out
 * moves all that follows, and many checks compare distances between neighbours for that reason.
 */
#include "app/dates/date_text.h"
#include "app/screen_parts.h"
#include "screens/estate/extrainfo_amenity_grid.h"
#include "screens_harness.h"

#include <map>
#include <set>

namespace app::estate_screens_test {
namespace {

using estate_ui::amenityGridLayout;

// Fifteen of the app's amenity icons.
const std::vector<std::string> fifteenIcons{
    "img_srv_accesso_disabili.png", "img_srv_animali.png",        "img_srv_aria_condizionata.png",
    "img_srv_ascensore.png",        "img_srv_asciugacapelli.png", "img_srv_balcone.png",
    "img_srv_cassaforte.png",       "img_srv_cucina.png",         "img_srv_culla.png",
    "img_srv_ferro_stiro.png",      "img_srv_frigorifero.png",    "img_srv_lavastoviglie.png",
    "img_srv_lavatrice.png",        "img_srv_macchina_caffe.png", "img_srv_microonde.png"};

// ---- The grid rule ----

struct GridCase {
    // The sizes in rows must add up to count, because the test walks the cells by these row sizes.
    std::size_t count;
    float canvasWidth;
    std::vector<std::size_t> rows;
};

class AmenityGrid : public ::testing::TestWithParam<GridCase> {};

// A row can break before the canvas is full. At 640 the eighth icon would start at 25 + 7 * 77 =
// 564 and end at 636, still inside the canvas, yet it goes to the next row.
TEST_P(AmenityGrid, BreaksRowsWhereTheNextIconWouldLeaveTooLittleRoom) {
    const GridCase& c = GetParam();
    const auto layout = amenityGridLayout(c.count, c.canvasWidth);
    EXPECT_EQ(layout.rowSizes, c.rows);
    // Keeps the index i below within the cells.
    ASSERT_EQ(layout.cells.size(), c.count);
    // Every row starts at 25 and steps 77 (72 + 5) to the right; rows step 69 (64 + 5) down.
    std::size_t i{0};
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        for (std::size_t k = 0; k < c.rows[row]; ++k, ++i) {
            EXPECT_FLOAT_EQ(layout.cells[i].x, 25 + 77 * static_cast<float>(k)) << "icon " << i;
            EXPECT_FLOAT_EQ(layout.cells[i].y, 69 * static_cast<float>(row)) << "icon " << i;
        }
    }
    // The 5 units between rows are not counted after the last one: three rows give 3 * 69 - 5 =
    // 202. Without icons the height is 0, not -5.
    EXPECT_FLOAT_EQ(layout.height, c.rows.empty() ? 0 : 69 * static_cast<float>(c.rows.size()) - 5);
}

// At 400 a fifth icon would end at 25 + 4 * 77 + 72 = 405, so rows hold four. At 250 a third would
// end at 251, so rows hold two.
INSTANTIATE_TEST_SUITE_P(
    Counts, AmenityGrid,
    ::testing::Values(GridCase{0, 640, {}}, GridCase{1, 640, {1}}, GridCase{7, 640, {7}},
                      GridCase{8, 640, {7, 1}}, GridCase{15, 640, {7, 7, 1}}, GridCase{21, 640, {7, 7, 7}},
                      // The rule, not a fixed count: a narrower canvas makes shorter rows.
                      GridCase{9, 400, {4, 4, 1}}, GridCase{3, 250, {2, 1}}));

// ---- The screen ----

class ExtraInfoScreen : public ScreensHarness {
protected:
    // The record and the answer have to be in place before enter, which sends the request. A
    // failing ASSERT in here leaves only this helper, and the calling test goes on.
    void show(const RecordSpec& record, const PlainLists& lists) {
        start();
        keepRecord(record);
        serveDetail(plainAnswer(record, lists));
        enter("apt_extrainfo");
        ASSERT_TRUE(settle());
        ASSERT_NE(scrollArea(), nullptr);
    }

    // Picks the amenity icons out of the content's images by the start of their label and keeps
    // the order in which contentItems lists them.
    std::vector<eng::DisplayObjectRef> icons() {
        std::vector<eng::DisplayObjectRef> found;
        for (const auto& image : contentItems("image")) {
            if (image->label().rfind("img_srv_", 0) == 0) {
                found.push_back(image);
            }
        }
        return found;
    }
};

TEST_F(ExtraInfoScreen, SendsThePlainRequestAndStacksTheContentAtItsOffsets) {
    start();
    // Differs from the child counts, which stay 0, so the body below shows that the guests are
    // sent as adults.
    context().clConfig.guestsNum = 3;
    const RecordSpec record;
    const PlainLists lists;
    keepRecord(record);
    serveDetail(plainAnswer(record, lists));
    enter("apt_extrainfo");
    EXPECT_EQ(context().currPageType, "apt_extrainfo");
    ASSERT_TRUE(settle());

    const auto requests = server.requestsTo(detailPath);
    ASSERT_EQ(requests.size(), 1u);
    // The expected dates are read from the live configuration, since this test sets none of its
    // own.
    const ClConfig& c = context().clConfig;
    EXPECT_EQ(requests[0].body,
              "formpost=true&mobilexml=true&lang=2&id=417&dtS=" + dateText::dateToString(c.dataCheckin) +
                  "&dtE=" + dateText::dateToString(c.dataCheckout) +
                  "&numPers_adult=3&numPers_childOver=0&numPers_childMin=0");

    // Title at 30 (64 high), then 40-unit lines: the sleeps heading at 23, its lines at 50, the extra line at
    // 25.
    struct Placed {
        const char* text;
        float left;
        float middle;
    };
    // Each middle is the top of the item plus half its height. The title ends at 30 + 64 = 94,
    // four lines of 40 end at 254, and 18 more units put the amenities title at 272.
    for (const Placed& p : {Placed{"More info", 35, 30 + 32}, Placed{"Sleeps 4", 23, 94 + 20},
                            Placed{"- 1 double bedroom", 50, 134 + 20}, Placed{"- 1 sofa bed", 50, 174 + 20},
                            Placed{"Floor 2, with lift", 25, 214 + 20},
                            // 18 units of space, the amenities title, 10 units, the grid (one row, 64).
                            Placed{"Amenities", 35, 272 + 32},
                            // 27 units after the grid, the description's title.
                            Placed{"Description", 35, 437 + 32}}) {
        const auto text = contentText(p.text);
        ASSERT_NE(text, nullptr) << p.text;
        EXPECT_FLOAT_EQ(text->canvasBounds().x, p.left) << p.text;
        EXPECT_NEAR(middleY(text), p.middle, 0.5) << p.text;
    }
    const auto shown = icons();
    ASSERT_EQ(shown.size(), 2u);
    // The amenities title ends at 272 + 64 = 336, and 10 units of space put the grid at 346. Its
    // single row ends at 410, and 27 units later the next title starts at 437.
    EXPECT_FLOAT_EQ(contentTop(shown[0]), 346);
    EXPECT_FLOAT_EQ(shown[0]->canvasBounds().w, 72);
    EXPECT_FLOAT_EQ(shown[0]->canvasBounds().h, 64);

    // The description: regular, grey, wrapped to 605 from 25, right under its title; 60 units below it.
    const auto description = contentText("Bright rooms over the square.");
    ASSERT_NE(description, nullptr);
    // The cast pointer is a temporary, but description keeps the object alive while its style is
    // read.
    const auto& style = std::dynamic_pointer_cast<eng::Text>(description)->style();
    EXPECT_EQ(style.weight, eng::FontWeight::Regular);
    EXPECT_FLOAT_EQ(style.wrapWidth, 605);
    EXPECT_FLOAT_EQ(style.fontSize, 23);
    EXPECT_TRUE(sameColour(style.color, secondaryColour));
    EXPECT_FLOAT_EQ(description->canvasBounds().x, 25);
    EXPECT_FLOAT_EQ(contentTop(description), 437 + 64);
    EXPECT_NEAR(scrollArea()->scrollHeight(), contentTop(description) + description->canvasBounds().h + 60,
                0.5);
}

TEST_F(ExtraInfoScreen, FifteenAmenitiesMakeRowsOfSevenSevenAndOne) {
    PlainLists lists;
    lists.amenities = fifteenIcons;
    show({}, lists);
    const auto shown = icons();
    ASSERT_EQ(shown.size(), 15u);
    // Grouping by top relies on the icons of one row having exactly the same float value. The map
    // sorts its keys, so the rows come out from top to bottom.
    std::map<float, std::vector<float>> rows; // top -> lefts
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i]->label(), fifteenIcons[i]) << "list order";
        rows[contentTop(shown[i])].push_back(shown[i]->canvasBounds().x);
    }
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::size_t> sizes;
    for (const auto& [top, lefts] : rows) {
        sizes.push_back(lefts.size());
        EXPECT_FLOAT_EQ(lefts.front(), 25);
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{7, 7, 1}));
    EXPECT_FLOAT_EQ(std::next(rows.begin())->first - rows.begin()->first, 69);
    // The description follows the last row: 27 units of space, then its title.
    const auto title = contentText("Description");
    ASSERT_NE(title, nullptr);
    // From the top of the last row: 64 for the icons, 27 of space and 32 for half of the title.
    EXPECT_NEAR(middleY(title), std::prev(rows.end())->first + 64 + 27 + 32, 0.5);
}

// The 27 units after the grid belong to the amenities section, not to the description, so they
// remain when the description is missing. With the default lists the content ends at 346 + 64 + 27
// = 437.
TEST_F(ExtraInfoScreen, AnEmptyDescriptionEndsTheContentAfterTheAmenities) {
    RecordSpec record;
    record.description = "";
    show(record, {});
    EXPECT_EQ(contentText("Description"), nullptr);
    const auto shown = icons();
    ASSERT_FALSE(shown.empty());
    const float gridBottom = contentTop(shown.back()) + 64;
    EXPECT_FLOAT_EQ(scrollArea()->scrollHeight(), gridBottom + 27);
}

TEST_F(ExtraInfoScreen, WithoutAmenitiesOrDescriptionTheContentEndsAfterTheLines) {
    RecordSpec record;
    record.description = "";
    PlainLists lists;
    // An empty list drops the whole section, title included, unlike a list whose entries cannot be
    // drawn.
    lists.amenities.clear();
    show(record, lists);
    EXPECT_EQ(contentText("Amenities"), nullptr);
    const auto last = contentText("Floor 2, with lift");
    ASSERT_NE(last, nullptr);
    // The last line's middle plus 20 is its lower edge. The closing 27 units are still added, but
    // not the 18 that would come before an amenities title.
    EXPECT_NEAR(scrollArea()->scrollHeight(), middleY(last) + 20 + 27, 0.5);
}

TEST_F(ExtraInfoScreen, ASleepsListWithoutChildrenShowsItsHeadingAlone) {
    PlainLists lists;
    lists.sleeps.clear();
    show({}, lists);
    const auto heading = contentText("Sleeps 4");
    ASSERT_NE(heading, nullptr);
    const auto extra = contentText("Floor 2, with lift");
    ASSERT_NE(extra, nullptr);
    EXPECT_NEAR(middleY(extra) - middleY(heading), 40, 0.5); // nothing between them
    for (const auto& text : contentItems("text")) {
        // rfind with position 0 looks only at the start of the label, so a result of 0 means the
        // text begins with the dash of a sleeps line.
        EXPECT_NE(text->label().rfind("- ", 0), 0u) << text->label();
    }
}

// The sleeps list is there but names no heading: its heading line still takes its 40 units.
TEST_F(ExtraInfoScreen, ASleepsListWithAnEmptyHeadingStillTakesItsLine) {
    PlainLists lists;
    lists.sleepsTitle.clear();
    lists.sleeps.clear();
    show({}, lists);
    const auto title = contentText("More info");
    const auto extra = contentText("Floor 2, with lift");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(extra, nullptr);
    // Half of the title (32), the full empty heading line (40) and half of the extra line (20)
    // make 92 units.
    EXPECT_NEAR(middleY(extra) - middleY(title), 32 + 40 + 20, 0.5);
}

// Amenities the app cannot draw take no place in the grid, but the list has entries: the section stands.
TEST_F(ExtraInfoScreen, AnAmenityListOfUndrawableIconsKeepsItsTitle) {
    PlainLists lists;
    lists.amenities = {"../images/img_srv_tv.png", "img_srv_not_carried.png"};
    show({}, lists);
    EXPECT_TRUE(icons().empty());
    const auto amenities = contentText("Amenities");
    ASSERT_NE(amenities, nullptr);
    const auto description = contentText("Description");
    ASSERT_NE(description, nullptr);
    // Title, 10 units, an empty grid, 27 units, the description's title.
    EXPECT_NEAR(middleY(description) - middleY(amenities), 32 + 10 + 27 + 32, 0.5);
}

TEST_F(ExtraInfoScreen, AbsentListsAreNotedAndLeftOut) {
    PlainLists lists;
    lists.withAmenities = false; // the answer ends after the photos: no amenities, sleeps or extra info
    show({}, lists);
    EXPECT_TRUE(consoleHas("no Amenities"));
    EXPECT_TRUE(consoleHas("no Extrainfo"));
    EXPECT_EQ(contentText("Amenities"), nullptr);
    EXPECT_TRUE(icons().empty());
    // What is left: the title, then (after 27 units) the description.
    const auto title = contentText("More info");
    const auto description = contentText("Description");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(description, nullptr);
    // Half a title, 27 units and half a title make 91. The 18 and 10 units around the amenities
    // title are gone along with the section.
    EXPECT_NEAR(middleY(description) - middleY(title), 64 + 27, 0.5);
    EXPECT_EQ(imagesNamed("btn_big.png"), 1u); // the footer is drawn all the same
}

TEST_F(ExtraInfoScreen, IconNamesThatAreNoPlainFileNameDrawNothing) {
    PlainLists lists;
    // Six names give two icons. Three are refused for their form, two because of a slash and one
    // for being just two dots. The name that is not carried has a valid form, so it adds no
    // refusal line, but there is no picture to draw for it.
    lists.amenities = {"img_srv_wifi.png",        "../images/img_srv_tv.png",
                       "icons/img_srv_tv.png",    "..",
                       "img_srv_not_carried.png", "img_srv_tv.png"};
    show({}, lists);
    const auto shown = icons();
    ASSERT_EQ(shown.size(), 2u); // the refused and the unknown take no place in the grid
    EXPECT_EQ(shown[0]->label(), "img_srv_wifi.png");
    EXPECT_EQ(shown[1]->label(), "img_srv_tv.png");
    // The second drawable icon is last in the list, yet it takes the second cell because skipped
    // names leave no hole.
    EXPECT_FLOAT_EQ(shown[1]->canvasBounds().x, 25 + 77);
    EXPECT_EQ(consoleStarting("amenity icon refused (not a plain file name): "), 3u);
    EXPECT_TRUE(consoleHas("amenity icon refused (not a plain file name): ../images/img_srv_tv.png"));
    EXPECT_TRUE(consoleHas("amenity icon refused (not a plain file name): icons/img_srv_tv.png"));
}

TEST_F(ExtraInfoScreen, TheFooterShowsItsOwnTabActiveAndTheLargeAddControl) {
    show({}, {});
    EXPECT_EQ(imagesNamed("img_apt_btn_info.png"), 0u);
    ASSERT_EQ(imagesNamed("img_apt_btn_info_hov.png"), 1u);
    const auto add = visible("image", "img_btnaddtofav.png");
    ASSERT_EQ(add.size(), 1u);
    EXPECT_FLOAT_EQ(add[0].bounds.w, 112);
    EXPECT_FLOAT_EQ(add[0].bounds.h, 95);
    // Emptied so that the checks below see only what the taps cause.
    entered.clear();
    ASSERT_TRUE(tapImage("img_apt_btn_info_hov.png"));
    runFor(100);
    // Tapping the tab of the screen already shown must not enter it again.
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(context().currPageType, "apt_extrainfo");
    ASSERT_TRUE(tapImage("img_btnbackdet.png"));
    runFor(100);
    EXPECT_EQ(entered, (std::vector<std::string>{"apt_dett"}));
}

TEST_F(ExtraInfoScreen, AnAnswerAfterLeavingIsDropped) {
    start();
    // The delay keeps the answer on its way while the screen is left.
    serveDetail(plainAnswer({}, {}), 400);
    enter("apt_extrainfo");
    // The request must have reached the server before the screen changes, or no late answer would
    // exist to be dropped.
    ASSERT_TRUE(runUntil([&] { return server.requestsTo(detailPath).size() == 1; }));
    enter("elsewhere");
    ASSERT_TRUE(settle());
    // Extra time in which a late answer could still build the page over the new screen.
    runFor(200);
    EXPECT_EQ(context().currPageType, "elsewhere");
    EXPECT_EQ(scrollArea(), nullptr);
    EXPECT_FALSE(textShown("More info"));
    EXPECT_FALSE(consoleHas("no Amenities"));
}

TEST_F(ExtraInfoScreen, ATransportErrorKeepsTheChromeAndTheIndicator) {
    start();
    test::Fixture broken = test::Fixture::text(plainAnswer({}, {}));
    // The connection breaks inside the answer, so the download itself fails and no content is
    // built.
    broken.dropAfterBytes = 10;
    server.on("POST", detailPath, broken);
    enter("apt_extrainfo");
    // Settling does not wait for the indicator to go, which is still there afterwards.
    ASSERT_TRUE(settle());
    EXPECT_EQ(consoleStarting("Network error - download failed: "), 1u);
    EXPECT_EQ(imagesNamed("loading.png"), 1u);
    EXPECT_EQ(imagesNamed("img_btnbackdet.png"), 1u);
    EXPECT_EQ(imagesNamed("img_datebg.png"), 1u);
    EXPECT_EQ(scrollArea(), nullptr);
    ASSERT_TRUE(tapImage("img_btnbackdet.png"));
    runFor(100);
    EXPECT_EQ(entered, (std::vector<std::string>{"apt_dett"}));
}

} // namespace
} // namespace app::estate_screens_test
