/*
 * Checks how a record's map attributes become coordinates, what the map screen shows with and
 * without them, and how the video tab treats the address it is given. The coordinate tests call
 * the parsing functions directly, while the screen tests put the same kind of text into a record
 * and look at the resulting map view. The map tests serve no answer, since that screen works from
 * the kept record alone. The video tests run once for each screen in their list, let it load and
 * only then tap the tab.
 */
#include "engine/widgets/map_view.h"
#include "screens/estate/mappa_position.h"
#include "screens_harness.h"
#include <algorithm>

#include <cmath>

namespace app::estate_screens_test {
namespace {

using estate_ui::parseDegrees;

// ---- Coordinates ----

struct DegreesCase {
    std::string text;
    // Bounds the value on both sides and is itself allowed: 90 passes with limit 90, 90.0001 does
    // not, and -181 fails with limit 180.
    double limit;
    // Empty when the text must be refused.
    std::optional<double> value;
};

class Degrees : public ::testing::TestWithParam<DegreesCase> {};

TEST_P(Degrees, OnlyPlainDecimalNumbersWithinTheLimit) {
    const DegreesCase& c = GetParam();
    const std::optional<double> read = parseDegrees(c.text, c.limit);
    // Comparing presence first covers refused texts too, and stops the test before an empty result
    // could be dereferenced below.
    ASSERT_EQ(read.has_value(), c.value.has_value()) << "'" << c.text << "'";
    if (c.value) {
        EXPECT_DOUBLE_EQ(*read, *c.value);
    }
}

// Blanks around a number are dropped, but the rest must be plain digits with a point. The C
// library's strtod would accept "nan", "inf", "1e1" and "0x10", and would read "41,8992" as 41 and
// "41.8x" as 41.8, so a bare call to it would not pass these cases.
INSTANTIATE_TEST_SUITE_P(
    Texts, Degrees,
    ::testing::Values(DegreesCase{"41.8992", 90, 41.8992}, DegreesCase{"-0.5", 180, -0.5},
                      DegreesCase{" 12.4731 ", 180, 12.4731}, DegreesCase{"12", 180, 12.0},
                      DegreesCase{"90", 90, 90.0}, DegreesCase{"90.0001", 90, std::nullopt},
                      DegreesCase{"-181", 180, std::nullopt}, DegreesCase{"", 90, std::nullopt},
                      DegreesCase{"   ", 90, std::nullopt}, DegreesCase{"41,8992", 90, std::nullopt},
                      DegreesCase{"41.8x", 90, std::nullopt}, DegreesCase{"nan", 90, std::nullopt},
                      DegreesCase{"inf", 180, std::nullopt}, DegreesCase{"1e1", 90, std::nullopt},
                      DegreesCase{"0x10", 90, std::nullopt}, DegreesCase{"north", 90, std::nullopt}));

// Half a position counts as none: one valid attribute beside an empty one gives no point.
TEST(MapPoint, BothAttributesMustBeCoordinates) {
    EXPECT_FALSE(estate_ui::mapPointOf(std::nullopt).has_value());
    EXPECT_FALSE(estate_ui::mapPointOf(estate::MapPosition{"", ""}).has_value());
    EXPECT_FALSE(estate_ui::mapPointOf(estate::MapPosition{"41.9", ""}).has_value());
    EXPECT_FALSE(estate_ui::mapPointOf(estate::MapPosition{"", "12.5"}).has_value());
    const auto point = estate_ui::mapPointOf(estate::MapPosition{"41.9", "12.5"});
    ASSERT_TRUE(point.has_value());
    EXPECT_DOUBLE_EQ(point->latitude, 41.9);
    EXPECT_DOUBLE_EQ(point->longitude, 12.5);
}

// ---- The map screen ----

class MapScreen : public ScreensHarness {
protected:
    // The record must be kept before enter, because the screen reads it then. A short run is
    // enough here, as there is no answer to wait for.
    void show(const RecordSpec& record) {
        start({"iPhone4", "iPhone OS", "6.1"});
        keepRecord(record);
        enter("apt_mappa");
        runFor(100);
    }

    // Looks only at the direct children of the current scene and returns the first map view, or
    // nullptr when there is none, as after leaving the screen.
    eng::MapViewRef mapView() {
        for (const auto& child : engine().scenes().current()->children()) {
            if (auto view = std::dynamic_pointer_cast<eng::MapView>(child)) {
                return view;
            }
        }
        return nullptr;
    }
};

TEST_F(MapScreen, OneMarkerTitledWithTheNameAndSubtitledWithTheZone) {
    show({});
    EXPECT_EQ(context().currPageType, "apt_mappa");
    const eng::MapViewRef map = mapView();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->type(), eng::MapType::Standard);
    EXPECT_NEAR(map->latitude(), 41.8992, 1e-9);
    EXPECT_NEAR(map->longitude(), 12.4731, 1e-9);
    const eng::Rect area = map->canvasBounds();
    EXPECT_FLOAT_EQ(area.x, 0);
    EXPECT_FLOAT_EQ(area.y, 346);
    EXPECT_FLOAT_EQ(area.w, 640);
    // The map reaches from 346 down to 960, so it is 614 high.
    EXPECT_FLOAT_EQ(area.h, 960 - 346);
    ASSERT_TRUE(map->marker().has_value());
    EXPECT_EQ(map->marker()->title, "Casa Navona");
    EXPECT_EQ(map->marker()->subtitle, "Piazza Navona");
    EXPECT_DOUBLE_EQ(map->marker()->latitude, 41.8992);
    EXPECT_DOUBLE_EQ(map->marker()->longitude, 12.4731);
    EXPECT_TRUE(textShown("Casa Navona")); // the header's name (and the callout's)
    EXPECT_EQ(server.requestCount(), 0u);  // no request
    EXPECT_EQ(imagesNamed("loading.png"), 0u);
    EXPECT_EQ(imagesNamed("btn_big.png"), 0u); // no footer
    const auto add = visible("image", "img_btnaddtofav.png");
    ASSERT_EQ(add.size(), 1u);
    EXPECT_FLOAT_EQ(add[0].bounds.w, 112);
}

TEST_F(MapScreen, AnEmptyZoneGivesTheSubtitleRome) {
    RecordSpec record;
    record.zone = "";
    show(record);
    const eng::MapViewRef map = mapView();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->marker().has_value());
    EXPECT_EQ(map->marker()->subtitle, "Rome");
    // The fallback has to reach the callout's text as well as the marker's data.
    ASSERT_NE(map->calloutSubtitle(), nullptr);
    EXPECT_EQ(map->calloutSubtitle()->text(), "Rome");
}

