/*
 * Drives a whole Engine and judges it by the pixels, counters and console lines that come out. The
 * headless tests put objects on the scene layer, draw, and sample canvas points through the
 * helpers in pixels.h. The Windowed tests open a window renderer instead, adding letterboxing,
 * touch mapping, the run loop's resting and its wait before the first frame. The last groups cover
 * pictures decoded ahead, starts without a display, and the mapping of points at a scale. The
 * canvas is 640 by 960 units throughout.
 */
#include "engine/device/console.h"
#include "engine/display/image.h"
#include "engine/display/shape.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "engine/input/sdl_input.h"
#include "engine/render/picture_decode.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_handles.h"
#include "engine/render/window_renderer.h"
#include "pixels.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/recording_server.h"
#include "tests/support/test_scene.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace eng {
namespace {

using testing_pixels::canvasPixel;
using testing_pixels::near;
using testing_pixels::pixelAt;

// What a canvas point shows where nothing was drawn; the tests read it as proof of absence.
constexpr Color black{0, 0, 0, 255};
constexpr Color orange{255, 140, 0, 255};

// The position goes on the shape, so it counts from whatever group the shape is inserted into.
RectShapeRef filled(Rect r, Color c, float radius = 0) {
    auto s = RectShape::create(r.w, r.h, radius);
    s->setPosition(r.x, r.y);
    s->fill = c;
    return s;
}

TEST(Render, WritesTheCanvasToAPngAtTheDeviceScale) {
    // Declared before the engine, so it is destroyed after it: the folder outlives the engine that
    // works in it.
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path(), 2)};
    engine.stage().sceneLayer()->insert(filled({100, 200, 50, 40}, orange));
    const std::string path = folder.path() + "/canvas.png";
    // No render() comes first: writing the file has to draw the current scene itself.
    ASSERT_TRUE(engine.writeCanvasPng(path));
    SurfacePtr png{IMG_Load(path.c_str())};
    ASSERT_TRUE(png);
    // 640 by 960 units at scale 2.
    EXPECT_EQ(png->w, 1280);
    EXPECT_EQ(png->h, 1920);
    // pixelAt reads four bytes a pixel, and a PNG may load with three.
    SurfacePtr argb{SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
    // The shape covers units 100 to 150 across, which is pixels 200 to 299. Pixel 199 is the last
    // before it and 300 the first after.
    EXPECT_TRUE(near(pixelAt(argb.get(), 250, 450), orange, 0));
    EXPECT_TRUE(near(pixelAt(argb.get(), 199, 450), black, 0));
    EXPECT_TRUE(near(pixelAt(argb.get(), 300, 450), black, 0)); // 150 units: just past the right edge
    // A path that cannot be written is reported by the result.
    EXPECT_FALSE(engine.writeCanvasPng(folder.path() + "/no/such/folder/x.png"));
}

// hiRes tells whether the variant's colour is expected, for this device scale and this threshold.
struct HiResCase {
    float scale;
    float threshold;
    bool hiRes;
};

class HiResDrawing : public ::testing::TestWithParam<HiResCase> {};

TEST_P(HiResDrawing, DrawsTheAt2VariantFromTheThresholdOnAtTheSameSize) {
    const HiResCase c = GetParam();
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path(), c.scale)};
    engine.setHiResThreshold(c.threshold);
    auto img = Image::create("tile.png", 100, 100);
    img->setPosition(100, 100);
    engine.stage().sceneLayer()->insert(img);
    engine.render();
    EXPECT_TRUE(near(canvasPixel(engine, {110, 110}), c.hiRes ? test::tileHiResColour : test::tileColour, 12))
        << "scale " << c.scale << " threshold " << c.threshold;
    // Drawn at its given size whatever the variant: the edge is where it was asked for.
    EXPECT_TRUE(near(canvasPixel(engine, {99, 150}), black, 0));
    // The image covers 100 to 200 across, so 99 and 201 lie just outside on either side.
    EXPECT_TRUE(near(canvasPixel(engine, {201, 150}), black, 0));
    // Both report the base image's size.
    EXPECT_FLOAT_EQ(img->pixelSize().x, 40);
    EXPECT_TRUE(img->loaded());
}

// A scale equal to the threshold already counts as reached: 1 at 1 and 2 at 2 take the variant,
// while 1.5 at 2 does not.
INSTANTIATE_TEST_SUITE_P(AroundThresholds, HiResDrawing,
                         ::testing::Values(HiResCase{1, 1, true}, HiResCase{0.75f, 1, false},
                                           HiResCase{1, 2, false}, HiResCase{1.5f, 2, false},
                                           HiResCase{2, 2, true}, HiResCase{2, 1, true}));

TEST(Render, AnImageWithoutAVariantIsDrawnFromItsBaseFile) {
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path(), 2)};
    // At scale 2 this threshold asks for a variant, which makes the fallback to the base file the
    // thing under test.
    engine.setHiResThreshold(1);
    auto img = Image::create("badge.png", 60, 60);
    engine.stage().sceneLayer()->insert(img);
    engine.render();
    EXPECT_TRUE(near(canvasPixel(engine, {5, 5}), test::badgeColour, 12));
}

