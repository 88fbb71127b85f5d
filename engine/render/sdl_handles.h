/*
 * Ties SDL surfaces, textures and fonts to std::unique_ptr, so each is freed by its matching
 * library call when the handle is reset or destroyed; an empty handle frees nothing.
 */
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace eng {

// Owning handles for SDL objects.
struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct SdlTextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct TtfFontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, TtfFontDeleter>;

} // namespace eng
