#include "engine/render/draw_list.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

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

struct Box {
    float x0, y0, x1, y1;
    bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
    Box cut(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// Every pixel a command can touch.
Box reach(const DrawCommand& c) {
    switch (c.op) {
    case DrawCommand::Op::Rotated: {
        const float a = c.angle * 3.14159265f / 180;
        const float hw = (std::fabs(c.w * std::cos(a)) + std::fabs(c.h * std::sin(a))) / 2;
        const float hh = (std::fabs(c.w * std::sin(a)) + std::fabs(c.h * std::cos(a))) / 2;
        const float cx = c.x + c.w / 2, cy = c.y + c.h / 2;
        return {cx - hw - 1, cy - hh - 1, cx + hw + 1, cy + hh + 1}; // a pixel's margin for rounding
    }
    case DrawCommand::Op::Triangles:
        return {*std::min_element(c.px, c.px + 4) - 1, *std::min_element(c.py, c.py + 4) - 1,
                *std::max_element(c.px, c.px + 4) + 1, *std::max_element(c.py, c.py + 4) + 1};
    default:
        return {c.x, c.y, c.x + c.w, c.y + c.h};
    }
}

// Copies and fills that replace every pixel they touch (no blending), on whole-pixel edges.
bool opaqueCover(const DrawCommand& c) {
    return (c.op == DrawCommand::Op::Copy || c.op == DrawCommand::Op::Fill) && !c.blend;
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

void DrawList::markCovered() const {
    covered_.assign(commands_.size(), false);
    constexpr Box everywhere{-1e9f, -1e9f, 1e9f, 1e9f};
    // What each command can change, clipped: a later opaque cover of all of it leaves none of it showing.
    struct Cover {
        std::size_t at;
        Box box;
    };
    // Kept from frame to frame, so a frame allocates nothing here.
    thread_local std::vector<Cover> covers;
    thread_local std::vector<Box> reaches;
    covers.clear();
    reaches.assign(commands_.size(), Box{});
    Box clip = everywhere;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const DrawCommand& c = commands_[i];
        if (c.op == DrawCommand::Op::Clip) {
            clip = c.w < 0 ? everywhere : Box{c.x, c.y, c.x + c.w, c.y + c.h};
            continue;
        }
        reaches[i] = reach(c).cut(clip);
        if (opaqueCover(c)) {
            covers.push_back({i, reaches[i]});
        }
    }
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (commands_[i].op == DrawCommand::Op::Clip) {
            continue;
        }
        covered_[i] = std::any_of(covers.begin(), covers.end(),
                                  [&](const Cover& k) { return k.at > i && reaches[i].inside(k.box); });
    }
    coveredCount_ = static_cast<std::size_t>(std::count(covered_.begin(), covered_.end(), true));
}

void DrawList::paint(SDL_Renderer* r) const {
    markCovered();
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    DrawCommand clip;
    clip.op = DrawCommand::Op::Clip;
    clip.w = clip.h = -1;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const DrawCommand& c = commands_[i];
        if (covered_[i]) {
            continue;
        }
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
