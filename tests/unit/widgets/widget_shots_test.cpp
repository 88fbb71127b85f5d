// A scene with every widget, written as PNG files: the pictures to look at, and checks of what they show.
// SOGGIORNO_WIDGET_SHOTS names a folder to keep them in; otherwise they go with the test's temporary folder.
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/widgets/alert.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/map_view.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/swipe_view.h"
#include "engine/widgets/text_button.h"
#include "engine/widgets/text_input.h"
#include "tests/unit/widgets/png_files.h"
#include "tests/unit/widgets/widget_fixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace widgets_test {
namespace {

using eng::Color;
using eng::TextStyle;

constexpr Color kLabel{51, 51, 102, 255};
constexpr Color kGrey{120, 116, 110, 255};

// Each test builds a scene, lets a frame pass, writes the canvas to a PNG and then reads single
// pixels back from that file. Since the checks use the file and not the live canvas, a test can
// release fingers or change the scene after the shot and still check the earlier picture.
class WidgetShots : public WidgetFixture {
protected:
    std::string shotPath(const std::string& name) {
        const char* dir = std::getenv("SOGGIORNO_WIDGET_SHOTS");
        // A variable that is set but empty counts as unset, so the shots then go under the
        // temporary folder.
        std::string folder = dir != nullptr && *dir != '\0' ? dir : tempDir() + "/shots";
        // Runs before each shot; a folder that already exists is no error, and one that cannot be
        // made throws and fails the test.
        std::filesystem::create_directories(folder);
        return folder + "/" + name + ".png";
    }
    std::string shoot(const std::string& name) {
        const std::string path = shotPath(name);
        // An EXPECT, because gtest's ASSERT macros need a function returning void. After a failed
        // write the path is still returned, and the test goes on.
        EXPECT_TRUE(engine().writeCanvasPng(path)) << path;
        return path;
    }
    static void expectColour(const std::string& png, int x, int y, Color c, int tolerance = 6) {
        Rgb px;
        // A failed ASSERT leaves this helper but not the test that called it, so later checks
        // still run. It also keeps the comparisons below from using a pixel that was never read.
        ASSERT_TRUE(readPixel(png, x, y, px)) << png;
        // The tolerance applies to each channel by itself and includes its ends: with the default
        // 6, an expected red of 196 accepts 190 to 202. Alpha is not compared.
        EXPECT_NEAR(px.r, c.r, tolerance) << png << " at " << x << "," << y;
        EXPECT_NEAR(px.g, c.g, tolerance) << png << " at " << x << "," << y;
        EXPECT_NEAR(px.b, c.b, tolerance) << png << " at " << x << "," << y;
    }

    eng::TextRef addText(eng::Group& g, const std::string& s, float x, float y, float size, Color c,
                         eng::FontWeight w = eng::FontWeight::Bold) {
        TextStyle st;
        st.fontSize = size;
        st.color = c;
        st.weight = w;
        auto t = eng::Text::create(s, st);
        t->setPosition(x, y);
        g.insert(t);
        return t;
    }

    // The app's backdrop and header band, with a title on it.
    void addChrome(const std::string& title) {
        // At this offset the picture spans x -41 to 681 and y -1 to 961, so it overhangs a 640 by
        // 960 screen by the same amount on opposite sides.
        auto bg = eng::Image::create("img_bg_main.png", 722, 962);
        bg->setPosition(-41, -1);
        scene().insert(bg);
        scene().insert(eng::Image::create("img_bg_head.png", 640, 166));
        auto logo = eng::Image::create("img_head_logo.png", 287, 133);
        scene().insert(logo);
        addText(scene(), title, 330, 60, 30, Color{255, 255, 255, 255});
    }

    // Swipes to the next photo `times` times, each slide to its end.
    void swipe(const std::shared_ptr<eng::SwipeView>&, int times) {
        for (int i = 0; i < times; ++i) {
            // The touches go through the stage at fixed points and not to the view passed in, so
            // that view has to lie under (500, 600) and (300, 600).
            press({500, 600});
            moveTo({300, 600});
            release({300, 600});
            // Lets the slide finish before the next press; without the wait, the following swipe
            // would begin while the photos are still moving.
            runFor(450);
        }
    }

