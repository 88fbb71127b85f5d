// A browser (and SDL on phones) reports one touch twice: as a finger and as a mouse event marked
// SDL_TOUCH_MOUSEID. The input layer takes the finger only, so a tap counts once.
#include "engine/display/shape.h"
#include "engine/engine.h"
#include "engine/input/sdl_input.h"
#include "engine/render/renderer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

SDL_Event mouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(TouchInput, ATouchReportedAsFingerAndAsMouseCountsOnce) {
    test::TempFolder folder;
    Engine engine{test::headlessConfig(folder.path(), 1)};
    auto pad = RectShape::create(640, 960);
    int began = 0, ended = 0;
    pad->setTouchHandler([&](const TouchEvent& e) {
        began += e.phase == TouchPhase::Began;
        ended += e.phase == TouchPhase::Ended;
        return true;
    });
    engine.stage().sceneLayer()->insert(pad);
    SdlInput input;
    // The order a browser gives: the finger, then the mouse event SDL makes of it.
    for (const SDL_Event& e :
         {finger(SDL_FINGERDOWN, 0.5f, 0.5f), mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 320, 480),
          finger(SDL_FINGERUP, 0.5f, 0.5f), mouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 320, 480)}) {
        input.handle(e, engine.stage(), engine.renderer());
    }
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
    // A real mouse is still a finger of its own.
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 100, 100), engine.stage(), engine.renderer());
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 0, 100, 100), engine.stage(), engine.renderer());
    EXPECT_EQ(began, 2);
    EXPECT_EQ(ended, 2);
}

} // namespace
} // namespace eng