TEST(Render, AMissingImageDrawsNothingAndSaysSoOnce) {
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path())};
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it has to be taken off again before the
    // test ends.
    setConsoleSink([&](const std::string& l) { lines.push_back(l); });
    auto img = Image::create("no_such_image.png", 50, 50);
    engine.stage().sceneLayer()->insert(img);
    // A name that climbs out of the temp folder. It must be refused and reported once, like the
    // missing file.
    auto sneaky = Image::create("../../etc/passwd", 50, 50, ImageSource::Temp);
    sneaky->setPosition(100, 0);
    engine.stage().sceneLayer()->insert(sneaky);
    // Several frames in a row, so that a report made anew on each frame would show up as a count
    // above one.
    for (int i = 0; i < 5; ++i) {
        engine.step();
    }
    engine.render();
    setConsoleSink({});
    EXPECT_TRUE(near(canvasPixel(engine, {10, 10}), black, 0));
    EXPECT_FALSE(img->loaded());
    EXPECT_FLOAT_EQ(img->pixelSize().x, 0);
    int missing = 0, refused = 0;
    for (const auto& l : lines) {
        missing += l.find("no_such_image.png") != std::string::npos ? 1 : 0;
        refused += l.find("../../etc/passwd") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(refused, 1);
}

TEST(Render, ADownloadedFileIsDrawnOnceItArrivesAndAgainWhenItChanges) {
    test::TempFolder folder;
    EngineConfig config = test::headlessConfig(folder.path());
    Engine engine{config};
    // The object exists before its file does. It has to draw nothing for now and pick the picture
    // up later without being created again.
    auto img = Image::create("apt_img_7.png", 40, 40, ImageSource::Temp);
    engine.stage().sceneLayer()->insert(img);
    engine.render();
    EXPECT_TRUE(near(canvasPixel(engine, {2, 2}), black, 0));

    std::filesystem::copy_file(folder.path() + "/images/badge.png",
                               engine.config().tempDir + "/apt_img_7.png");
    // The cache looks at a file again only after a number of frames (ImageCache::recheckFrames),
    // so one step would not be enough. The count here has to stay above that interval.
    for (int i = 0; i < 40; ++i) {
        engine.step();
    }
    engine.render();
    EXPECT_TRUE(near(canvasPixel(engine, {2, 2}), test::badgeColour, 12));

    // Written again (a fresh download): a different size and time stamp.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::filesystem::copy_file(folder.path() + "/images/tile.png", engine.config().tempDir + "/apt_img_7.png",
                               std::filesystem::copy_options::overwrite_existing);
    for (int i = 0; i < 40; ++i) {
        engine.step();
    }
    engine.render();
    EXPECT_TRUE(near(canvasPixel(engine, {2, 2}), test::tileColour, 12));
}

// A frame equal to the one on screen is not painted again; any change that shows is.
TEST(Render, PaintsAFrameOnlyWhenWhatItShowsChanged) {
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path())};
    Renderer& renderer = engine.renderer();
    auto rect = filled({100, 200, 50, 40}, orange);
    engine.stage().sceneLayer()->insert(rect);
    auto text = Text::create("Roma", TextStyle{});
    engine.stage().sceneLayer()->insert(text);
    const DisplayObject& root = engine.stage().root();
    EXPECT_TRUE(renderer.renderFrameIfChanged(root)) << "the first frame";
    EXPECT_FALSE(renderer.renderFrameIfChanged(root)) << "nothing changed";

    // The changes pile up in this order. Those that touch the rectangle's position, fill and alpha
    // come before it is hidden, since afterwards they would not show. The last one alters nothing
    // in the scene and asks for a repaint outright.
    const std::function<void()> changes[] = {
        [&] { rect->x += 1; },
        [&] {
            rect->fill = Color{0, 0, 255, 255};
        },
        [&] { rect->alpha = 0.5f; },
        [&] { text->setText("Roma centro"); },
        [&] {
            text->setColor(Color{10, 20, 30, 255});
        },
        [&] { rect->isVisible = false; },
        [&] {
            engine.stage().sceneLayer()->setMask(Rect{0, 0, 320, 480});
        },
        [&] { renderer.repaint(); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE("change " + std::to_string(i));
        changes[i]();
        // The first call has to notice the change, and the second has to find the frame settled
        // again.
        EXPECT_TRUE(renderer.renderFrameIfChanged(root));
        EXPECT_FALSE(renderer.renderFrameIfChanged(root));
    }
    const Renderer::Stats stats = renderer.stats();
    // With eight changes that is 9 painted frames out of 18 walked: each paint is followed by one
    // call that paints nothing, and frames counts both.
    EXPECT_EQ(stats.paintedFrames, 1 + std::size(changes));
    EXPECT_EQ(stats.frames, 2 * (1 + std::size(changes)));
}

