/*
 * Checks the map from the projection arithmetic up to the drawn view. The pure functions
 * (projection, grid step, labels, tile addresses) are tested with fixed numbers; the view is
 * tested on the fixture's scene, with a local recording server standing in for a tile service. A
 * map without a usable tile address draws its plain fallback and asks for nothing. With one, tiles
 * are downloaded while the engine steps, so those tests call pumpUntilIdle() before they count
 * requests, read console lines or look at pixels.
 */
#include "engine/widgets/map_projection.h"
#include "engine/widgets/map_tiles.h"
#include "engine/widgets/map_view.h"
#include "tests/support/recording_server.h"
#include "tests/support/temp_folder.h"
#include "tests/unit/widgets/png_files.h"
#include "tests/unit/widgets/widget_fixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace widgets_test {
namespace {

using eng::MapView;

// The centre of every map made by addMap(). At zoom 15 it lies just inside the left edge of its
// tile column: (12.4695 + 180) / 360 * 32768 is about 17519.002.
constexpr double kLat = 41.8896;
constexpr double kLng = 12.4695;

TEST(MapProjection, RoundTripsAndKnowsTheTileGrid) {
    const eng::WorldPoint p = eng::toWorld(kLat, kLng, 15);
    EXPECT_NEAR(eng::latitudeAt(p.y, 15), kLat, 1e-9);
    EXPECT_NEAR(eng::longitudeAt(p.x, 15), kLng, 1e-9);
    // This corner of Rome lies in tile 17519 / 12177 at zoom 15.
    EXPECT_EQ(static_cast<int>(p.x / 256), 17519);
    EXPECT_EQ(static_cast<int>(p.y / 256), 12177);
    // At zoom 1 the world is 2 x 2 tiles of 256, so latitude 0, longitude 0 falls in the middle,
    // at 256 / 256.
    const eng::WorldPoint origin = eng::toWorld(0, 0, 1);
    EXPECT_DOUBLE_EQ(origin.x, 256);
    EXPECT_NEAR(origin.y, 256, 1e-9);
    // Beyond the square world's edge the latitude is held at it, never infinite.
    EXPECT_TRUE(std::isfinite(eng::toWorld(90, 0, 3).y));
}

struct StepCase {
    double minDegrees;
    double step;
};

class GridStep : public ::testing::TestWithParam<StepCase> {};

// The tolerance scales with the step, so 0.002 is held to the same relative precision as 5.
TEST_P(GridStep, IsTheNextRoundStep) {
    EXPECT_NEAR(eng::gridStep(GetParam().minDegrees), GetParam().step, GetParam().step * 1e-9);
}

// Steps are 1, 2 or 5 times a power of ten, rounded up: 0.0013 gives 0.002, 0.0051 gives 0.01 and
// 3 gives 5. A value that is already a step stays as it is, and zero or less gives 1.
INSTANTIATE_TEST_SUITE_P(Degrees, GridStep,
                         ::testing::Values(StepCase{0.0049, 0.005}, StepCase{0.005, 0.005},
                                           StepCase{0.0051, 0.01}, StepCase{0.0013, 0.002}, StepCase{0.7, 1},
                                           StepCase{3, 5}, StepCase{0, 1}, StepCase{-2, 1}));

TEST(MapProjection, LabelsCarryTheHemisphereAndTheStepsDecimals) {
    // A step of 0.005 gives three decimals, 0.01 two, 0.5 one and 1 none. The sign turns into the
    // hemisphere letter. \xC2\xB0 is the degree sign in UTF-8; the space after it also ends the
    // hex escape, which would otherwise swallow a following E as another digit.
    EXPECT_EQ(eng::latitudeLabel(41.905, 0.005), "41.905\xC2\xB0 N");
    EXPECT_EQ(eng::longitudeLabel(12.5, 0.01), "12.50\xC2\xB0 E");
    EXPECT_EQ(eng::longitudeLabel(-0.5, 0.5), "0.5\xC2\xB0 W");
    EXPECT_EQ(eng::latitudeLabel(-33.0, 1), "33\xC2\xB0 S");
    // Rounds to zero at two decimals, and zero counts as north: no "S" and no minus sign.
    EXPECT_EQ(eng::latitudeLabel(-0.0001, 0.01), "0.00\xC2\xB0 N");
}

class MapViewTest : public WidgetFixture {
protected:
    // Without an argument the map relies on the engine's own tile address, if one has been set.
    std::shared_ptr<MapView> addMap(std::string tileTemplate = "") {
        MapView::Options o;
        o.latitude = kLat;
        o.longitude = kLng;
        o.tileTemplate = std::move(tileTemplate);
        auto m = MapView::create(std::move(o));
        scene().insert(m);
        return m;
    }

