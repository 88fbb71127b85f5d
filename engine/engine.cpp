#include "engine/engine.h"

#include "engine/device/console.h"
#include "engine/device/resource_dir.h"
#include "engine/render/renderer.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace eng {
namespace {

Engine* currentEngine = nullptr;

std::string resolveTempDir(const std::string& configured) {
    if (configured.empty()) {
        return defaultTempDir();
    }
    std::error_code ec;
    std::filesystem::create_directories(configured, ec);
    return configured;
}

} // namespace

Engine::Engine(EngineConfig config)
    : config_{std::move(config)}, timers_{clock_}, animator_{clock_}, scenes_{stage_, clock_} {
    currentEngine = this;
    config_.tempDir = resolveTempDir(config_.tempDir);
    if (config_.resourceDir.empty()) {
        config_.resourceDir = resourceDir({});
    }
    const DeviceInfo info = config_.device.model.empty() ? hostDeviceInfo() : config_.device;
    device_ = std::make_unique<Device>(info, config_.tempDir, config_.headless);
    http_ = std::make_unique<HttpClient>(config_.tempDir);

    RendererSetup setup;
    setup.scale = config_.scale;
    setup.windowWidth = config_.windowWidth;
    setup.windowHeight = config_.windowHeight;
    setup.windowTitle = config_.windowTitle;
    setup.imagesDir = config_.resourceDir + "/images";
    setup.tempDir = config_.tempDir;
    setup.hiResThreshold = config_.hiResThreshold;
    ok_ = true;
    if (!config_.headless) {
        // The mouse is finger 0 and fingers are fingers: no synthetic events of one kind from the other.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        std::string error;
        setup.firstPictures = config_.firstPictures;
        setup.whileOpening = config_.whileWindowOpens;
        renderer_ = Renderer::createWindow(setup, error);
        if (!renderer_) {
            std::fprintf(stderr,
                         "soggiorno: no display to open a window on (%s); run with --headless instead\n",
                         error.c_str());
            ok_ = false;
        }
    }
    if (!renderer_) {
        renderer_ = Renderer::createOffscreen(setup);
        if (ok_ && config_.whileWindowOpens) {
            config_.whileWindowOpens();
        }
    }
    if (!renderer_) {
        std::fprintf(stderr, "soggiorno: no offscreen renderer could be made (%s)\n", SDL_GetError());
        std::abort(); // nothing can be drawn at all: no state the app could run in
    }
    config_.whileWindowOpens = nullptr; // done: what it holds may not outlive the caller's start
}

Engine::~Engine() {
    // Tear the tree down while every service still exists: objects that go may still call into the engine.
    stage_.clearKeyboardFocus();
    timers_.cancelAll();
    animator_.cancelAll();
    http_->cancelAll();
    alert_ = nullptr;
    stage_.overlayLayer()->removeAll();
    stage_.sceneLayer()->removeAll();
    scenes_.clear();
    frameListeners_.clear();
    if (textInputOn_) {
        SDL_StopTextInput();
    }
    renderer_.reset();
    if (currentEngine == this) {
        currentEngine = nullptr;
    }
}

Engine& Engine::current() {
    if (currentEngine == nullptr) {
        std::fputs("soggiorno: the engine was used before it was made\n", stderr);
        std::abort();
    }
    return *currentEngine;
}

bool Engine::exists() {
    return currentEngine != nullptr;
}

void Engine::setHiResThreshold(float threshold) {
    renderer_->setHiResThreshold(threshold);
}

void Engine::hideStatusBar() {
    SDL_Window* window = renderer_->window();
    const std::string platform = SDL_GetPlatform();
    if (window != nullptr && (platform == "iOS" || platform == "Android")) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
    }
}

float Engine::deviceScale() const {
    return renderer_->deviceScale();
}

void Engine::step(double frameMs) {
    frameWantedAtMs_.reset(); // asked for again by whatever still moves
    if (renderer_->windowed()) {
        pumpEvents();
    }
    clock_.advance(frameMs);
    clock_.nextFrame();
    timers_.update();
    animator_.update();
    runFrameListeners();
    scenes_.update();
    http_->pump();
    if (config_.headless && !config_.drawHeadlessFrames) {
        renderer_->renderFrame(stage_.root(), false);
    } else if (!renderer_->windowed()) {
        render();
    } else if (renderer_->renderFrameIfChanged(stage_.root())) {
        renderer_->present();
    }
    releaseLeftScreen();
}