// Rows outside a clip (skipped whole) draw nothing; a row across the clip's edge still draws what shows.
TEST(Render, ClippedRowsDrawNothingAndARowAcrossTheEdgeDrawsWhatShows) {
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path())};
    auto view = Group::create();
    // The clip runs from y 100 to 400. The rows are 60 high, so they span 0 to 60, 380 to 440 and
    // 700 to 760, and only the middle one meets it.
    view->setMask(Rect{0, 100, 640, 300});
    engine.stage().sceneLayer()->insert(view);
    for (const float y : {0.0f, 380.0f, 700.0f}) { // above, across the bottom edge, below
        auto row = Group::create();
        row->y = y;
        row->insert(filled({0, 0, 640, 60}, orange));
        view->insert(row);
    }
    engine.render();
    // One draw for three rows shows that the other two were skipped before drawing, not merely
    // clipped away.
    EXPECT_EQ(engine.renderer().stats().drawCalls, 1u);
    EXPECT_TRUE(near(canvasPixel(engine, {10, 390}), orange, 0));
    EXPECT_TRUE(near(canvasPixel(engine, {10, 30}), black, 0));
    // This point lies inside the middle row but below the clip's edge at 400.
    EXPECT_TRUE(near(canvasPixel(engine, {10, 420}), black, 0)) << "clipped at the edge";
}

// A picture loaded again at the same size may get the address of the texture it replaces: it is painted all
// the same.
// What a later opaque draw covers whole is left out of the paint, and the pixels are the same: a thumbnail's
// slot and spinner under the thumbnail. A see-through cover covers nothing; one that a clip cuts short covers
// only what lies under the part that shows.
TEST(Render, WhatAnOpaqueDrawCoversWholeIsNotPainted) {
    constexpr Color cyan{0, 255, 255, 255};
    // covered is the number of draws expected to be left out; without a coverMask the cover shows
    // whole.
    struct Case {
        const char* what;
        Color cover;
        std::optional<Rect> coverMask;
        uint64_t covered;
        Vec2 at; // a point of the shape under the cover, and what it shows
        Color shown;
    };
    // The cover spans 90 to 190. See-through at alpha 128 over cyan, green comes to (140 * 128 +
    // 255 * 127) / 255, about 197. With the clip only x 90 to 150 of the cover shows: the spinner
    // lies wholly under that part, but the round shape reaches 180 and has to be painted, as the
    // cyan at x 170 proves.
    const Case cases[] = {
        {"opaque", orange, std::nullopt, 2, {105, 170}, orange},
        {"see-through", Color{255, 140, 0, 128}, std::nullopt, 0, {105, 170}, Color{128, 197, 127, 255}},
        {"cut by a clip", orange, Rect{0, 0, 60, 200}, 1, {170, 110}, cyan}, // the spinner alone
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        Engine engine{test::headlessConfig(folder.path())};
        auto under = filled({100, 100, 80, 80}, cyan, 12); // a round-cornered shape
        engine.stage().sceneLayer()->insert(under);
        auto spinner = Image::create("badge.png", 30, 30);
        spinner->setPosition(120, 120);
        spinner->rotation = 30;
        engine.stage().sceneLayer()->insert(spinner);
        auto box = Group::create();
        box->setPosition(90, 90);
        if (c.coverMask) {
            box->setMask(*c.coverMask);
        }
        box->insert(filled({0, 0, 100, 100}, c.cover));
        // Inserted last, so it is drawn over the other two. Only a later draw can cover an earlier
        // one.
        engine.stage().sceneLayer()->insert(box);
        engine.render();
        EXPECT_EQ(engine.renderer().stats().coveredDraws, c.covered) << c.what;
        EXPECT_TRUE(near(canvasPixel(engine, c.at), c.shown, 3)) << c.what;
    }
}

TEST(Render, AReloadedPictureIsPaintedEvenWhereEverythingElseIsTheSame) {
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path())};
    const std::string file = engine.config().tempDir + "/apt_img_3.png";
    std::filesystem::copy_file(folder.path() + "/images/badge.png", file);
    engine.stage().sceneLayer()->insert(Image::create("apt_img_3.png", 40, 40, ImageSource::Temp));
    Renderer& renderer = engine.renderer();
    const DisplayObject& root = engine.stage().root();
    EXPECT_TRUE(renderer.renderFrameIfChanged(root));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::filesystem::copy_file(folder.path() + "/images/badge.png", file,
                               std::filesystem::copy_options::overwrite_existing);
    // The same bytes are copied again, so the size cannot give the change away. Moving the time
    // stamp on by a whole second makes it visible even where file times are coarse.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds{1});
    bool painted = false;
    // Runs past one full recheck interval, because the reload may come on any frame within it.
    for (uint64_t i = 0; i <= ImageCache::recheckFrames + 1; ++i) {
        // The render call stands first in the expression. The other way round, || would skip it
        // once painted is true.
        painted = renderer.renderFrameIfChanged(root) || painted;
    }
    EXPECT_TRUE(painted);
}