    std::shared_ptr<eng::ImageButton> addFlag(const std::string& code, float cx, float cy) {
        eng::ImageButton::Options o;
        o.normal = "img_flag_" + code + ".png";
        o.width = 71;
        o.height = 52;
        o.pressedWidth = 60;
        o.pressedHeight = 44;
        auto b = eng::ImageButton::create(std::move(o));
        // With the anchor in the middle, cx and cy are the centre of the button, so a test can
        // press the same point it passed here. The smaller pressed size is set for the same
        // button.
        b->setAnchor(0.5f, 0.5f);
        b->setPosition(cx, cy);
        scene().insert(b);
        return b;
    }
};

TEST_F(WidgetShots, ButtonsAndTextInputs) {
    addChrome("Widgets");
    auto& s = scene();
    addText(s, "Image buttons (the middle flag held down)", 30, 190, 22, kLabel);
    const char* codes[] = {"it", "en", "de", "fr", "ja"};
    for (int i = 0; i < 5; ++i) {
        // The centres are at x 76, 188, 300, 412 and 524, which is why the press at (300, 260)
        // further down holds the third flag.
        addFlag(codes[i], 76 + 112 * static_cast<float>(i), 260);
    }
    addText(s, "Text buttons: normal, held, disabled", 30, 310, 22, kLabel);
    auto makeButton = [&](const std::string& label, float cx, float w) {
        eng::TextButton::Options o;
        o.label = label;
        o.width = w;
        o.height = 70;
        o.fontSize = 28;
        auto b = eng::TextButton::create(std::move(o));
        b->setAnchor(0.5f, 0.5f);
        // All three buttons are centred on y 385 and 70 high, so their faces run from 350 to 420.
        // The colour checks near y 357 read a strip just under the top edge.
        b->setPosition(cx, 385);
        s.insert(b);
        return b;
    };
    makeButton("BOOK NOW!", 125, 200);
    makeButton("Submit", 330, 180);
    makeButton("Login", 530, 160)->setEnabled(false);

    addText(s, "Inputs: composing, secure, empty, multi-line", 30, 445, 22, kLabel);
    eng::TextInput::Options one;
    one.width = 580;
    one.height = 56;
    one.fontSize = 26;
    one.text = "Via Margutta 51, Roma ";
    auto street = eng::TextInput::create(std::move(one));
    street->setPosition(30, 485);
    s.insert(street);
    eng::TextInput::Options pw;
    pw.kind = eng::TextInput::Kind::Secure;
    pw.width = 580;
    pw.height = 56;
    pw.fontSize = 26;
    pw.text = "colosseo1980";
    auto secret = eng::TextInput::create(std::move(pw));
    secret->setPosition(30, 557);
    s.insert(secret);
    eng::TextInput::Options empty;
    empty.width = 580;
    empty.height = 56;
    empty.fontSize = 26;
    empty.placeholder = "E-mail";
    auto email = eng::TextInput::create(std::move(empty));
    email->setPosition(30, 629);
    s.insert(email);
    eng::TextInput::Options multi;
    multi.kind = eng::TextInput::Kind::MultiLine;
    multi.width = 580;
    multi.height = 200;
    multi.fontSize = 24;
    multi.text =
        "Arriviamo venerdì sera verso le 21.\nМы приедем в пятницу вечером.\n"
        "金曜日の夜に到着します。よろしくお願いします。 A long last line that wraps onto the next one.";
    auto notes = eng::TextInput::create(std::move(multi));
    notes->setPosition(30, 701);
    s.insert(notes);

    // The field needs the focus before the composing text is sent, because dispatchEditing is
    // given the text alone and no target.
    street->focus();
    stage().dispatchEditing("\xE3\x81\xAB\xE3\x81\xBB\xE3\x82\x93"); // にほん, composing
    frames(1);
    // Two finger ids keep both presses down at once: the fixture stores a starting point per id,
    // so a second press with the same id would overwrite the first.
    press({300, 260}, 1); // the middle flag, held
    press({330, 385}, 2); // and the middle text button
    // The frame lets the held looks be drawn, and the shot has to come before the releases below.
    frames(1);
    const std::string png = shoot("widgets-controls");
    release({300, 260}, 1);
    release({330, 385}, 2);

    // The first text button's face is the accent colour; the disabled one is grey.
    expectColour(png, 125, 357, Color{196, 83, 47, 255});
    // The held button shows a darker accent than the button at rest, so this fails if the second
    // finger's press did not reach it.
    expectColour(png, 330, 359, Color{150, 60, 33, 255});
    expectColour(png, 470, 357, Color{178, 174, 168, 255});
    // The focused field's frame is the accent colour; the others' light grey.
    expectColour(png, 31, 513, Color{196, 83, 47, 255}, 40);
    // The field was given "colosseo1980", so its label must not contain the readable start of that
    // text.
    EXPECT_EQ(secret->label().find("colosseo"), std::string::npos);
}

TEST_F(WidgetShots, ScrollViewListAndAlert) {
    addChrome("Results");
    eng::ScrollView::Options o;
    // The mask shows y 180 to 860. The eight rows, 202.5 apart and 182 high, end at 200 + 7 *
    // 202.5 + 182 = 1799.5, far more than fits, so there is something to scroll.
    o.mask = eng::Rect{0, 180, 640, 680};
    auto list = eng::ScrollView::create(std::move(o));
    scene().insert(list);
    const char* titles[] = {"Casa Trastevere", "Attico Navona",        "Loft Monti",     "Suite Spagna",
                            "Domus Aventino",  "Casa Campo de' Fiori", "Studio Pigneto", "Villa Gianicolo"};
    const char* zones[] = {"Trastevere", "Navona",          "Monti",   "Spagna",
                           "Aventino",   "Campo de' Fiori", "Pigneto", "Gianicolo"};
    for (int i = 0; i < 8; ++i) {
        const float top = 200 + 202.5f * static_cast<float>(i);
        eng::ImageButton::Options row;
        row.normal = "img_bg_riga.png";
        row.pressed = "img_bg_riga_hov.png";
        row.width = 600;
        row.height = 182;
        auto bg = eng::ImageButton::create(std::move(row));
        bg->setPosition(20, top);
        list->content()->insert(bg);
        addText(*list->content(), titles[i], 40, top + 12, 30, kLabel);
        auto thumb = eng::Image::create("img_bg_thumb.png", 185, 95);
        thumb->setPosition(40, top + 60);
        list->content()->insert(thumb);
        addText(*list->content(), zones[i], 245, top + 66, 27, kGrey, eng::FontWeight::Regular);
        // Prices run from 80 to 185 in steps of 15; the escaped bytes are the euro sign in UTF-8.
        addText(*list->content(), std::to_string(80 + 15 * i) + " \xE2\x82\xAC", 480, top + 130, 35,
                Color{196, 83, 47, 255});
    }
    // Scrolled by a drag through a row (the row hands the touch over after 5 units).
    press({320, 800});
    moveTo({320, 700});
    moveTo({320, 520});
    release({320, 520});
    frames(1);
    const std::string listPng = shoot("widgets-list");
    // The finger goes from 800 to 520, and the content has to follow by the full 280 units. The
    // distance covered before the row gives up the touch is not lost, and upward movement is
    // negative.
    EXPECT_FLOAT_EQ(list->contentY(), -280);
    // Above the clip the header shows, not a row.
    Rgb header;
    ASSERT_TRUE(readPixel(listPng, 600, 150, header));
    Rgb rowPx;
    ASSERT_TRUE(readPixel(listPng, 600, 400, rowPx));
    // The two points share x 600, but y 150 lies above the mask's top of 180 and y 400 inside it.
    // One differing channel is enough to pass.
    EXPECT_FALSE(header.r == rowPx.r && header.g == rowPx.g && header.b == rowPx.b);

    eng::showAlert("Alert", "An internet connection is required to use this application.", {"Exit"},
                   [](size_t) {});
    frames(1);
    const std::string alertPng = shoot("widgets-alert");
    // The panel is white, the screen around it dimmed.
    expectColour(alertPng, 320, 400, Color{255, 255, 255, 255}, 2);
    Rgb dimmed;
    ASSERT_TRUE(readPixel(alertPng, 600, 400, dimmed));
    // Compares the same point before and after the alert, using the row pixel read from the list
    // shot. The three channels together must drop by more than 100: a white pixel, 765 in sum,
    // would have to fall below 665.
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, rowPx.r + rowPx.g + rowPx.b - 100);
    // Opened while the first alert is still unanswered, so two are pending from here on.
    eng::showAlert("Remove favourite?", "Casa Trastevere leaves your list of favourites.",
                   {"Cancel", "Remove"}, [](size_t) {});
    frames(1);
    shoot("widgets-alert-two-buttons");
    // The newer alert is answered first, and the older one must still be there to take its own
    // button afterwards.
    EXPECT_TRUE(engine().pressAlertButton("Remove"));
    EXPECT_TRUE(engine().pressAlertButton("Exit"));
}

