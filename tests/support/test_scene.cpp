/*
 * Writes small image files and builds two linked screens with text, images, a masked list, buttons
 * and a draggable handle, for tests on a headless engine. The configuration step writes the images
 * into the folder it names as resources, and registration hands the scene manager one builder per
 * screen. The tile leads to the second screen and its button leads back. Builders and the tap
 * counter reach the TestScene through a plain pointer, so it must outlive the registered scenes
 * and their handlers.
 */
#include "tests/support/test_scene.h"

#include "engine/display/image.h"
#include "engine/display/shape.h"
#include "engine/render/sdl_handles.h"

#include <SDL_image.h>

#include <filesystem>

namespace test {
namespace {

// Fills a square with the colour and puts a white one in its middle: side 40 gives a 10 by 10
// centre at (15, 15). When no surface can be created, no file is written.
void writeSquare(const std::string& path, int side, eng::Color c) {
    eng::SurfacePtr s{SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!s) {
        return;
    }
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    const SDL_Rect centre{side * 3 / 8, side * 3 / 8, side / 4, side / 4};
    SDL_FillRect(s.get(), &centre, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    IMG_SavePNG(s.get(), path.c_str());
}

eng::TextStyle style(float size, eng::Color colour, eng::FontWeight weight = eng::FontWeight::Regular) {
    eng::TextStyle s;
    s.fontSize = size;
    s.color = colour;
    s.weight = weight;
    return s;
}

constexpr eng::Color ink{51, 51, 102, 255};
constexpr eng::Color accent{196, 83, 47, 255};
constexpr eng::Color cream{250, 244, 232, 255};
constexpr eng::Color white{255, 255, 255, 255};

// A rounded button: its label centred on it; a tap calls `onTap`.
eng::GroupRef button(const std::string& label, float w, float h, std::function<void()> onTap) {
    auto g = eng::Group::create();
    auto bg = g->add<eng::RectShape>(w, h, 16.0f);
    bg->fill = accent;
    eng::TextStyle s = style(30, white, eng::FontWeight::Bold);
    auto text = g->add<eng::Text>(label, s);
    // Anchor and position are both the middle, so the label stays centred whatever its length; on
    // a 260 by 80 button that is (130, 40).
    text->setAnchor(0.5f, 0.5f);
    text->setPosition(w / 2, h / 2);
    g->setTapHandler([fn = std::move(onTap)](eng::Vec2) {
        fn();
        return true;
    });
    return g;
}

} // namespace

void writeTestImages(const std::string& dir) {
    const std::string images = dir + "/images";
    std::filesystem::create_directories(images);
    writeSquare(images + "/tile.png", 40, tileColour);
    // Twice the side of tile.png and with a colour constant of its own, so the drawn colour can
    // show which of the two files was used.
    writeSquare(images + "/tile@2.png", 80, tileHiResColour);
    writeSquare(images + "/badge.png", 30, badgeColour);
}

// Also writes the images, so the folder is ready for an engine when this returns. The temp folder
// lies inside it and goes when it is removed.
eng::EngineConfig headlessConfig(const std::string& dir, float scale) {
    writeTestImages(dir);
    eng::EngineConfig config;
    config.headless = true;
    config.scale = scale;
    config.resourceDir = dir;
    config.tempDir = dir + "/temp";
    config.device = {"TestPhone", "Linux", "1"};
    return config;
}

void TestScene::registerWith(eng::SceneManager& scenes) {
    scenes.registerScene(home, [this] { return buildHome(); });
    scenes.registerScene(next, [this] { return buildNext(); });
}

// Gives (-1, -1) before the home screen is first built and again once its handle has been
// destroyed, since handle_ does not keep it alive.
eng::Vec2 TestScene::handlePos() const {
    const auto h = handle_.lock();
    return h ? eng::Vec2{h->x, h->y} : eng::Vec2{-1, -1};
}

eng::GroupRef TestScene::buildHome() {
    // Counts builds, so a test can tell whether a return to this screen made it anew.
    ++homeBuilds_;
    auto screen = eng::Group::create();
    auto bg = screen->add<eng::RectShape>(640.0f, 960.0f);
    bg->fill = cream;

    // The labels mix accented Latin, Cyrillic and Japanese in two weights, so drawing them needs
    // glyphs from several scripts.
    auto title =
        screen->add<eng::Text>("Soggiorno a Roma: è già più vicino", style(30, ink, eng::FontWeight::Bold));
    title->setPosition(30, 30);
    auto russian = screen->add<eng::Text>("Квартиры в центре Рима", style(30, ink));
    russian->setPosition(30, 90);
    auto japanese = screen->add<eng::Text>("ローマ中心部のアパート", style(30, ink));
    japanese->setPosition(30, 140);
    auto japaneseBold = screen->add<eng::Text>("予約する", style(30, accent, eng::FontWeight::Bold));
    japaneseBold->setPosition(400, 140);

    eng::TextStyle wrapped = style(22, ink);
    // Set at x = 30 on a 640-wide screen, a width of 580 leaves 30 on either side.
    wrapped.wrapWidth = 580;
    wrapped.align = eng::TextAlign::Center;
    auto intro = screen->add<eng::Text>(
        "Cerchi un appartamento vicino a Piazza Navona? Scegli la zona, le notti e gli ospiti: il resto lo "
        "facciamo noi.",
        wrapped);
    intro->setPosition(30, 195);

    auto counter = screen->add<eng::Text>("Taps: 0", style(28, ink));
    counter->setPosition(340, 320);
    // The label is held weakly, so the button does not keep it alive; a tap still counts when the
    // label is gone.
    auto tapMe = button("Tap me", 260, 80, [this, weak = std::weak_ptr<eng::Text>(counter)] {
        ++taps_;
        if (auto c = weak.lock()) {
            c->setText("Taps: " + std::to_string(taps_));
        }
    });
    tapMe->setPosition(40, 300);
    screen->insert(tapMe);

    auto handleLabel = screen->add<eng::Text>("Handle at 100", style(24, ink));
    handleLabel->setPosition(460, 445);
    auto handle = screen->add<eng::RectShape>(80.0f, 80.0f, 40.0f);
    handle->fill = eng::Color{70, 130, 180, 255};
    handle->setAnchor(0.5f, 0.5f);
    handle->setPosition(100, 460);
    handle_ = handle;
    // The handle owns this handler, so a shared pointer to itself would form a cycle and never be
    // freed. Only x follows the finger, and y stays at 460. The label drops the fraction: a move
    // to 123.7 reads "Handle at 123".
    handle->setTouchHandler([weakHandle = std::weak_ptr<eng::RectShape>(handle),
                             weakLabel = std::weak_ptr<eng::Text>(handleLabel)](const eng::TouchEvent& e) {
        auto h = weakHandle.lock();
        if (!h) {
            return false;
        }
        if (e.phase == eng::TouchPhase::Moved || e.phase == eng::TouchPhase::Ended) {
            h->x = e.pos.x;
            if (auto l = weakLabel.lock()) {
                l->setText("Handle at " + std::to_string(static_cast<int>(h->x)));
            }
        }
        return true;
    });

    // Ten rows behind a mask three rows high.
    auto list = eng::Group::create();
    list->setPosition(40, 540);
    list->setMask(eng::Rect{0, 0, 560, 180});
    for (int i = 0; i < 10; ++i) {
        auto row = eng::Group::create();
        // Rows are 60 apart and 56 high, leaving gaps of 4. Row 4 starts at 180, exactly where the
        // mask ends, so Rows 1 to 3 show while the list is unscrolled.
        row->setPosition(0, static_cast<float>(i) * 60);
        auto rowBg = row->add<eng::RectShape>(560.0f, 56.0f, 8.0f);
        rowBg->fill = i % 2 == 0 ? white : eng::Color{238, 232, 220, 255};
        auto thumb = row->add<eng::Image>("badge.png", 40.0f, 40.0f);
        thumb->setPosition(8, 8);
        auto label = row->add<eng::Text>("Row " + std::to_string(i + 1), style(24, ink));
        label->setPosition(64, 14);
        list->insert(row);
    }
    screen->insert(list);
    auto divider = screen->add<eng::Line>(560.0f, 0.0f, accent, 3.0f);
    divider->setPosition(40, 740);

    auto tile = screen->add<eng::Image>("tile.png", 80.0f, 80.0f);
    tile->setPosition(40, 780);
    // The scene change is handed to a timer instead of being made directly in the tap handler of
    // an object on the screen being left.
    tile->setTapHandler([](eng::Vec2) {
        eng::Engine::current().timers().after(
            0, [] { eng::Engine::current().scenes().gotoScene(next, eng::Effect::SlideFromRight); });
        return true;
    });
    // Two ways of not being seen, by flag here and by zero alpha below, so a test can check that
    // each is left out of what counts as visible.
    auto hidden = screen->add<eng::Text>("Hidden text", style(24, ink));
    hidden->setPosition(200, 800);
    hidden->isVisible = false;
    auto clear = screen->add<eng::Text>("Transparent text", style(24, ink));
    clear->setPosition(200, 840);
    clear->alpha = 0;
    return screen;
}

eng::GroupRef TestScene::buildNext() {
    auto screen = eng::Group::create();
    auto bg = screen->add<eng::RectShape>(640.0f, 960.0f);
    bg->fill = eng::Color{232, 240, 250, 255};
    auto title = screen->add<eng::Text>("Second screen", style(40, ink, eng::FontWeight::Bold));
    title->setPosition(40, 60);
    auto badge = screen->add<eng::Image>("badge.png", 60.0f, 60.0f);
    badge->setPosition(40, 140);
    // Needs no capture, as the engine is looked up when the timer fires; the change is deferred as
    // it is for the tile.
    auto back = button("Back", 200, 70, [] {
        eng::Engine::current().timers().after(
            0, [] { eng::Engine::current().scenes().gotoScene(home, eng::Effect::SlideFromLeft); });
    });
    back->setPosition(40, 240);
    screen->insert(back);
    return screen;
}

} // namespace test