// Downloaded files are checked before they are decoded: a bomb and a file of another format draw nothing and
// say why once; a PNG named .jpg is drawn, by its bytes.
TEST(Render, APictureIsCheckedBeforeItIsDecoded) {
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path())};
    const std::string temp = engine.config().tempDir;
    const auto write = [&temp](const std::string& name, const std::string& bytes) {
        std::ofstream out{temp + "/" + name, std::ios::binary};
        out << bytes;
    };
    write("apt_img_1.jpg", test::declaredPngBytes(20000, 20000));
    // The length is given because the bytes begin with a zero: without it the string would be
    // empty.
    write("apt_img_2.jpg", std::string{"\0\0\x01\0\x01\0\xFF\xFF\0\0\x01\0\x20\0\0\0", 16});
    std::filesystem::copy_file(folder.path() + "/images/badge.png", temp + "/apt_img_3.jpg");
    std::vector<std::string> lines;
    setConsoleSink([&](const std::string& l) { lines.push_back(l); });
    std::vector<ImageRef> images;
    for (int n = 1; n <= 3; ++n) {
        images.push_back(Image::create("apt_img_" + std::to_string(n) + ".jpg", 40, 40, ImageSource::Temp));
        // The pictures start at x 0, 60 and 120, so the point at 122 further down belongs to the
        // third.
        images.back()->setPosition(60.0f * static_cast<float>(n - 1), 0);
        engine.stage().sceneLayer()->insert(images.back());
    }
    for (int i = 0; i < 5; ++i) {
        engine.step();
    }
    engine.render();
    setConsoleSink({});
    EXPECT_FALSE(images[0]->loaded());
    EXPECT_FALSE(images[1]->loaded());
    EXPECT_TRUE(images[2]->loaded());
    EXPECT_TRUE(near(canvasPixel(engine, {2, 2}), black, 0));
    EXPECT_TRUE(near(canvasPixel(engine, {122, 2}), test::badgeColour, 12));
    // The whole list is compared: one line for each refused file despite several frames, in the
    // order of insertion, and none for the PNG named .jpg.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "image not loaded: apt_img_1.jpg (refused: 20000 x 20000 pixels, more than 4096 x 4096)",
                  "image not loaded: apt_img_2.jpg (refused: not a PNG or JPEG picture)"}));
}

TEST(Render, MasksClipDrawing) {
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path())};
    auto list = Group::create();
    list->setPosition(0, 100);
    // Masks are in the group's own coordinates. With the list at y 100, this one shows canvas x 0
    // to 200 and y 100 to 200.
    list->setMask(Rect{0, 0, 200, 100});
    list->insert(filled({0, 0, 300, 300}, orange));
    auto inner = Group::create();
    inner->setMask(Rect{50, 0, 20, 20}); // nested: the intersection
    // The blue starts at canvas y 150, while the inner mask ends at y 120. The two do not meet, so
    // no blue shows at first.
    inner->insert(filled({0, 50, 300, 300}, Color{0, 0, 255, 255}));
    list->insert(inner);
    engine.stage().sceneLayer()->insert(list);
    engine.render();
    EXPECT_TRUE(near(canvasPixel(engine, {10, 110}), orange, 0));
    EXPECT_TRUE(near(canvasPixel(engine, {10, 210}), black, 0));  // below the mask
    EXPECT_TRUE(near(canvasPixel(engine, {250, 110}), black, 0)); // beside it
    EXPECT_TRUE(near(canvasPixel(engine, {60, 160}), orange, 0)); // nested mask keeps the blue away
    // Now the inner mask reaches canvas y 200 and x 100. The blue shows at x 60, while at x 150
    // the orange stays.
    inner->setMask(Rect{0, 0, 100, 100});
    engine.render();
    EXPECT_TRUE(near(canvasPixel(engine, {60, 160}), Color{0, 0, 255, 255}, 0));
    EXPECT_TRUE(near(canvasPixel(engine, {150, 160}), orange, 0));
}

TEST(Render, ShapesRoundTheirCornersAndAlphaBlends) {
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path())};
    // A white ground, so that cut corners, the hollow ring and the blended veil can be told from
    // an undrawn canvas.
    engine.stage().sceneLayer()->insert(filled({0, 0, 640, 960}, Color{255, 255, 255, 255}));
    engine.stage().sceneLayer()->insert(filled({100, 100, 200, 100}, orange, 30));
    auto ring = RectShape::create(100, 100, 0);
    // Without a fill only the outline is drawn, and the ground shows through the middle.
    ring->fill.reset();
    ring->stroke = Color{0, 0, 255, 255};
    ring->strokeWidth = 4;
    ring->setPosition(400, 100);
    engine.stage().sceneLayer()->insert(ring);
    auto veil = filled({100, 400, 100, 100}, Color{0, 0, 0, 255});
    veil->alpha = 0.5f;
    engine.stage().sceneLayer()->insert(veil);
    auto line = Line::create(100, 0, Color{0, 128, 0, 255}, 4);
    line->setPosition(100, 600);
    engine.stage().sceneLayer()->insert(line);
    engine.render();
    EXPECT_TRUE(near(canvasPixel(engine, {150, 150}), orange, 0));
    // The corner's arc has its centre at (130, 130) and a radius of 30. This point is about 41
    // away from it and so outside the shape.
    EXPECT_TRUE(near(canvasPixel(engine, {101, 101}), Color{255, 255, 255, 255}, 0)); // cut corner
    EXPECT_TRUE(near(canvasPixel(engine, {401, 150}), Color{0, 0, 255, 255}, 0));     // the outline
    EXPECT_TRUE(near(canvasPixel(engine, {450, 150}), Color{255, 255, 255, 255}, 0)); // inside it
    // Black at half alpha over white gives 128; the tolerance of 2 leaves room for rounding.
    EXPECT_TRUE(near(canvasPixel(engine, {150, 450}), Color{128, 128, 128, 255}, 2));
    EXPECT_TRUE(near(canvasPixel(engine, {150, 600}), Color{0, 128, 0, 255}, 0));
    EXPECT_TRUE(near(canvasPixel(engine, {150, 605}), Color{255, 255, 255, 255}, 0));
}