void Engine::releaseLeftScreen() {
    const GroupRef settled = scenes_.transitioning() ? nullptr : scenes_.current();
    if (settled && settled != settledScene_.lock()) {
        // The frame just walked showed the new screen alone: what it did not draw belonged to the left one.
        renderer_->releaseUnused();
    }
    settledScene_ = settled;
}

void Engine::render() {
    renderer_->renderFrame(stage_.root());
    renderer_->present();
}

void Engine::requestFrame() {
    requestFrameAt(clock_.nowMs());
}

void Engine::requestFrameAt(double clockMs) {
    if (!frameWantedAtMs_ || clockMs < *frameWantedAtMs_) {
        frameWantedAtMs_ = clockMs;
    }
}

std::optional<double> Engine::nextFrameDueMs() const {
    if (animator_.animating() || scenes_.transitioning()) {
        return clock_.nowMs();
    }
    std::optional<double> due = timers_.nextDueMs();
    if (frameWantedAtMs_ && (!due || *frameWantedAtMs_ < *due)) {
        due = frameWantedAtMs_;
    }
    return due;
}

std::optional<double> Engine::restAfterFrameMs() const {
    const std::optional<double> due = nextFrameDueMs();
    if (!due) {
        return std::nullopt;
    }
    const double now = clock_.nowMs();
    double rest = std::max(frameStepMs, *due - now);
    if (const std::optional<double> effectEnd = scenes_.effectEndMs()) {
        // A screen effect that ends before the next frame gets its last frame as it ends: the new screen
        // takes touches from then, not a frame later.
        rest = std::min(rest, std::max(0.0, *effectEnd - now));
    }
    return rest;
}

void Engine::pumpEvents() {
    SDL_Event e;
    while (takeHeldEvent(e) || SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) {
            quit(0);
            continue;
        }
        if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET ||
            e.type == SDL_RENDER_DEVICE_RESET) {
            renderer_->repaint(); // exposed, resized or restored: what was on screen may be gone
        }
        input_.handle(e, stage_, *renderer_);
    }
    syncTextInput();
}

bool Engine::takeHeldEvent(SDL_Event& e) {
    if (!eventHeld_) {
        return false;
    }
    eventHeld_ = false;
    e = heldEvent_;
    return true;
}