TEST_F(WidgetShots, SwipeViewGallery) {
    addChrome("Gallery");
    std::vector<std::string> files;
    const int sizes[][2] = {{640, 360}, {360, 640}, {640, 360}, {200, 150}};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "apt_img_big_12-" + std::to_string(i + 1) + ".jpg";
        // The pictures must exist in the temporary folder before the gallery is created, which
        // gets their bare names. The sizes cover landscape, portrait and a photo smaller than the
        // area.
        ASSERT_TRUE(writeStreetPng(tempDir() + "/" + name, sizes[i][0], sizes[i][1], i));
        files.push_back(name);
    }
    eng::SwipeView::Options o;
    o.area = eng::Rect{0, 346, 640, 614};
    o.files = files;
    auto gallery = eng::SwipeView::create(std::move(o));
    scene().insert(gallery);
    addText(scene(), "Swipe view: mid-drag from 1 to 2", 30, 190, 22, kLabel);
    press({500, 600});
    moveTo({300, 600});
    // The finger is still down here, 200 units left of where it began, so the shot catches both
    // photos in mid-slide.
    frames(1);
    const std::string mid = shoot("widgets-gallery-drag");
    release({300, 600});
    runFor(450);
    const std::string second = shoot("widgets-gallery-portrait");
    EXPECT_EQ(gallery->counterText(), "2 of 4");
    // The portrait photo leaves black bands at its sides, inside the area.
    expectColour(second, 40, 650, Color{0, 0, 0, 255}, 2);
    // Two more swipes from the second photo reach the fourth and last.
    swipe(gallery, 2);
    const std::string small = shoot("widgets-gallery-small");
    EXPECT_EQ(gallery->counterText(), "4 of 4");
    // At its own size the 200 by 150 photo, centred in the area, covers x 220 to 420 and y 578 to
    // 728, so this point is outside it. Scaled up to the width of 640 it would be 480 high, span y
    // 413 to 893 and cover the point.
    expectColour(small, 100, 500, Color{0, 0, 0, 255}, 2); // the small photo is not blown up
    expectColour(mid, 330, 360, Color{0, 0, 0, 255}, 2);   // the gap between two photos
}