TEST(Render, RotatedAndFlippedImagesStayWhereTheyWereTurned) {
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path())};
    auto img = Image::create("badge.png", 200, 20);
    // Anchored at its middle, the picture turns about (320, 480). Turned by 90 degrees it covers x
    // 310 to 330 and y 380 to 580, so (320, 400) is inside and (400, 480), which it covers
    // unturned, is not.
    img->setAnchor(0.5f, 0.5f);
    img->setPosition(320, 480);
    img->rotation = 90;
    engine.stage().sceneLayer()->insert(img);
    engine.render();
    EXPECT_TRUE(near(canvasPixel(engine, {320, 400}), test::badgeColour, 12));
    EXPECT_TRUE(near(canvasPixel(engine, {400, 480}), black, 0));
    img->rotation = 0;
    img->xScale = -1; // mirrored about its anchor
    engine.render();
    // Mirrored about its middle it still covers x 220 to 420. Mirrored about a side it would have
    // moved away.
    EXPECT_TRUE(near(canvasPixel(engine, {240, 480}), test::badgeColour, 12));
}

// The window path runs on SDL's dummy video driver: a real window renderer with no screen.
class Windowed : public ::testing::Test {
protected:
    // Runs before the test's body, and so before an engine starts SDL's video, which is when the
    // driver is chosen.
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
};

TEST_F(Windowed, ContentBeyondTheCanvasShowsInTheBands) {
    test::TempFolder folder;
    EngineConfig config = test::headlessConfig(folder.path());
    config.headless = false;
    config.windowWidth = 1280; // twice as wide as the canvas: bands of 320 pixels left and right
    config.windowHeight = 960;
    Engine engine{config};
    ASSERT_TRUE(engine.ok());
    ASSERT_TRUE(engine.renderer().windowed());
    const Letterbox lb = engine.renderer().letterbox();
    EXPECT_FLOAT_EQ(lb.scale, 1);
    EXPECT_FLOAT_EQ(lb.offsetX, 320);
    engine.stage().sceneLayer()->insert(filled({-200, 100, 100, 100}, orange)); // left of the canvas
    engine.renderer().renderFrame(engine.stage().root());
    Uint32 px = 0;
    const SDL_Rect at{170, 150, 1, 1}; // window pixel 320 - 150
    // Read between renderFrame and present, because SDL does not keep the back buffer's contents
    // once it has been presented. The 4 is the pitch of a single ARGB pixel.
    ASSERT_EQ(SDL_RenderReadPixels(engine.renderer().sdlRenderer(), &at, SDL_PIXELFORMAT_ARGB8888, &px, 4),
              0);
    // The mask drops the alpha; FF8C00 is orange's 255, 140, 0.
    EXPECT_EQ(px & 0x00FFFFFFu, 0x00FF8C00u);
    engine.renderer().present();

    // Mouse and fingers map through the letterbox; a touch that begins in a band reaches nobody.
    std::vector<TouchEvent> events;
    // Covers canvas x from -700 to 1300, so the bands lie over it too. A touch in a band that goes
    // unheard was then held back by the mapping, not by the lack of a target.
    auto catcher = RectShape::create(2000, 2000);
    catcher->setPosition(-700, -500);
    catcher->setTouchHandler([&](const TouchEvent& e) {
        events.push_back(e);
        return true;
    });
    engine.stage().overlayLayer()->insert(catcher);
    SdlInput input;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // 950 less the band of 320 is canvas x 630; at scale 1 y stays as it is.
    e.button.x = 950;
    e.button.y = 480;
    input.handle(e, engine.stage(), engine.renderer());
    e.type = SDL_MOUSEBUTTONUP;
    input.handle(e, engine.stage(), engine.renderer());
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 77;
    f.tfinger.x = 0.3f; // 384 pixels: 64 units into the canvas
    f.tfinger.y = 0.5f;
    input.handle(f, engine.stage(), engine.renderer());
    f.type = SDL_FINGERUP;
    input.handle(f, engine.stage(), engine.renderer());
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 78;
    f.tfinger.x = 0.1f; // 128 pixels: in the left band
    input.handle(f, engine.stage(), engine.renderer());
    f.type = SDL_FINGERUP;
    input.handle(f, engine.stage(), engine.renderer());
    // Two events from the mouse and two from the first finger. Neither the press nor the release
    // of the finger in the band arrives.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].phase, TouchPhase::Began);
    // The mouse has touch id 0. Fingers get other ids, which stay the same from press to release.
    EXPECT_EQ(events[0].id, 0);
    EXPECT_NEAR(events[0].pos.x, 630, 1e-3);
    EXPECT_NEAR(events[0].pos.y, 480, 1e-3);
    EXPECT_EQ(events[1].phase, TouchPhase::Ended);
    EXPECT_EQ(events[2].phase, TouchPhase::Began);
    EXPECT_NE(events[2].id, 0);
    EXPECT_NEAR(events[2].pos.x, 64, 1e-2);
    EXPECT_NEAR(events[2].pos.y, 480, 1e-2);
    EXPECT_EQ(events[3].id, events[2].id);

    // Resized at any time: the next frame letterboxes into the new size.
    SDL_SetWindowSize(engine.renderer().window(), 640, 1280);
    // The size is read back because a window system need not grant what was asked. If it does, the
    // canvas stays 960 high in a window of 1280, with bands of 160 above and below.
    int w = 0, h = 0;
    SDL_GetWindowSize(engine.renderer().window(), &w, &h);
    EXPECT_FLOAT_EQ(engine.renderer().letterbox().offsetY, (static_cast<float>(h) - 960.0f * w / 640) / 2);
}

