// The engine's frame loop in the browser: one frame per animation frame of the page, on real time.
#include "engine/engine.h"

#include "engine/device/console.h"
#include "engine/display/geometry.h"
#include "engine/input/stage.h"
#include "engine/input/web_keyboard.h"
#include "engine/render/font_library.h"
#include "engine/render/renderer.h"
#include "engine/render/web_picture_decode.h"

#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace eng {
namespace {

constexpr double maxFrameWorkMs = 100;
constexpr double maxFrameWaitMs = 250;

// A fetched "@2" variant waiting to be put in place: decoded by the browser first where it takes the picture
// (decoding it in a frame is a long frame's work), and, when just downloaded, until the network is quiet.
struct ArrivedVariant {
    std::function<void(SurfacePtr decoded)> place;
    double arrivedMs{0};
    std::optional<BrowserPictureDecode> decode;
    bool waitsForQuiet{true};
};

struct BrowserLoop {
    Engine* engine{nullptr};
    std::function<void()> beforeFrame;
    PageKeyboard keyboard;
    double lastMs{0};    // when the last frame began
    double lastEndMs{0}; // and when it ended
    double startedMs{0}; // when the loop began
    bool drewFirstFrame{false};
    bool toldFirstFrame{false};
    std::vector<std::function<void()>> afterFrame; // started once the frame that asked has been shown
    bool afterFrameQueued{false};
    std::vector<ArrivedVariant> arrivedVariants;
    std::size_t variantsInFlight{0};
    bool pumpQueued{false};              // a pump between frames is on its way
    std::optional<double> timerWakeAtMs; // page time a timer wake-up is set for
};

BrowserLoop& theLoop() {
    static BrowserLoop loop; // outlives main(), which the browser's loop never returns to
    return loop;
}

// Queues soggiornoPumpBetweenFrames() as a microtask: it runs once the page event (or the frame) that asked
// has returned, before any other event or frame, on the page's one thread.
// clang-format off
EM_JS(void, soggiornoQueuePump, (), {
    queueMicrotask(function() {
        if (!ABORT) Module['_soggiornoPumpBetweenFrames']();
    });
});
// clang-format on

// Queues soggiornoAfterFrame() as a task of its own: asked for inside an animation frame, it runs once the
// browser has shown that frame, before the next one.
// clang-format off
EM_JS(void, soggiornoQueueAfterFrame, (), {
    setTimeout(function() {
        if (!ABORT) Module['_soggiornoAfterFrame']();
    }, 0);
});
// clang-format on

// Sets soggiornoTimersDue() to run in `delayMs`.
// clang-format off
EM_JS(void, soggiornoWakeForTimers, (double delayMs), {
    setTimeout(function() {
        if (!ABORT) Module['_soggiornoTimersDue']();
    }, delayMs);
});
// clang-format on

// An answer that came in between frames completes right away, as natively, not at the next animation frame,
// which the browser may be holding back while it shows the last one: what its completion asks next goes out
// at once, and its timers count from now.
void queuePump(BrowserLoop& loop) {
    if (!loop.pumpQueued) {
        loop.pumpQueued = true;
        soggiornoQueuePump();
    }
}

// A sharper picture is a nicety; an answer the user waits for is not. A fetched variant is put in place (its
// texture made by the next draw, which takes a long frame for a big picture) once nothing but variants is
// coming from the network, so the frames that carry a screen's requests and answers stay short. Never held
// longer than this, so a long download elsewhere does not keep the 1x pictures on screen, nor a browser
// decoder that does not answer (the draw then decodes the file itself).
constexpr double variantHoldMaxMs = 1000;

void placeArrivedVariants(BrowserLoop& loop, double now) {
    if (loop.arrivedVariants.empty()) {
        return;
    }
    const bool quiet = loop.engine->http().inFlight() <= loop.variantsInFlight;
    std::vector<ArrivedVariant> waiting;
    for (ArrivedVariant& variant : std::exchange(loop.arrivedVariants, {})) {
        const bool overdue = now - variant.arrivedMs >= variantHoldMaxMs;
        const bool decoded = !variant.decode || !variant.decode->decoding();
        if ((decoded && (quiet || !variant.waitsForQuiet)) || overdue) {
            variant.place(variant.decode ? variant.decode->take() : nullptr);
        } else {
            waiting.push_back(std::move(variant));
        }
    }
    for (ArrivedVariant& variant : waiting) {
        loop.arrivedVariants.push_back(std::move(variant)); // after any that a placing added
    }
}

// A variant file, kept or just downloaded, on its way into place.
void arrive(BrowserLoop& loop, const std::string& path, std::function<void(SurfacePtr)> place,
            bool waitsForQuiet) {
    std::optional<BrowserPictureDecode> decode = BrowserPictureDecode::start(path);
    if (!decode && !waitsForQuiet) {
        place(nullptr);
        return;
    }
    loop.arrivedVariants.push_back(
        {std::move(place), emscripten_get_now(), std::move(decode), waitsForQuiet});
}

// As in the desktop loop, the time the last frame (or pump) worked is capped (a stalled frame does not jump)
// and the time since counts, so timers fire when they are due even after a long frame the browser then took
// a while to show. Only up to a point: a page in the background gets no frames, and does not jump on return.
// The time passed is counted from `now`, where the work about to be done begins.
double passedSinceLastWork(BrowserLoop& loop, double now) {
    const double worked = std::clamp(loop.lastEndMs - loop.lastMs, 0.0, maxFrameWorkMs);
    const double waited = std::clamp(now - loop.lastEndMs, 0.0, maxFrameWaitMs);
    loop.lastMs = now;
    return worked + waited;
}

// A timer fires when it is due, as in the desktop loop, which wakes for it, rather than at the animation
// frame after: what it starts (a screen change, say) is ready for the next frame to draw. One wake-up is set
// at a time, for the earliest timer; a later frame sets it again if a timer came due earlier meanwhile.
void wakeForTimers(BrowserLoop& loop) {
    const std::optional<double> due = loop.engine->timers().nextDueMs();
    if (!due || loop.engine->quitRequested()) {
        return;
    }
    const double now = emscripten_get_now();
    const double wakeAt = now + std::max(0.0, *due - loop.engine->clock().nowMs());
    if (loop.timerWakeAtMs && *loop.timerWakeAtMs <= wakeAt) {
        return;
    }
    loop.timerWakeAtMs = wakeAt;
    soggiornoWakeForTimers(wakeAt - now);
}

void fireTimersBetweenFrames(BrowserLoop& loop) {
    loop.timerWakeAtMs.reset();
    if (loop.engine == nullptr || loop.engine->quitRequested()) {
        return;
    }
    loop.engine->fireDueTimers(passedSinceLastWork(loop, emscripten_get_now()));
    loop.lastEndMs = emscripten_get_now();
    wakeForTimers(loop);
}

void pumpBetweenFrames(BrowserLoop& loop) {
    loop.pumpQueued = false;
    if (loop.engine == nullptr || loop.engine->quitRequested()) {
        return;
    }
    loop.engine->pumpNetwork(passedSinceLastWork(loop, emscripten_get_now()));
    loop.lastEndMs = emscripten_get_now();
    wakeForTimers(loop);
}

// Tells the page that the app has drawn (its cover of the splash can go, the canvas be shown).
// clang-format off
EM_JS(void, soggiornoTellFirstFrame, (), {
    if (typeof Module.onFirstFrame === 'function') Module.onFirstFrame();
});
// clang-format on

// The page shows its own cover of the splash until the first frame. That frame waits a little for the
// pictures the browser is decoding for it, rather than decoding them itself, and for the answers already on
// their way: the browser shows a first frame full of new pictures only after a long pause in which nothing
// else of the page runs (in a browser that composes pages without the GPU, it reads the canvas back from
// WebGL), and answers read before it let the requests their completions make go out at once.
bool waitsBeforeFirstFrame(BrowserLoop& loop, double now) {
    if (loop.drewFirstFrame) {
        return false;
    }
    const bool coming = loop.engine->renderer().decodingAhead() || loop.engine->http().inFlight() > 0;
    if (coming && now - loop.startedMs < loop.engine->config().firstFrameWaitMaxMs) {
        return true;
    }
    loop.drewFirstFrame = true;
    return false;
}

void browserFrame(void* arg) {
    auto& loop = *static_cast<BrowserLoop*>(arg);
    const double now = emscripten_get_now();
    if (waitsBeforeFirstFrame(loop, now)) {
        return;
    }
    const double passed = passedSinceLastWork(loop, now);
    placeArrivedVariants(loop, now);
    loop.keyboard.sync(loop.engine->stage(), now);
    if (loop.beforeFrame) {
        loop.beforeFrame();
    }
    loop.engine->step(passed);
    loop.lastEndMs = emscripten_get_now();
    if (!loop.toldFirstFrame) {
        loop.toldFirstFrame = true;
        soggiornoTellFirstFrame();
    }
    wakeForTimers(loop);
    loop.keyboard.sync(loop.engine->stage(), loop.lastEndMs);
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

// Work a frame asks for that should not hold it up, nor the next one (whose start a script's step waits for):
// started in a task of its own once the frame has been shown.
void startAfterFrame(BrowserLoop& loop, std::function<void()> start) {
    loop.afterFrame.push_back(std::move(start));
    if (!loop.afterFrameQueued) {
        loop.afterFrameQueued = true;
        soggiornoQueueAfterFrame();
    }
}

void startWhatFramesAsked(BrowserLoop& loop) {
    loop.afterFrameQueued = false;
    if (loop.engine == nullptr || loop.engine->quitRequested()) {
        return;
    }
    for (const std::function<void()>& start : std::exchange(loop.afterFrame, {})) {
        start();
    }
}

// The "@2" images are not in the preloaded data either (they would double it): a screen dense enough for them
// draws the 1x image until its variant, fetched from beside the page, stands in the images folder. The fetch
// starts once the frame that asked (the very first, on the splash) has been shown.
void fetchVariantsThrough(BrowserLoop& loop) {
    HttpClient& http = loop.engine->http();
    Renderer& renderer = loop.engine->renderer();
    renderer.setVariantFetcher(
        [&loop, &http, dir = renderer.imagesDir()](const std::string& name, auto done) {
            // Kept in the temporary folder (the browser's storage) too, so a later visit has it at once.
            const auto placeFrom = [dir, name, done](const std::string& kept) {
                return [kept, dir, name, done](SurfacePtr decoded) {
                    std::error_code ec;
                    std::filesystem::copy_file(kept, dir + "/" + name,
                                               std::filesystem::copy_options::overwrite_existing, ec);
                    done(!ec, ec ? nullptr : std::move(decoded));
                };
            };
            const std::string kept = http.tempDir() + "/" + name;
            std::error_code ec;
            if (std::filesystem::is_regular_file(kept, ec)) {
                arrive(loop, kept, placeFrom(kept), false);
                return;
            }
            startAfterFrame(loop, [&loop, &http, name, placeFrom, done] {
                ++loop.variantsInFlight;
                http.download("images/" + name, name, [&loop, placeFrom, done](const DownloadResult& result) {
                    --loop.variantsInFlight;
                    if (result.isError) {
                        done(false, nullptr);
                        return;
                    }
                    arrive(loop, result.path, placeFrom(result.path), true);
                });
            });
        });
}

} // namespace

void Engine::runInBrowser(std::function<void()> beforeFrame) {
    BrowserLoop& loop = theLoop();
    loop.engine = this;
    loop.beforeFrame = std::move(beforeFrame);
    loop.lastMs = loop.lastEndMs = loop.startedMs = emscripten_get_now();
    fetchFacesThrough(http());
    fetchVariantsThrough(loop);
    http().setArrivalListener([&loop] { queuePump(loop); });
    emscripten_set_main_loop_arg(&browserFrame, &loop, 0, 1);
    __builtin_unreachable(); // the call above leaves main() by unwinding into the page
}

} // namespace eng