TEST_F(WidgetShots, MapWithMarkerAndCallout) {
    addChrome("Map");
    addText(scene(), "Map view: plain map, marker and callout", 30, 190, 22, kLabel);
    addText(scene(), "Casa Trastevere", 30, 230, 34, Color{196, 83, 47, 255});
    eng::MapView::Options o;
    o.latitude = 41.8896;
    o.longitude = 12.4695;
    auto map = eng::MapView::create(std::move(o));
    // The marker sits at the same coordinates the map is opened on, so it is in view without any
    // panning.
    map->setMarker({41.8896, 12.4695, "Casa Trastevere", "Trastevere"});
    scene().insert(map);
    frames(1);
    const std::string png = shoot("widgets-map");
    // The land colour away from grid lines and marker, and the pin's accent at the marker.
    expectColour(png, 250, 900, Color{238, 234, 226, 255}, 12);
    const eng::Vec2 pin = map->project(41.8896, 12.4695);
    // The projected point is the marker's coordinate on the canvas; the probe goes 10 left and 26
    // up from it to land on the body of the pin.
    expectColour(png, static_cast<int>(pin.x) - 10, static_cast<int>(pin.y) - 26, Color{196, 83, 47, 255},
                 10);
    EXPECT_EQ(visible("map").size(), 1u);
    // One match is the heading this test added, the other the title in the marker's callout.
    EXPECT_EQ(visible("text", "Casa Trastevere").size(), 2u);
}

} // namespace
} // namespace widgets_test