// The usual test configuration with a window, for tests that run the loop and do not place a
// window size first.
EngineConfig windowedConfig(const test::TempFolder& folder) {
    EngineConfig config = test::headlessConfig(folder.path());
    config.headless = false;
    return config;
}

// In a window the loop sleeps at rest: a timer 300 ms away costs a frame or two, not 18, and still fires.
TEST_F(Windowed, TheLoopSleepsAtRestUntilTheNextTimer) {
    test::TempFolder folder;
    Engine engine{windowedConfig(folder)};
    ASSERT_TRUE(engine.ok());
    engine.stage().sceneLayer()->insert(filled({100, 200, 50, 40}, orange));
    bool fired = false;
    // Quitting from the timer is what ends run(); its argument becomes the value run() returns.
    engine.timers().after(300, [&] {
        fired = true;
        engine.quit(0);
    });
    EXPECT_EQ(engine.run(), 0);
    EXPECT_TRUE(fired);
    // Frames walked and frames painted are limited apart: a few wake-ups are allowed, but the
    // unchanged scene is painted only once.
    EXPECT_LE(engine.renderer().stats().frames, 5u);
    EXPECT_EQ(engine.renderer().stats().paintedFrames, 1u);
}

// While something moves the loop runs frame after frame; when it stops, the loop rests again.
TEST_F(Windowed, TheLoopRunsFramesWhileATweenMoves) {
    test::TempFolder folder;
    Engine engine{windowedConfig(folder)};
    ASSERT_TRUE(engine.ok());
    auto rect = filled({100, 200, 50, 40}, orange);
    engine.stage().sceneLayer()->insert(rect);
    TweenSpec slide;
    slide.to = {{Prop::X, 400}};
    slide.durationMs = 200;
    engine.animator().to(rect, slide);
    // The slide takes 200 ms, so the loop has about half a second at rest before it is told to
    // quit.
    engine.timers().after(700, [&] { engine.quit(0); });
    EXPECT_EQ(engine.run(), 0);
    const Renderer::Stats stats = engine.renderer().stats();
    EXPECT_GE(stats.paintedFrames, 4u) << "the slide was drawn as it went";
    // A bound on frames walked without painting. A loop that kept running at 60 a second would add
    // about 30 in that half second.
    EXPECT_LE(stats.frames, stats.paintedFrames + 5) << "the half second after it was not";
    // The tween ends exactly on its target, not on the last step short of it.
    EXPECT_FLOAT_EQ(rect->x, 400);
}