    // Alternates waiting for the network with engine steps until no request is in flight. The
    // 30-second limit lets a stalled request fail the checks that follow instead of hanging the
    // run, and the extra step at the end gives the map one more frame after the last answer.
    void pumpUntilIdle() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds{30};
        while (engine().http().inFlight() > 0 && std::chrono::steady_clock::now() < giveUp) {
            engine().http().wait(20);
            engine().step(frameMs);
        }
        engine().step(frameMs);
    }

    // Made on first use; it outlives the engine, so the engine's kept-alive connections close first.
    test::RecordingServer& server() {
        if (!server_) {
            server_ = std::make_unique<test::RecordingServer>();
        }
        return *server_;
    }

    // Returns every matching line, not just the first, so the size tells how often something was
    // reported.
    std::vector<std::string> consoleWith(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : consoleLines) {
            if (l.find(part) != std::string::npos) {
                out.push_back(l);
            }
        }
        return out;
    }

private:
    std::unique_ptr<test::RecordingServer> server_;
};

TEST_F(MapViewTest, TheFallbackMapShowsTheMarkerAndItsCallout) {
    auto map = addMap();
    map->setMarker({kLat, kLng, "Casa Trastevere", "Trastevere"});
    frames(1);
    auto maps = visible("map");
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_FLOAT_EQ(maps[0].bounds.x, 0);
    // 346 + 614 = 960: by default the map fills the canvas from y = 346 down to the bottom edge.
    EXPECT_FLOAT_EQ(maps[0].bounds.y, 346);
    EXPECT_FLOAT_EQ(maps[0].bounds.w, 640);
    EXPECT_FLOAT_EQ(maps[0].bounds.h, 614);
    // rfind with position 0 can only match at the start, so this reads "the label begins with".
    EXPECT_EQ(maps[0].object->label().rfind("standard 41.88", 0), 0u) << maps[0].object->label();

    auto title = visible("text", "Casa Trastevere");
    auto subtitle = visible("text", "Trastevere");
    ASSERT_EQ(title.size(), 1u);
    ASSERT_EQ(subtitle.size(), 2u); // the title contains it too
    // The marker's point is the map's centre; the callout stands above it, centred on it.
    const eng::Vec2 at = map->project(kLat, kLng);
    EXPECT_NEAR(at.x, 320, 0.01);
    EXPECT_NEAR(at.y, 346 + 307, 0.01);
    EXPECT_LT(title[0].bounds.y + title[0].bounds.h, at.y - 40);
    EXPECT_NEAR(centreOf(title[0].bounds).x, 320, 0.5);
    // No tiles were asked for.
    EXPECT_EQ(engine().http().inFlight(), 0u);
    EXPECT_FALSE(map->tilesEnabled());
}

TEST_F(MapViewTest, ProjectionPutsNorthUpAndEastRight) {
    auto map = addMap();
    const eng::Vec2 c = map->project(kLat, kLng);
    const eng::Vec2 ne = map->project(kLat + 0.001, kLng + 0.001);
    // y grows downwards, so north means a smaller y. Only longitude has a fixed scale in this
    // projection, so the exact distance is checked for x alone.
    EXPECT_GT(ne.x, c.x);
    EXPECT_LT(ne.y, c.y);
    // At zoom 15 a thousandth of a degree of longitude is about 23 units.
    EXPECT_NEAR(ne.x - c.x, 0.001 / 360.0 * 256 * 32768, 0.01);
}

TEST_F(MapViewTest, ACalloutNearTheEdgeStaysInsideTheMap) {
    auto map = addMap();
    // The projection turned round: at zoom 15 the world is 256 * 32768 units wide for 360 degrees.
    const double east = kLng + 300.0 / (256 * 32768) * 360; // 300 units east of the centre: 20 from the edge
    map->setMarker({kLat, east, "A long estate name beside the edge of the map", "Testaccio"});
    auto title = visible("text", "A long estate name");
    ASSERT_EQ(title.size(), 1u);
    // The marker is at x = 620, so a callout centred on it would run past 640; it has to shift
    // left.
    EXPECT_GE(title[0].bounds.x, 0);
    EXPECT_LE(title[0].bounds.x + title[0].bounds.w, 640);
    // A marker at the top edge gets its callout below the pin.
    const double north = eng::latitudeAt(eng::toWorld(kLat, kLng, 15).y - 290, 15);
    map->setMarker({north, kLng, "Monti", "Rome"});
    auto monti = visible("text", "Monti");
    ASSERT_EQ(monti.size(), 1u);
    EXPECT_GT(monti[0].bounds.y, map->project(north, kLng).y);
}

