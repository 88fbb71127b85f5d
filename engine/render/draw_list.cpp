#include "engine/render/draw_list.h"

#include <SDL.h>

namespace eng {
namespace {

void applyClip(SDL_Renderer* r, const DrawCommand& c) {
    if (c.w < 0) {
        SDL_RenderSetClipRect(r, nullptr);
        return;
    }
    const SDL_Rect rect{static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.w),
                        static_cast<int>(c.h)};
    SDL_RenderSetClipRect(r, &rect);
}

void modulate(SDL_Texture* t, const DrawCommand& c) {
    SDL_SetTextureColorMod(t, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(t, c.tint.a);
    SDL_SetTextureBlendMode(t, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

void triangles(SDL_Renderer* r, const DrawCommand& c) {
    const SDL_Color colour{c.tint.r, c.tint.g, c.tint.b, c.tint.a};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = {{c.px[i], c.py[i]}, colour, uv[i]};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(c.texture, 255);
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, c.texture, v, 4, indices, 6);
}

} // namespace

void DrawList::setClip(float x, float y, float w, float h) {
    DrawCommand c;
    c.op = DrawCommand::Op::Clip;
    c.x = x, c.y = y, c.w = w, c.h = h;
    if (!commands_.empty() && commands_.back().op == DrawCommand::Op::Clip) {
        commands_.back() = c;
    } else {
        commands_.push_back(c);
    }
}

void DrawList::paint(SDL_Renderer* r) const {
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    DrawCommand clip;
    clip.op = DrawCommand::Op::Clip;
    clip.w = clip.h = -1;
    for (const DrawCommand& c : commands_) {
        switch (c.op) {
        case DrawCommand::Op::Clip:
            if (!(c == clip)) {
                applyClip(r, c);
                clip = c;
            }
            break;
        case DrawCommand::Op::Fill: {
            SDL_SetRenderDrawBlendMode(r, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, c.tint.r, c.tint.g, c.tint.b, c.tint.a);
            const SDL_FRect dst{c.x, c.y, c.w, c.h};
            SDL_RenderFillRectF(r, &dst);
            break;
        }
        case DrawCommand::Op::Copy: {
            modulate(c.texture, c);
            const SDL_FRect dst{c.x, c.y, c.w, c.h};
            if (c.flip == 0) {
                SDL_RenderCopyF(r, c.texture, nullptr, &dst);
            } else {
                SDL_RenderCopyExF(r, c.texture, nullptr, &dst, 0, nullptr,
                                  static_cast<SDL_RendererFlip>(c.flip));
            }
            break;
        }
        case DrawCommand::Op::Rotated: {
            modulate(c.texture, c);
            const SDL_FRect dst{c.x, c.y, c.w, c.h};
            const SDL_FPoint pivot{c.w / 2, c.h / 2};
            SDL_RenderCopyExF(r, c.texture, nullptr, &dst, c.angle, &pivot,
                              static_cast<SDL_RendererFlip>(c.flip));
            break;
        }
        case DrawCommand::Op::Triangles:
            triangles(r, c);
            break;
        }
    }
}

} // namespace eng