struct MissingPositionCase {
    const char* what;
    // No value stands for a record without the map element, an empty string for an element without
    // attributes.
    std::optional<std::string> attributes;
};

// MapScreen already brings in the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class MapWithoutPosition : public MapScreen, public ::testing::WithParamInterface<MissingPositionCase> {};

TEST_P(MapWithoutPosition, ShowsTheMapWithoutAMarkerAndANote) {
    RecordSpec record;
    record.mapAttributes = GetParam().attributes;
    show(record);
    const eng::MapViewRef map = mapView();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->marker().has_value());
    EXPECT_TRUE(textShown("Map position not available"));
    EXPECT_TRUE(consoleHas("no map position"));
    // Without a point the map still needs a real number as its position, so NaN and infinity are
    // ruled out.
    EXPECT_TRUE(std::isfinite(map->latitude()));
}

INSTANTIATE_TEST_SUITE_P(Records, MapWithoutPosition,
                         ::testing::Values(MissingPositionCase{"no element", std::nullopt},
                                           MissingPositionCase{"no attributes", ""},
                                           MissingPositionCase{"empty", "lat=\"\" lng=\"\""},
                                           MissingPositionCase{"words", "lat=\"north\" lng=\"east\""},
                                           MissingPositionCase{"out of range", "lat=\"123\" lng=\"12.4\""}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             // Test names may hold only letters, digits and underscores, so "out
                             // of range" becomes "out_of_range".
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(MapScreen, TheBackButtonLeadsToTheDetailScreen) {
    show({});
    ASSERT_TRUE(tapImage("img_btnbackdet.png"));
    runFor(100);
    EXPECT_EQ(entered, (std::vector<std::string>{"apt_dett"}));
    // The map view must be gone from the current scene, not merely covered by the next screen.
    EXPECT_EQ(mapView(), nullptr);
}

// ---- The video tab, on the screens with a footer ----

struct VideoCase {
    const char* screen;
    // What the server sends for this screen, so that it can finish loading before the tab is
    // tapped.
    std::string answer;
};

class VideoTab : public ScreensHarness, public ::testing::WithParamInterface<VideoCase> {
protected:
    void showWithVideo(const std::string& address) {
        start();
        RecordSpec record;
        record.video = address;
        keepRecord(record);
        serveDetail(GetParam().answer);
        enter(GetParam().screen);
        ASSERT_TRUE(settle());
        // Drops what was recorded while the screen was being set up; the tests below expect the
        // list to stay empty after the tap.
        entered.clear();
    }
};

TEST_P(VideoTab, PlaysTheAddressAndStaysOnTheScreen) {
    showWithVideo("http://media.example/video/estate_417.mp4");
    ASSERT_TRUE(tapImage("img_apt_btn_video.png"));
    runFor(200);
    EXPECT_TRUE(consoleHas("play video: http://media.example/video/estate_417.mp4"));
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(context().currPageType, GetParam().screen);
    EXPECT_EQ(imagesNamed("btn_big.png"), 1u); // the screen is as it was
    EXPECT_NE(scrollArea(), nullptr);
}

TEST_P(VideoTab, AnAddressThatIsNotHttpIsNotPlayed) {
    showWithVideo("file:///etc/passwd");
    ASSERT_TRUE(tapImage("img_apt_btn_video.png"));
    runFor(200);
    // The refusal must appear exactly once, and the next check makes sure the address was not also
    // reported as played.
    EXPECT_EQ(consoleStarting("play video: refused (not an http or https address)"), 1u);
    EXPECT_FALSE(consoleHas("play video: file:///etc/passwd"));
    EXPECT_TRUE(entered.empty());
}

// The price and guestbook answers are bare root elements: the tab has to work even when the screen
// has nothing to list. The screen names already fit as test names, so no replacing is needed.
INSTANTIATE_TEST_SUITE_P(Screens, VideoTab,
                         ::testing::Values(VideoCase{"apt_extrainfo", plainAnswer({}, {})},
                                           VideoCase{"apt_price", "<prices/>"},
                                           VideoCase{"apt_guestbook", "<guestbook/>"}),
                         [](const auto& info) { return std::string{info.param.screen}; });

} // namespace
} // namespace app::estate_screens_test