void Engine::syncTextInput() {
    // The on-screen keyboard (and IME) is up exactly while a text input has the keyboard focus.
    const bool want = stage_.keyboardActive();
    if (want != textInputOn_) {
        textInputOn_ = want;
        if (want) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

void Engine::runFrameListeners() {
    const size_t count = frameListeners_.size(); // listeners added now start next frame
    for (size_t i = 0; i < count; ++i) {
        if (frameListeners_[i].first.expired()) {
            continue;
        }
        const FrameListener fn = frameListeners_[i].second; // a copy: the listener may add others
        if (fn) {
            fn();
        }
    }
    std::erase_if(frameListeners_, [](const auto& l) { return l.first.expired(); });
}

std::shared_ptr<void> Engine::addFrameListener(FrameListener fn) {
    auto handle = std::make_shared<int>(0);
    frameListeners_.emplace_back(handle, std::move(fn));
    return handle;
}

int Engine::run() {
    while (!quit_) {
        stepRealTime();
        waitForNextFrame();
    }
    return exitCode_;
}

double Engine::realPassedMs(RealClock::time_point now) const {
    using Ms = std::chrono::duration<double, std::milli>;
    // The time a frame worked is capped, so a stalled frame (a blocking call, a dragged window) does not
    // jump; the time the loop slept counts in full, so timers fire when they are due.
    const double passed = Ms(now - syncedAt_).count();
    const double rested = restFrom_ > syncedAt_ ? Ms(now - restFrom_).count() : 0;
    return std::min(passed - rested, 100.0) + rested;
}

void Engine::stepRealTime() {
    if (!config_.headless && renderer_->windowed() && renderer_->stats().frames == 0) {
        awaitAnswersOnTheirWay();
    }
    const auto now = RealClock::now();
    // Headless: virtual time, one frame step a frame.
    const double passed = config_.headless || !synced_ ? frameStepMs : realPassedMs(now);
    frameStart_ = now;
    syncedAt_ = now;
    restFrom_ = {};
    synced_ = true;
    step(passed);
}

// Painting and presenting a window's first frame takes a while (its pictures go to the GPU, its first
// programs are made); answers that come in meanwhile would complete only after it, and a chain of requests
// (one answer asking the next) would wait for it at each link. Completed first, they start what they start
// (the next request, a timer) before the first frame, which then shows what they brought.
void Engine::awaitAnswersOnTheirWay() {
    using Ms = std::chrono::duration<double, std::milli>;
    const auto start = RealClock::now();
    syncedAt_ = start;
    restFrom_ = {};
    synced_ = true;
    while (http_->inFlight() > 0) {
        const double left = config_.firstFrameWaitMaxMs - Ms(RealClock::now() - start).count();
        if (left <= 0) {
            break;
        }
        if (http_->wait(static_cast<long>(std::ceil(left)))) {
            pumpNetworkNow();
        }
    }
}

void Engine::waitForNextFrame() {
    using Ms = std::chrono::duration<double, std::milli>;
    const auto nextFrame = frameStart_ + std::chrono::duration_cast<RealClock::duration>(Ms(frameStepMs));
    if (config_.headless) {
        std::this_thread::sleep_until(nextFrame);
        return;
    }
    const std::optional<double> rest = restAfterFrameMs();
    auto wake = rest ? frameStart_ + std::chrono::duration_cast<RealClock::duration>(Ms(*rest))
                     : RealClock::time_point::max();
    restFrom_ = RealClock::now();
    while (!quit_) {
        const auto now = RealClock::now();
        if (now >= wake) {
            break;
        }
        const double left = wake == RealClock::time_point::max() ? 1e9 : Ms(wake - now).count();
        if (left < 1) {
            // The waits below count whole milliseconds: rounding up made every frame late by a fraction of
            // one, which added up over an effect (24 frames of 400 ms ended a frame late). The last fraction
            // is slept exactly; an event that comes meanwhile is read by the frame.
            std::this_thread::sleep_until(wake);
            break;
        }
        const auto wholeMs = static_cast<int>(std::min(left, 1e6));
        if (http_->inFlight() > 0) {
            // Sockets and window events cannot be waited on together: the network is watched in short
            // slices, with the window's queue looked at between them.
            if (http_->wait(std::min<long>(wholeMs, static_cast<long>(netSliceMs)))) {
                pumpNetworkNow();
                wake = std::min(wake, nextFrame); // what the completions changed shows at the frame rate
                continue;
            }
            if (SDL_PollEvent(&heldEvent_) == 1) {
                eventHeld_ = true;
                break;
            }
            continue;
        }
        if (SDL_WaitEventTimeout(&heldEvent_, wholeMs) == 1) {
            eventHeld_ = true;
            break;
        }
    }
}

void Engine::pumpNetworkNow() {
    // Completions run between frames as soon as their answers are in, on a clock brought up to now, and what
    // they start goes out at once: a chain of downloads does not wait for frames, nor for drawing.
    const auto now = RealClock::now();
    const double passed = realPassedMs(now);
    syncedAt_ = now;
    restFrom_ = now;
    pumpNetwork(passed);
}

void Engine::pumpNetwork(double passedMs) {
    clock_.advance(passedMs);
    http_->pump();
}

void Engine::fireDueTimers(double passedMs) {
    clock_.advance(passedMs);
    timers_.update();
}

void Engine::quit(int exitCode) {
    quit_ = true;
    exitCode_ = exitCode;
}

bool Engine::idle() const {
    return http_->inFlight() == 0 && timers_.pendingCount() == 0 && animator_.runningFiniteCount() == 0 &&
           !scenes_.transitioning();
}

bool Engine::writeCanvasPng(const std::string& path) {
    renderer_->renderFrame(stage_.root());
    const bool ok = renderer_->writeCanvasPng(path);
    renderer_->present();
    return ok;
}

} // namespace eng
