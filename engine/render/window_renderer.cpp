#include "engine/render/window_renderer.h"

#include "engine/device/console.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#if defined(__linux__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace eng {
namespace {

// Drivers SDL falls back on when there is no display: they take a window and show it nowhere.
bool drawsToNoScreen(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// Asked for by name (SDL_VIDEODRIVER), as tests and tools do; not fallen back on.
bool chosenByName(const std::string& driver) {
    const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return wanted != nullptr && SDL_strcasecmp(wanted, driver.c_str()) == 0;
}

// Nothing names a display or a video driver: SDL will probe its drivers, and the display libraries print
// their own complaints while it does (a missing runtime folder, no socket). Those are not for the user: the
// app says in its own line what it means.
bool probesBlind() {
    return SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr &&
           SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr;
}

// Standard error sent nowhere for the scope's length (on desktop Linux, where the display libraries live).
class QuietStandardError {
public:
    explicit QuietStandardError(bool quiet) {
#if defined(__linux__) && !defined(__ANDROID__)
        if (quiet) {
            std::fflush(stderr);
            saved_ = dup(STDERR_FILENO);
            const int nowhere = open("/dev/null", O_WRONLY);
            if (saved_ >= 0 && nowhere >= 0) {
                dup2(nowhere, STDERR_FILENO);
            }
            if (nowhere >= 0) {
                close(nowhere);
            }
        }
#else
        (void)quiet;
#endif
    }
    ~QuietStandardError() {
#if defined(__linux__) && !defined(__ANDROID__)
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
#endif
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
#if defined(__linux__) && !defined(__ANDROID__)
    int saved_{-1};
#endif
};

// The first screen's pictures in the variant a window of the asked size will draw.
std::unique_ptr<PicturePrefetch> prefetchFirstPictures(const RendererSetup& setup) {
    const float scale = Letterbox::fit(setup.windowWidth, setup.windowHeight).scale;
    const bool hiRes = useHiResVariant(scale, setup.hiResThreshold);
    std::vector<std::string> paths;
    for (const std::string& name : setup.firstPictures) {
        paths.push_back(setup.imagesDir + "/" + (hiRes ? hiResName(name) : name));
    }
    return std::make_unique<PicturePrefetch>(std::move(paths));
}

// Runs work on a worker thread for the scope's length.
class Alongside {
public:
    explicit Alongside(const std::function<void()>& work) {
        if (work) {
            thread_ = std::thread{work};
        }
    }
    ~Alongside() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    Alongside(const Alongside&) = delete;
    Alongside& operator=(const Alongside&) = delete;

private:
    std::thread thread_;
};

} // namespace

std::unique_ptr<Renderer> Renderer::createWindow(const RendererSetup& setup, std::string& error) {
    return WindowRenderer::create(setup, error);
}

std::unique_ptr<WindowRenderer> WindowRenderer::create(const RendererSetup& setup, std::string& error) {
    // The decoder's libraries are started before the worker decodes with them.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    std::unique_ptr<PicturePrefetch> prefetch = prefetchFirstPictures(setup);
    int init = 0;
    {
        const QuietStandardError quiet{probesBlind()};
        init = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (init != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current != nullptr ? current : "";
    if (drawsToNoScreen(driver) && !chosenByName(driver)) {
        error = "only the " + driver + " video driver is available, and it shows nothing";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    const Alongside alongside{setup.whileOpening};
    SDL_Window* window =
        SDL_CreateWindow(setup.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(setup.windowWidth, 64), std::max(setup.windowHeight, 96),
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (sdl == nullptr) {
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (sdl == nullptr) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto made = std::make_unique<WindowRenderer>(Key{}, window, sdl, setup);
    prefetch->finish(); // ready for the first frame (decoding rarely outlasts the window's start)
    made->setPicturePrefetch(std::move(prefetch));
    return made;
}

WindowRenderer::WindowRenderer(Key, SDL_Window* window, SDL_Renderer* sdl, const RendererSetup& setup)
    : Renderer(sdl, setup), window_{window}, sdl_{sdl} {}

WindowRenderer::~WindowRenderer() {
    releaseTextures();
    SDL_DestroyRenderer(sdl_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowRenderer::outputSize(int& w, int& h) const {
    w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) {
        SDL_GetWindowSize(window_, &w, &h);
    }
}

Letterbox WindowRenderer::letterbox() const {
    int w = 0, h = 0;
    outputSize(w, h);
    return Letterbox::fit(w, h);
}

Vec2 WindowRenderer::windowToCanvas(Vec2 windowPoint) const {
    // Mouse events come in window coordinates; on high-density screens the drawable has more pixels.
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    outputSize(ow, oh);
    const float rx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1;
    const float ry = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1;
    return letterbox().toCanvas({windowPoint.x * rx, windowPoint.y * ry});
}

Vec2 WindowRenderer::normalisedToCanvas(Vec2 normalised) const {
    int ow = 0, oh = 0;
    outputSize(ow, oh);
    return letterbox().toCanvas(
        {normalised.x * static_cast<float>(ow), normalised.y * static_cast<float>(oh)});
}

Affine WindowRenderer::canvasToPixels() const {
    const Letterbox lb = letterbox();
    return Affine::translate(lb.offsetX, lb.offsetY) * Affine::scale(lb.scale, lb.scale);
}

SDL_Rect WindowRenderer::targetArea() const {
    int w = 0, h = 0;
    outputSize(w, h);
    return {0, 0, w, h};
}

void WindowRenderer::present() {
    SDL_RenderPresent(sdl_);
}

bool WindowRenderer::writeCanvasPng(const std::string& path) {
    const Letterbox lb = letterbox();
    const SDL_Rect area = targetArea();
    SDL_Rect canvas{static_cast<int>(std::lround(lb.offsetX)), static_cast<int>(std::lround(lb.offsetY)),
                    static_cast<int>(std::lround(canvasWidth * lb.scale)),
                    static_cast<int>(std::lround(canvasHeight * lb.scale))};
    SDL_Rect shown{};
    if (SDL_IntersectRect(&canvas, &area, &shown) == SDL_FALSE) {
        console("shot: the window shows no canvas");
        return false;
    }
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, shown.w, shown.h, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!surface ||
        SDL_RenderReadPixels(sdl_, &shown, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0) {
        console(std::string("shot: cannot read the window: ") + SDL_GetError());
        return false;
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        console("shot: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

} // namespace eng