TEST_F(MapViewTest, ADragPansTheMapAndTheMarkerMovesWithIt) {
    auto map = addMap();
    map->setMarker({kLat, kLng, "Pin", "Rome"});
    const eng::Vec2 before = map->project(kLat, kLng);
    press({320, 600});
    moveTo({270, 640});
    // The content follows the finger exactly: 270 - 320 = -50 across and 640 - 600 = 40 down. The
    // callout, centred on the marker, moves from 320 to 270.
    release({270, 640});
    const eng::Vec2 after = map->project(kLat, kLng);
    EXPECT_NEAR(after.x - before.x, -50, 0.01);
    EXPECT_NEAR(after.y - before.y, 40, 0.01);
    auto pin = visible("text", "Pin");
    ASSERT_EQ(pin.size(), 1u);
    EXPECT_NEAR(centreOf(pin[0].bounds).x, 270, 0.5);
}

TEST_F(MapViewTest, TilesComeFromTheTemplateAndAreDrawnOnceArrived) {
    ASSERT_TRUE(server().listening());
    const std::string png = tempDir() + "/tile-source.png";
    ASSERT_TRUE(writePng(png, 256, 256, 170, 200, 230));
    // Binary mode, so that no byte of the PNG is changed as a line ending on the way to the
    // server.
    std::ifstream in(png, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    test::Fixture tile = test::Fixture::text(bytes.str(), 200, "image/png");
    const eng::WorldPoint c = eng::toWorld(kLat, kLng, 15);
    const int cx = static_cast<int>(c.x / 256);
    const int cy = static_cast<int>(c.y / 256);
    // Serves 5 x 5 tiles around the centre one, more than the view can need, so no tile it asks
    // for should be missing.
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            server().on("GET", "/t/15/" + std::to_string(cx + dx) + "/" + std::to_string(cy + dy) + ".png",
                        tile);
        }
    }
    // addMap() is called without a template below, so the tiles can only come from this
    // engine-wide address.
    engine().setMapTileTemplate(server().url() + "/t/{z}/{x}/{y}.png");
    auto map = addMap();
    EXPECT_TRUE(map->tilesEnabled());
    pumpUntilIdle();
    // 640 x 614 units need at most 4 x 4 tiles; each is asked for once.
    const size_t asked = server().requestCount();
    // 640 / 256 is 2.5 and 614 / 256 about 2.4, so the view touches three or four tiles each way,
    // depending on where it starts: between 9 and 16 in all.
    EXPECT_GE(asked, 9u);
    EXPECT_LE(asked, 16u);
    for (const auto& r : server().requests()) {
        EXPECT_EQ(r.path.rfind("/t/15/", 0), 0u);
    }
    EXPECT_TRUE(std::filesystem::exists(tempDir() + "/" + eng::MapTiles::fileNameFor({15, cx, cy})));
    EXPECT_TRUE(consoleWith("map tiles").empty());
    // A second map of the same place uses the kept files.
    addMap();
    pumpUntilIdle();
    EXPECT_EQ(server().requestCount(), asked);
    // The canvas shows the tile's colour at the centre, not the plain map's.
    const std::string shot = tempDir() + "/map.png";
    ASSERT_TRUE(engine().writeCanvasPng(shot));
    Rgb px;
    // The centre, x = 320, is about 0.4 units into its tile, so x = 100 is about 36 units into the
    // tile to the left. That is past the darker 12-pixel frame writePng() draws, so the plain fill
    // colour is expected.
    ASSERT_TRUE(readPixel(shot, 100, 600, px));
    EXPECT_NEAR(px.r, 170, 3);
    EXPECT_NEAR(px.g, 200, 3);
    EXPECT_NEAR(px.b, 230, 3);
}