// The first screen's pictures are decoded while the window opens, and the work given to run meanwhile has run
// by the time the engine is made: a picture overwritten after that still draws as it was decoded.
TEST_F(Windowed, TheFirstPicturesAndTheGivenWorkOverlapTheWindowsStart) {
    test::TempFolder folder;
    EngineConfig config = windowedConfig(folder);
    // The window has the canvas's own size, so there are no bands and a window pixel is a canvas
    // point.
    config.windowWidth = 640;
    config.windowHeight = 960;
    config.firstPictures = {"badge.png"};
    bool ran = false;
    config.whileWindowOpens = [&ran] { ran = true; };
    Engine engine{config};
    ASSERT_TRUE(engine.ok());
    EXPECT_TRUE(ran);
    // The engine is already made. From here on the file holds another picture, so the badge's
    // colour can come only from the earlier decoding.
    std::filesystem::copy_file(folder.path() + "/images/tile.png", folder.path() + "/images/badge.png",
                               std::filesystem::copy_options::overwrite_existing);
    auto badge = Image::create("badge.png", 30, 30);
    badge->setPosition(100, 100);
    engine.stage().sceneLayer()->insert(badge);
    engine.renderer().renderFrame(engine.stage().root());
    Uint32 px = 0;
    const SDL_Rect at{103, 103, 1, 1}; // the tile's red edge, had it been decoded now
    ASSERT_EQ(SDL_RenderReadPixels(engine.renderer().sdlRenderer(), &at, SDL_PIXELFORMAT_ARGB8888, &px, 4),
              0);
    // The pixel is packed as ARGB, with red in bits 16 to 23; the casts cut off the higher bits.
    const Color c{static_cast<Uint8>(px >> 16), static_cast<Uint8>(px >> 8), static_cast<Uint8>(px), 255};
    EXPECT_TRUE(near(c, test::badgeColour, 12));
    EXPECT_TRUE(badge->loaded());
}

// A window's first frame lets the answers already on their way complete first, a chain of them included (an
// answer that asks the next): what they start begins before the first frame is painted. An answer slower than
// the wait allows does not hold the first frame back, and a loop entered after frames were walked waits for
// nothing.
TEST_F(Windowed, AnswersOnTheirWayCompleteBeforeTheFirstFrameWithinItsWait) {
    test::RecordingServer server;
    ASSERT_TRUE(server.listening());
    server.on("GET", "/style", test::Fixture::text("<style/>"));
    server.on("GET", "/labels", test::Fixture::text("<labels/>"));
    test::Fixture slow = test::Fixture::text("<late/>");
    // Far above the 20 ms that one of the cases allows, so the answer surely comes too late there.
    slow.delayMs = 400;
    server.on("GET", "/late", slow);
    // What completed, and the frames walked by then.
    using Seen = std::vector<std::pair<std::string, uint64_t>>;
    enum class Case { AnswersInTime, WaitShorterThanTheAnswer, FramesWalkedBefore };
    for (const Case c : {Case::AnswersInTime, Case::WaitShorterThanTheAnswer, Case::FramesWalkedBefore}) {
        SCOPED_TRACE(static_cast<int>(c));
        test::TempFolder folder;
        EngineConfig config = windowedConfig(folder);
        // Either well below the slow answer's delay or so long that a local answer never reaches
        // it.
        config.firstFrameWaitMaxMs = c == Case::WaitShorterThanTheAnswer ? 20 : 5000;
        Engine engine{config};
        ASSERT_TRUE(engine.ok());
        engine.stage().sceneLayer()->insert(filled({100, 200, 50, 40}, orange));
        Seen completed;
        const auto note = [&](const std::string& what) {
            // The number of frames tells when an answer completed: 0 means before the first one
            // was walked.
            completed.emplace_back(what, engine.renderer().stats().frames);
        };
        const auto get = [&](const std::string& path, HttpCompletion done) {
            HttpRequest req;
            req.url = server.url() + path;
            engine.http().request(req, std::move(done));
        };
        if (c != Case::AnswersInTime) {
            if (c == Case::FramesWalkedBefore) {
                // Walks one frame by hand, so the loop entered below no longer has a first frame
                // to hold back.
                engine.step();
            }
            get("/late", [&](const HttpResponse& late) {
                note(late.text);
                engine.quit(0);
            });
            EXPECT_EQ(engine.run(), 0);
            // With the short wait, run() has walked its first frame by the time the answer
            // arrives: 1. After the step by hand the loop's own frame makes it 2. In both cases
            // the loop then rests until the answer comes.
            EXPECT_EQ(completed, (Seen{{"<late/>", c == Case::FramesWalkedBefore ? 2u : 1u}}));
            continue;
        }
        get("/style", [&](const HttpResponse& style) {
            // The second request is made only inside this completion. A wait that took stock of
            // the open requests just once, at the start, would miss it.
            note(style.text);
            get("/labels", [&](const HttpResponse& labels) {
                note(labels.text);
                // Set after the last answer, to fire once the wait is over and the loop is
                // drawing.
                engine.timers().after(100, [&] {
                    note("timer");
                    engine.quit(0);
                });
            });
        });
        EXPECT_EQ(engine.run(), 0);
        EXPECT_EQ(completed.size(), 3u);
        // How many frames precede the timer is not fixed, so its own count is put in as the
        // expected one. The check that follows only asks that there was at least one.
        EXPECT_EQ(completed, (Seen{{"<style/>", 0}, {"<labels/>", 0}, {"timer", completed.back().second}}));
        EXPECT_GE(completed.back().second, 1u) << "the timer fired after the first frame";
    }
}

TEST(Render, HeadlessTheWorkGivenForTheWindowsStartRunsAtOnce) {
    test::TempFolder folder;
    EngineConfig config = test::headlessConfig(folder.path());
    bool ran = false;
    config.whileWindowOpens = [&ran] { ran = true; };
    Engine engine{config};
    // Code that puts its start-up work here gets it done with or without a window, by the time the
    // constructor returns.
    EXPECT_TRUE(ran);
}

