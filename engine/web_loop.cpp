// The engine's frame loop in the browser: one frame per animation frame of the page, on real time.
#include "engine/engine.h"

#include "engine/device/console.h"
#include "engine/input/web_keyboard.h"
#include "engine/render/font_library.h"
#include "engine/render/renderer.h"

#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

namespace eng {
namespace {

struct BrowserLoop {
    Engine* engine{nullptr};
    std::function<void()> beforeFrame;
    PageKeyboard keyboard;
    double lastMs{0};
    std::vector<std::function<void()>> nextFrame; // started at the beginning of the next frame
};

void browserFrame(void* arg) {
    auto& loop = *static_cast<BrowserLoop*>(arg);
    const double now = emscripten_get_now();
    // Capped like the desktop loop, so a page that was in the background does not jump on return.
    const double passed = std::clamp(now - loop.lastMs, 0.0, 100.0);
    loop.lastMs = now;
    for (const std::function<void()>& start : std::exchange(loop.nextFrame, {})) {
        start();
    }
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

// The Japanese face is not in the preloaded data (it would be most of it): it is fetched, beside the page,
// the first time a text needs a code point the Latin and Cyrillic faces lack, and kept in the temporary
// folder (the browser's storage) for later visits.
constexpr const char* fetchedFace = "ipagp.ttf";
constexpr const char* fetchedFaceUrl = "fonts/ipagp.ttf";

// An answer that needs the face is read only once it is there, so the first screen in Japanese is laid out
// with the Japanese glyphs' real widths.
void fetchFacesThrough(HttpClient& http) {
    http.setAnswerGate(
        [](const std::string& text) { return FontLibrary::instance().awaitsFetchedFace(text); });
    FontLibrary::instance().setFaceFetcher(fetchedFace, [&http](const std::string& fileName, auto done) {
        const std::string kept = http.tempDir() + "/" + fileName;
        std::error_code ec;
        if (std::filesystem::is_regular_file(kept, ec)) {
            done(kept);
            return;
        }
        http.download(fetchedFaceUrl, fileName, [done](const DownloadResult& result) {
            done(result.isError ? std::string{} : result.path);
        });
    });
}

// The "@2" images are not in the preloaded data either (they would double it): a screen dense enough for them
// draws the 1x image until its variant, fetched from beside the page, stands in the images folder. The fetch
// starts with the next frame, so the frame that asked (the very first, on the splash) is shown first.
void fetchVariantsThrough(HttpClient& http, Renderer& renderer,
                          std::vector<std::function<void()>>& nextFrame) {
    renderer.setVariantFetcher(
        [&http, &nextFrame, dir = renderer.imagesDir()](const std::string& name, auto done) {
            // Kept in the temporary folder (the browser's storage) too, so a later visit has it at once.
            const auto place = [dir, name, done](const std::string& kept) {
                std::error_code ec;
                std::filesystem::copy_file(kept, dir + "/" + name,
                                           std::filesystem::copy_options::overwrite_existing, ec);
                done(!ec);
            };
            const std::string kept = http.tempDir() + "/" + name;
            std::error_code ec;
            if (std::filesystem::is_regular_file(kept, ec)) {
                place(kept);
                return;
            }
            nextFrame.push_back([&http, name, place, done] {
                http.download("images/" + name, name, [place, done](const DownloadResult& result) {
                    if (result.isError) {
                        done(false);
                    } else {
                        place(result.path);
                    }
                });
            });
        });
}

} // namespace

void Engine::runInBrowser(std::function<void()> beforeFrame) {
    // Outlives main(), which the browser's loop never returns to.
    static BrowserLoop loop;
    loop.engine = this;
    loop.beforeFrame = std::move(beforeFrame);
    loop.lastMs = emscripten_get_now();
    fetchFacesThrough(http());
    fetchVariantsThrough(http(), renderer(), loop.nextFrame);
    emscripten_set_main_loop_arg(&browserFrame, &loop, 0, 1);
    __builtin_unreachable(); // the call above leaves main() by unwinding into the page
}

} // namespace eng
