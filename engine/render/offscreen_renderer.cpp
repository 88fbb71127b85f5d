/*
 * Renders the canvas into a 32-bit memory surface through SDL's software renderer and can save
 * that surface as a PNG. create() clamps the scale, makes the surface and then the SDL renderer
 * that draws into it, and hands both to the constructor. If either cannot be made, the console
 * gets the reason and the caller gets nullptr.
 */
#include "engine/render/offscreen_renderer.h"

#include "engine/device/console.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace eng {

std::unique_ptr<Renderer> Renderer::createOffscreen(const RendererSetup& setup) {
    return OffscreenRenderer::create(setup);
}

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(const RendererSetup& setup) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    const float scale = std::clamp(setup.scale, minScale, maxScale);
    const int w = static_cast<int>(std::lround(canvasWidth * scale));
    const int h = static_cast<int>(std::lround(canvasHeight * scale));
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!surface) {
        console(std::string("render: no offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    if (sdl == nullptr) {
        console(std::string("render: no software renderer: ") + SDL_GetError());
        return nullptr;
    }
    return std::make_unique<OffscreenRenderer>(Key{}, std::move(surface), sdl, scale, setup);
}

OffscreenRenderer::OffscreenRenderer(Key, SurfacePtr surface, SDL_Renderer* sdl, float scale,
                                     const RendererSetup& setup)
    : Renderer(sdl, setup), surface_{std::move(surface)}, sdl_{sdl}, scale_{scale} {}

OffscreenRenderer::~OffscreenRenderer() {
    // SDL textures belong to their renderer and the base destructor runs after this body, so the
    // caches are emptied while sdl_ still exists. surface_, which sdl_ draws into, is a member and
    // goes later.
    releaseTextures();
    SDL_DestroyRenderer(sdl_);
}

bool OffscreenRenderer::writeCanvasPng(const std::string& path) {
    if (IMG_SavePNG(surface_.get(), path.c_str()) != 0) {
        console("shot: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

} // namespace eng