// A picture decoded ahead is handed over once, as the frame would have decoded it: refusals included, and
// opaque pictures already four bytes a pixel.
TEST(PicturePrefetch, HandsEachListedPictureOverOnce) {
    test::TempFolder folder;
    const std::string opaque = folder.path() + "/opaque.png";
    // 24 bits without alpha, so the saved file is an opaque picture that does not come four bytes
    // a pixel by itself.
    SurfacePtr rgb{SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 24, SDL_PIXELFORMAT_RGB24)};
    SDL_FillRect(rgb.get(), nullptr, SDL_MapRGB(rgb->format, 10, 200, 30));
    ASSERT_EQ(IMG_SavePNG(rgb.get(), opaque.c_str()), 0);
    const std::string bogus = folder.path() + "/bogus.png";
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the prefetch can open it.
    std::ofstream{bogus, std::ios::binary} << "not a picture at all";

    PicturePrefetch prefetch{{opaque, bogus}};
    std::optional<DecodedPicture> first = prefetch.take(opaque);
    // There are two levels: an empty optional means there is nothing to hand over, and a picture
    // without a surface means the file was refused.
    ASSERT_TRUE(first && first->surface);
    EXPECT_EQ(first->surface->w, 8);
    // Also what makes the Uint32 read below valid.
    EXPECT_EQ(first->surface->format->BytesPerPixel, 4);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(static_cast<Uint32*>(first->surface->pixels)[0], first->surface->format, &r, &g, &b);
    EXPECT_EQ((Color{r, g, b, 255}), (Color{10, 200, 30, 255}));
    EXPECT_FALSE(prefetch.take(opaque)) << "taken already";
    const std::optional<DecodedPicture> refused = prefetch.take(bogus);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->surface);
    std::string refusal;
    // The same file decoded directly has to fail with the same words, so a refusal reads alike
    // whichever way the picture came.
    EXPECT_FALSE(decodePictureFile(bogus, refusal));
    EXPECT_EQ(refused->refusal, refusal);
    EXPECT_FALSE(refusal.empty());
    // A path that was never listed gives the same empty answer as one already taken.
    EXPECT_FALSE(prefetch.take(folder.path() + "/not-listed.png"));
}

TEST(WindowedWithoutDisplay, SaysSoInOneLineAndPointsToHeadless) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied before the variable is changed, since the pointer from getenv need not stay valid
    // after setenv.
    const std::string saved = old != nullptr ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    test::TempFolder folder;
    EngineConfig config = test::headlessConfig(folder.path());
    config.headless = false;
    bool ran = false;
    config.whileWindowOpens = [&ran] { ran = true; };
    ::testing::internal::CaptureStderr();
    {
        // The engine lives in an inner scope so that whatever its destructor writes is captured
        // and counted too.
        Engine engine{config};
        EXPECT_FALSE(engine.ok());
        EXPECT_FALSE(ran) << "nothing starts without a display";
        // An engine that failed to start must still take a step without crashing.
        engine.step(); // still safe to drive
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The environment belongs to the whole process. It is put back before the checks, so that
    // later tests find it as it was.
    if (old != nullptr) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    // One newline in all of the captured output, SDL's start and the engine's end included.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// With no display named and no driver asked for, SDL falls back on a driver that shows nothing: the window
// is refused with the one line, rather than drawn where nobody sees it.
TEST(WindowedWithoutDisplay, AScreenlessDriverFallenBackOnIsNoWindow) {
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        // Only variables that were set are remembered. The loop that restores them then leaves the
        // others unset instead of making them empty.
        if (const char* value = std::getenv(name)) {
            saved.emplace_back(name, value);
        }
        unsetenv(name);
    }
    test::TempFolder folder;
    EngineConfig config = test::headlessConfig(folder.path());
    config.headless = false;
    bool ran = false;
    config.whileWindowOpens = [&ran] { ran = true; };
    ::testing::internal::CaptureStderr();
    {
        Engine engine{config};
        EXPECT_FALSE(engine.ok());
        // SDL's video may well have started here, unlike with an unknown driver's name, so it is
        // also checked that no window renderer is in use.
        EXPECT_FALSE(engine.renderer().windowed());
        EXPECT_FALSE(ran) << "nothing starts without a display";
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    for (const auto& [name, value] : saved) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(OffscreenInput, MouseCoordinatesDivideByTheScale) {
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path(), 2)};
    // Window pixels at scale 2: 200 becomes canvas x 100.
    EXPECT_FLOAT_EQ(engine.renderer().windowToCanvas({200, 300}).x, 100);
    // Normalised points are fractions of the whole surface, so the scale cancels out: a quarter of
    // 960 units is 240.
    EXPECT_FLOAT_EQ(engine.renderer().normalisedToCanvas({0.5f, 0.25f}).y, 240);
}

} // namespace
} // namespace eng
