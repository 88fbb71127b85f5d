// The engine's frame loop in the browser: one frame per animation frame of the page, on real time.
#include "engine/engine.h"

#include "engine/device/console.h"
#include "engine/input/web_keyboard.h"

#include <emscripten.h>

#include <algorithm>

namespace eng {
namespace {

struct BrowserLoop {
    Engine* engine{nullptr};
    std::function<void()> beforeFrame;
    PageKeyboard keyboard;
    double lastMs{0};
};

void browserFrame(void* arg) {
    auto& loop = *static_cast<BrowserLoop*>(arg);
    const double now = emscripten_get_now();
    // Capped like the desktop loop, so a page that was in the background does not jump on return.
    const double passed = std::clamp(now - loop.lastMs, 0.0, 100.0);
    loop.lastMs = now;
    loop.keyboard.sync(loop.engine->stage());
    if (loop.beforeFrame) {
        loop.beforeFrame();
    }
    loop.engine->step(passed);
    loop.keyboard.sync(loop.engine->stage());
    if (loop.engine->quitRequested()) {
        // A page cannot close itself: the last frame stays, nothing runs any more.
        emscripten_cancel_main_loop();
        console("soggiorno: the app has ended");
    }
}

} // namespace

void Engine::runInBrowser(std::function<void()> beforeFrame) {
    // Outlives main(), which the browser's loop never returns to.
    static BrowserLoop loop;
    loop.engine = this;
    loop.beforeFrame = std::move(beforeFrame);
    loop.lastMs = emscripten_get_now();
    emscripten_set_main_loop_arg(&browserFrame, &loop, 0, 1);
    __builtin_unreachable(); // the call above leaves main() by unwinding into the page
}

} // namespace eng