// The tile address is the engine's: an engine built while another has one starts with none, and its maps
// draw the plain map.
TEST_F(MapViewTest, AnotherEngineDoesNotUseThisEnginesTileAddress) {
    // The address points at a listening server, so if it leaked into the second engine the request
    // count at the end would show it.
    engine().setMapTileTemplate(server().url() + "/t/{z}/{x}/{y}.png");
    test::TempFolder folder;
    eng::EngineConfig config;
    config.headless = true;
    config.tempDir = folder.path();
    eng::Engine second{config};
    EXPECT_EQ(second.mapTileTemplate(), "");
    const auto map = MapView::create({});
    second.stage().sceneLayer()->insert(map);
    EXPECT_FALSE(map->tilesEnabled());
    second.step();
    EXPECT_EQ(server().requestCount(), 0u);
}

TEST_F(MapViewTest, FailingTilesFallBackWithOneConsoleLinePerKindOfFailure) {
    server().onUnknown(test::Fixture::text("<html>no tiles here</html>", 404, "text/html"));
    auto map = addMap(server().url() + "/missing/{z}/{x}/{y}.png");
    map->setMarker({kLat, kLng, "Casa", "Rome"});
    pumpUntilIdle();
    EXPECT_GE(server().requestCount(), 9u);
    // At least nine tiles failed, yet there is one line in all, and the next check shows that it
    // is the download failure.
    EXPECT_EQ(consoleWith("map tiles").size(), 1u);
    EXPECT_EQ(consoleWith("map tiles: download failed").size(), 1u);
    EXPECT_EQ(visible("text", "Casa").size(), 1u);
    // Failed tiles are not asked for again while the view lives.
    const size_t asked = server().requestCount();
    frames(10);
    EXPECT_EQ(server().requestCount(), asked);
}

TEST_F(MapViewTest, AnAnswerThatIsNoImageIsNotKept) {
    // Status 200, so the download itself succeeds and only the check of the content can reject it.
    server().onUnknown(test::Fixture::text("<html>sign in first</html>", 200, "text/html"));
    addMap(server().url() + "/{z}/{x}/{y}");
    pumpUntilIdle();
    EXPECT_EQ(consoleWith("map tiles").size(), 1u);
    EXPECT_EQ(consoleWith("not an image").size(), 1u);
    for (const auto& entry : std::filesystem::directory_iterator(tempDir())) {
        // npos means that the name does not begin with the prefix of stored tiles, so the rejected
        // answer left no file for a later map to pick up.
        EXPECT_EQ(entry.path().filename().string().rfind("map_tile_", 0), std::string::npos) << entry.path();
    }
}

struct TemplateCase {
    std::string tmpl;
    bool usable;
};

class TileTemplate : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(TileTemplate, OnlyWebAddressesWithAllThreePlaceholdersAreUsed) {
    EXPECT_EQ(eng::MapTiles::usableTemplate(GetParam().tmpl), GetParam().usable);
}

// Plain http is accepted as well as https. The refused ones lack {y}, use another scheme or have
// no scheme at all.
INSTANTIATE_TEST_SUITE_P(Templates, TileTemplate,
                         ::testing::Values(TemplateCase{"https://tiles.example/{z}/{x}/{y}.png", true},
                                           TemplateCase{"http://127.0.0.1:8080/{z}/{x}/{y}", true},
                                           TemplateCase{"https://tiles.example/{z}/{x}.png", false},
                                           TemplateCase{"file:///tmp/{z}/{x}/{y}.png", false},
                                           TemplateCase{"javascript:{z}{x}{y}", false},
                                           TemplateCase{"{z}/{x}/{y}", false}));

TEST_F(MapViewTest, AnUnusableTemplateIsToldOnceAndNothingIsFetched) {
    auto map = addMap("file:///etc/{z}/{x}/{y}");
    EXPECT_FALSE(map->tilesEnabled());
    EXPECT_EQ(engine().http().inFlight(), 0u);
    EXPECT_EQ(consoleWith("map tiles: unusable tile address template").size(), 1u);
    // The template itself (it may carry a key) is not written out.
    EXPECT_TRUE(consoleWith("/etc/").empty());
}

TEST(MapTiles, AddressesAndFileNamesComeFromTheNumbersAlone) {
    // {z} appears twice, and both places are filled in. The file name is built from zoom, column
    // and row, so nothing of the address, such as its query, ends up on disk.
    EXPECT_EQ(eng::MapTiles::addressFor("https://t.example/{z}/{x}/{y}.png?k={z}", {15, 17519, 12186}),
              "https://t.example/15/17519/12186.png?k=15");
    EXPECT_EQ(eng::MapTiles::fileNameFor({15, 17519, 12186}), "map_tile_15_17519_12186.png");
}

} // namespace
} // namespace widgets_test