// Run by the microtask queuePump() asked for.
extern "C" EMSCRIPTEN_KEEPALIVE void soggiornoPumpBetweenFrames() {
    eng::pumpBetweenFrames(eng::theLoop());
}

// Run by the task startAfterFrame() queued.
extern "C" EMSCRIPTEN_KEEPALIVE void soggiornoAfterFrame() {
    eng::startWhatFramesAsked(eng::theLoop());
}

// Run when the wake-up wakeForTimers() set is due.
extern "C" EMSCRIPTEN_KEEPALIVE void soggiornoTimersDue() {
    eng::fireTimersBetweenFrames(eng::theLoop());
}

// Asked by the page's touch handlers as a finger goes down (web_keyboard.pre.js), the point given as
// fractions of the canvas: 1 when the touch brings up a keyboard for text, 2 for a password, 0 when it brings
// none.
extern "C" EMSCRIPTEN_KEEPALIVE int soggiornoKeyboardForTouchAt(float x, float y) {
    if (!eng::Engine::exists()) {
        return 0;
    }
    switch (
        eng::Engine::current().stage().keyboardForTouchAt({x * eng::canvasWidth, y * eng::canvasHeight})) {
    case eng::TouchKeyboard::Text:
        return 1;
    case eng::TouchKeyboard::Secure:
        return 2;
    case eng::TouchKeyboard::None:
        break;
    }
    return 0;
}
